# The tests of platform/.
set(test_sources
  test_canvas.cpp
  test_console_socket.cpp
  test_cp437.cpp
  test_files.cpp
  test_log_file.cpp
  test_printable_text.cpp
  test_standard_streams.cpp
  test_terminal_mapping.cpp
  test_test_platform.cpp
  test_text_screen.cpp
)
