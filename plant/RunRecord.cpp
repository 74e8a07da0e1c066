/*
 * Settles the score and copies the plant into a run record; FinishRun goes first, so the copy is
 * made from the settled state.
 */
#include "plant/RunRecord.h"

namespace plant {

void FinishRun(PlantState& p) {
    if (p.meltdownCode != MeltdownCode::None) p.score = 0;
}

common::RunRecord MakeRunRecord(const PlantState& p, float elapsedSeconds) {
    common::RunRecord r;
// Plant fields are cast to the record's type; clock fields take elapsedSeconds.
#define TALVERN_RUN_RECORD_FROM_PLANT(type, name) r.name = static_cast<type>(p.name);
#define TALVERN_RUN_RECORD_FROM_CLOCK(type, name) r.name = elapsedSeconds;
    TALVERN_RUN_RECORD_FIELDS(TALVERN_RUN_RECORD_FROM_PLANT, TALVERN_RUN_RECORD_FROM_CLOCK)
#undef TALVERN_RUN_RECORD_FROM_PLANT
#undef TALVERN_RUN_RECORD_FROM_CLOCK
    return r;
}

}  // namespace plant
