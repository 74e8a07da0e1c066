# The tests of operator/.
set(test_sources
  test_command_fuzz.cpp
  test_command_mode.cpp
  test_command_table.cpp
  test_damage_control.cpp
  test_edit_line.cpp
  test_help_and_manual.cpp
  test_keys.cpp
  test_menu_bar.cpp
  test_outage.cpp
  test_pretest.cpp
  test_run_until.cpp
  test_set_points.cpp
)
