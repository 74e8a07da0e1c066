# The tests of simulator/.
set(test_sources
  test_command_cycle.cpp
  test_cycle.cpp
  test_endings.cpp
  test_endrun.cpp
  test_exercise.cpp
  test_fields_in_place.cpp
  test_headless.cpp
  test_hostile_files.cpp
  test_instructor.cpp
  test_journal.cpp
  test_manual_startup.cpp
  test_run_report.cpp
  test_startup.cpp
  test_training.cpp
  test_whole_run.cpp
)
