# The tests of exercise/.
set(test_sources
  test_scenario_file.cpp
  test_snapshot.cpp
  test_snapshot_versions.cpp
)
