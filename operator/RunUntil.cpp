#include "operator/RunUntil.h"

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "operator/CommandArguments.h"

namespace op {

void SetRunUntil(screen::Simulator& sim, std::string_view word) {
    plant::PlantState& p = sim.plant;
    // Judged as a real first, so that a huge number cannot wrap into the range of the field.
    const double n = common::Int(common::Val(CommandArgument(sim, word)));
    if (n > 0 && n <= 2000 && p.day < n) p.runLength = static_cast<int16_t>(n);
    sim.display.messageText = "Run Until Day" + common::NumberText(p.runLength);
    sim.display.messagePause = 5;
}

}  // namespace op
