# The tests of trainees/: against a real SQLite file and a PostgreSQL server they start.
set(test_sources
  test_record_store.cpp
  test_store_faults.cpp
  test_many_stations.cpp
  test_centre_roles.cpp
)
