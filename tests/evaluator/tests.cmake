# The tests of evaluator/.
set(test_sources
  test_error_screen.cpp
  test_flow.cpp
  test_hostile_files.cpp
  test_all_time_bests.cpp
  test_class_report.cpp
  test_criteria_screen.cpp
  test_records_command.cpp
  test_run_events.cpp
  test_run_log_reader.cpp
  test_run_report.cpp
  test_session_store.cpp
  test_summary.cpp
  test_summary_extremes.cpp
  test_verdict.cpp
  test_xapi_export.cpp
)
