# The tests of viewer/.
set(test_sources
  test_layout.cpp
  test_pager.cpp
  test_texts.cpp
)
