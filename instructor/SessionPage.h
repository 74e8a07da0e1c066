#pragma once
// The session page: who and what is running, the plant's clock, pace and figures, the
// scheduled events still to come and the events so far by source, and the entry of an
// action at its foot.

#include "instructor/ActionEntry.h"
#include "instructor/Page.h"
#include "session/Protocol.h"

namespace instructor {

// The rows of the entry and of the sent line, on every page but the mirror.
inline constexpr int kEntryRow = 21;
inline constexpr int kSentRow = 24;

void DrawSessionPage(Page& page, const session::Status& status);
// The entry (its prompt, field and refusal) and the sent line.
void DrawEntry(platform::TextScreen& grid, const ActionEntry& entry);

}  // namespace instructor
