# The tests of common/.
set(test_sources
  test_arithmetic.cpp
  test_box.cpp
  test_exercise_start.cpp
  test_files.cpp
  test_number_text.cpp
  test_random.cpp
  test_sha256.cpp
  test_time_of_day.cpp
)
