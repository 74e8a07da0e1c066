# The tests of instructor/.
set(test_sources
  test_attachment.cpp
  test_console.cpp
  test_trends.cpp
)
