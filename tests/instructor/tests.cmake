# The tests of instructor/.
set(test_sources
  test_attachment.cpp
)
