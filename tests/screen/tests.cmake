# The tests of screen/.
set(test_sources
  test_gauges.cpp
  test_report_extremes.cpp
  test_reports.cpp
  test_schematic.cpp
  test_screen_clock.cpp
  test_screen_colours.cpp
  test_screen_message.cpp
  test_screen_schematic_frame.cpp
  test_screen_status_line.cpp
  test_screen_views.cpp
  test_screen_window.cpp
  test_view_panel.cpp
)
