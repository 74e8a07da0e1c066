/*
 * Builds the text entries that tell the run log what acted in a pass. Controller moves are not
 * reported by the controller itself but inferred from two copies of the plant, so the first must
 * be taken before the pass's computation. The outage and scenario entries only wrap given words
 * with their source.
 */
#include "plant/PassEvents.h"

#include "common/RunLogColumns.h"

namespace plant {

std::vector<std::string> ControllerMoves(const PlantState& before, const PlantState& after) {
    using common::LogSource;
    std::vector<std::string> moves;
    // Only the later state decides: a pass that ends with AUTO off yields no entries, even if
    // rates changed.
    if (!after.autoControl) return moves;
    if (!before.autoControl) moves.push_back(common::LogEntry(LogSource::Controller, "AUTO takes over"));
    const struct {
        const char* name;
        int16_t PlantState::*setting;
    } settings[] = {
        {"rods", &PlantState::rodPosition},
        {"pcp", &PlantState::pcpRate},
        {"scp", &PlantState::scpRate},
        {"acp", &PlantState::acpRate},
    };
    // Entries follow the order of the table, and a setting that ends where it began is left out.
    for (const auto& s : settings) {
        const int from = before.*s.setting, to = after.*s.setting;
        if (from == to) continue;
        moves.push_back(common::LogEntry(
            LogSource::Controller, std::string(s.name) + " " + std::to_string(from) + " to " + std::to_string(to)));
    }
    return moves;
}

std::string OutageStartedEntry() { return common::LogEntry(common::LogSource::Controller, common::kOutageStartedWords); }

std::vector<std::string> ScenarioEntries(const std::vector<std::string>& acted) {
    std::vector<std::string> entries;
    for (const std::string& a : acted) entries.push_back(common::LogEntry(common::LogSource::Scenario, a));
    return entries;
}

}  // namespace plant
