# The tests of alarms/.
set(test_sources
  test_alarm_sounds.cpp
  test_annunciator.cpp
  test_message_chain.cpp
  test_message_stage.cpp
  test_radiation_view.cpp
)
