# The tests of plant/.
set(test_sources
  test_controller.cpp
  test_damage.cpp
  test_economy.cpp
  test_failures.cpp
  test_initialise_run.cpp
  test_long_run.cpp
  test_plant_fields.cpp
  test_plant_hour.cpp
  test_reactor_model.cpp
  test_scenario.cpp
)
