/*
 * Draws the session page from the last status received, and the action entry over it or over
 * another page. The rows are fixed: figures from row 3 to 12, coming events from 14 and the count
 * of past events on 19. DrawEntry has to run after the page, since StartPage blanks the grid and
 * hides the cursor that DrawEntry may switch on.
 */
#include "instructor/SessionPage.h"

#include <algorithm>

namespace instructor {
namespace {

using platform::Colour;

constexpr int kValueColumn = 22;
constexpr int kFirstEventRow = 15;
// Rows 15 to 18; one more would run into "Events so far" on row 19.
constexpr int kEventRows = 4;

void Line(platform::TextScreen& s, int row, const std::string& label, const std::string& value) {
    s.SetColour(Colour::LightCyan, Colour::Black);
    s.Locate(row, 3);
    s.Print(label);
    s.SetColour(Colour::White, Colour::Black);
    s.Locate(row, kValueColumn);
    // Leaves 58 of the 80 columns, so a long value is cut and does not run past the row's end.
    s.Print(value.substr(0, platform::kColumns - kValueColumn));
}

// The value is added for a demand and the text for a message; for other kinds the day, hour and
// kind say it all. A demand of 80 on day 12 reads "Day 12 hour 4  demand 80".
std::string EventLine(const session::PendingEvent& e) {
    std::string text = "Day " + std::to_string(e.day) + " hour " + std::to_string(e.hour) + "  " + Shown(e.kind, session::kMaxName);
    if (e.kind == "demand") text += " " + Figure(e.value, 0);
    if (e.kind == "message") text += " " + Shown(e.text, session::kMaxMessageText);
    return text;
}

}  // namespace

void DrawSessionPage(Page& page, const session::Status& st) {
    StartPage(page, "TALVERN.003  Instructor's Console  -  Session");
    platform::TextScreen& s = page.grid;
    Line(s, 3, "Trainee", st.trainee.empty() ? "(not named)" : Shown(st.trainee, 56));
    Line(s, 4, "Exercise", st.exercise.empty() ? "(free run)" : Shown(st.exercise, 56));
    Line(s, 5, "Day / hour", std::to_string(st.day) + " / " + std::to_string(st.hour));
    Line(s, 6, "Speed / delay", Figure(st.speed, 0) + " / " + Figure(st.delay, 0));
    Line(s, 7, "Output / demand", Figure(st.output, 1) + " % / " + Figure(st.demand, 0) + " %");
    Line(s, 8, "Core temperature", Figure(st.coreTemperature, 1) + " C");
    Line(s, 9, "Lit alarms", std::to_string(st.litAlarms));
    Line(s, 10, "Exam mode", st.exam ? "on: the trainee has no SNAPSHOT, BACKTRACK, FREEZE" : "off");
    Line(s, 11, "Frozen", st.frozen ? "yes, by the console" : "no");
    Line(s, 12, "Status message", Shown(st.message, 58));

    s.SetColour(Colour::LightCyan, Colour::Black);
    s.Locate(14, 3);
    s.Print("Events to come");
    s.SetColour(Colour::White, Colour::Black);
    const size_t count = st.pending.size();
    if (count == 0) {
        s.Locate(kFirstEventRow, 5);
        s.Print("none");
    }
    // When the events do not all fit, the last row is kept for the rest: four are all listed,
    // while six give three lines and "and 3 more".
    const size_t shown = count > kEventRows ? kEventRows - 1 : count;
    for (size_t i = 0; i < shown; ++i) {
        s.Locate(kFirstEventRow + static_cast<int>(i), 5);
        s.Print(EventLine(st.pending[i]).substr(0, platform::kColumns - 5));
    }
    if (count > shown) {
        s.Locate(kFirstEventRow + static_cast<int>(shown), 5);
        s.Print("and " + std::to_string(count - shown) + " more");
    }
    s.SetColour(Colour::LightCyan, Colour::Black);
    s.Locate(19, 3);
    s.Print("Events so far");
    s.SetColour(Colour::White, Colour::Black);
    s.Locate(19, kValueColumn);
    std::string sources;
    // Sources are joined with two spaces, as each already has one between its name and its count.
    for (const session::SourceCount& c : st.eventsBySource)
        sources += (sources.empty() ? "" : "  ") + Shown(c.source, session::kMaxName) + " " + std::to_string(c.count);
    s.Print((sources.empty() ? std::string("none") : sources).substr(0, platform::kColumns - kValueColumn));
}

// Shows the prompt, the field being typed, a problem and the last action sent, each where there is
// one. The page's own cursor is left hidden unless a field is open.
void DrawEntry(platform::TextScreen& s, const ActionEntry& entry) {
    const std::vector<std::string> prompt = EntryPrompt(entry);
    for (size_t i = 0; i < prompt.size(); ++i) {
        s.SetColour(Colour::White, Colour::Black);
        s.Locate(kEntryRow + static_cast<int>(i), 3);
        s.Print(prompt[i].substr(0, platform::kColumns - 3));
    }
    // The steps in which text is typed; the others show their prompt without a field or cursor.
    const bool typed = entry.step == EntryStep::EventValue || entry.step == EntryStep::EventWhen ||
                       entry.step == EntryStep::SnapshotName || entry.step == EntryStep::BacktrackDays ||
                       entry.step == EntryStep::Message;
    if (typed) {
        s.SetColour(Colour::Black, Colour::Grey);
        s.Locate(kEntryRow + 1, 3);
        // Pads the field to its full length so it stands out as a bar. The min keeps the unsigned
        // subtraction from wrapping if the field were ever longer than kMaxMessageText.
        s.Print(entry.field + std::string(session::kMaxMessageText - std::min(entry.field.size(), session::kMaxMessageText), ' '));
        // Printing the bar left the cursor at its end, so it is put back behind the last character
        // typed: five characters place it at column 8.
        s.Locate(kEntryRow + 1, 3 + static_cast<int>(entry.field.size()));
        s.cursorVisible = true;
    }
    if (!entry.problem.empty()) {
        s.SetColour(Colour::LightRed, Colour::Black);
        s.Locate(kEntryRow + 2, 3);
        s.Print(entry.problem.substr(0, platform::kColumns - 3));
        // Printing the problem moved the cursor away, and it must end up in the field again; the
        // same holds after the sent line below.
        if (typed) s.Locate(kEntryRow + 1, 3 + static_cast<int>(entry.field.size()));
    }
    if (!entry.sent.empty()) {
        s.SetColour(Colour::LightGreen, Colour::Black);
        s.Locate(kSentRow, 3);
        s.Print(entry.sent.substr(0, platform::kColumns - 3));
        if (typed) s.Locate(kEntryRow + 1, 3 + static_cast<int>(entry.field.size()));
    }
    s.SetColour(Colour::Grey, Colour::Black);
}

}  // namespace instructor
