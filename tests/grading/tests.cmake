# The tests of grading/.
set(test_sources
  test_condition.cpp
  test_grade.cpp
)
