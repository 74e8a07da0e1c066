#pragma once
// State kept by the annunciator, the message stage and the radiation detectors view
// between hours (the message latches themselves live in PlantState).

namespace alarms {

struct AlarmState {};

}  // namespace alarms
