# The tests of session/.
set(test_sources
  test_protocol.cpp
)
