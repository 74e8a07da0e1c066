/*
 * Keeps the sessions found in one folder attached, sorted by path, and draws them as a table.
 * Rescan first removes those that ended, then attaches sockets it does not know yet; both steps
 * adjust the attached index, since it is a position in a list that grows and shrinks. Between
 * scans the console's waits call Serve, which passes on to each session and reports their changes
 * as a single redraw.
 */
#include "instructor/ClassView.h"

#include <algorithm>

#include "platform/PrintableText.h"
#include "platform/SocketFolder.h"

namespace instructor {

using platform::Colour;

void ClassView::DropEnded() {
    // Walks backwards so that an erase does not shift entries still to be looked at. With session
    // 5 attached, the end of session 2 moves the attached index to 4; the end of session 5 itself
    // sets it to -1 and saves the reason in `lost`.
    for (size_t i = sessions_.size(); i-- > 0;) {
        if (sessions_[i]->Connected()) continue;
        if (attached == static_cast<int>(i)) {
            lost = sessions_[i]->Ended();
            attached = -1;
        } else if (attached > static_cast<int>(i)) {
            --attached;
        }
        sessions_.erase(sessions_.begin() + static_cast<long>(i));
    }
    // Keeps the cursor inside the shortened list: on the last of five, index 4, it goes to 3 when
    // one leaves, and to 0 when none are left.
    if (cursor >= sessions_.size()) cursor = sessions_.empty() ? 0 : sessions_.size() - 1;
}

bool ClassView::Rescan(std::string& why) {
    ++scans_;
    // Done before the folder is read, so ended sessions leave the list even when the read fails
    // and false is returned.
    DropEnded();
    std::vector<std::string> paths;
    if (!platform::SocketsInFolder(folder_, kMostSessions * 4, paths, why)) return false;
    for (const std::string& path : paths) {
        if (sessions_.size() >= kMostSessions) break;
        const bool known = std::any_of(sessions_.begin(), sessions_.end(),
                                       [&](const std::unique_ptr<Attachment>& a) { return a->Path() == path; });
        if (known) continue;
        if (auto refused = refusedAt_.find(path); refused != refusedAt_.end()) {
            // A path refused at scan 5 is passed over in scans 6 to 14 and tried again at scan 15.
            // Each try can hold up the console for kClassHelloWaitMs, so a silent socket must not
            // be tried at every scan.
            if (scans_ - refused->second < kScansBeforeRetry) continue;
            refusedAt_.erase(refused);
        }
        auto attachment = std::make_unique<Attachment>();
        if (!attachment->Attach(path, kClassHelloWaitMs).empty()) {
            refusedAt_[path] = scans_;
            continue;
        }
        // Kept in the order of the names, the cursor and the attached one staying put.
        const auto at = std::find_if(sessions_.begin(), sessions_.end(),
                                     [&](const std::unique_ptr<Attachment>& a) { return a->Path() > path; });
        // Worked out before the insert, which makes the iterator `at` invalid.
        const auto index = static_cast<size_t>(at - sessions_.begin());
        // An insert at or before the cursor pushes its session down by one: cursor 2 and a new
        // entry at 1 give cursor 3. In an empty list the cursor stays at 0, on the new entry.
        if (!sessions_.empty() && index <= cursor) ++cursor;
        if (attached >= 0 && index <= static_cast<size_t>(attached)) ++attached;
        sessions_.insert(at, std::move(attachment));
    }
    return true;
}

void ClassView::Descriptors(std::vector<platform::WatchedDescriptor>& into) {
    for (auto& a : sessions_) a->Descriptors(into);
}

void ClassView::Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) {
    // The sessions' keys are collected here and only looked at for being there, so many changed
    // sessions cause one redraw.
    std::vector<platform::Key> own;
    for (auto& a : sessions_) a->Serve(grid, own);
    // One redraw for all of them.
    if (!own.empty()) keys.push_back(kRedrawKey);
}

namespace {

// Exactly `width` characters come back, cut or padded with spaces, which keeps the table's columns
// straight.
std::string Cut(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    return out + std::string(width - out.size(), ' ');
}

}  // namespace

void DrawClassPage(Page& page, const ClassView& view, const std::string& folder) {
    StartPage(page, "TALVERN.003  Class view  -  " + platform::PrintableText(folder));
    platform::TextScreen& s = page.grid;
    s.SetColour(Colour::LightCyan, Colour::Black);
    s.Locate(3, 1);
    s.Print(" Trainee    Exercise   Day Hr  Output  Core C Alarms Status message");
    if (view.Count() == 0) {
        s.SetColour(Colour::Grey, Colour::Black);
        s.Locate(5, 2);
        s.Print("No session offers itself here yet.");
    }
    // Eighteen lines at a time, the cursor's among them.
    const size_t first = view.cursor >= 18 ? view.cursor - 17 : 0;
    // With the cursor at 20 the list starts at 3 and ends at 20, on screen rows 4 to 21.
    for (size_t i = first; i < view.Count() && i < first + 18; ++i) {
        const session::Status& st = view.At(i).Status();
        // The fields before the message take 52 columns, so the cut below leaves it 28 of the 80.
        // Names and message come from the session and pass through Shown first.
        std::string line = " " + Cut(st.trainee.empty() ? "-" : Shown(st.trainee, 10), 10) + " " +
                           Cut(st.exercise.empty() ? "(free)" : Shown(st.exercise, 10), 10) + " " + Cut(std::to_string(st.day), 3) +
                           " " + Cut(std::to_string(st.hour), 2) + " " + Cut(Figure(st.output, 1) + "%", 7) + " " +
                           Cut(Figure(st.coreTemperature, 0), 6) + " " + Cut(std::to_string(st.litAlarms), 6) + " " +
                           Shown(st.message, 80);
        // Padding to the full width makes the cursor's bar span the row.
        line = Cut(line, platform::kColumns);
        const bool under = i == view.cursor;
        const bool chosen = static_cast<int>(i) == view.attached;
        // The cursor's colours win over the attached session's yellow when both are on the same
        // line.
        s.SetColour(under ? Colour::Black : (chosen ? Colour::Yellow : Colour::White), under ? Colour::Cyan : Colour::Black);
        s.Locate(4 + static_cast<int>(i - first), 1);
        s.Print(line);
    }
    s.SetColour(Colour::Grey, Colour::Black);
    s.Locate(22, 2);
    s.Print(std::to_string(view.Count()) + (view.Count() == 1 ? " session" : " sessions") +
            (view.Count() > 18 ? ", the cursor keys scroll" : ""));
    if (!view.lost.empty()) {
        s.SetColour(Colour::LightRed, Colour::Black);
        s.Locate(23, 2);
        s.Print(Shown(view.lost, 78));
        s.SetColour(Colour::Grey, Colour::Black);
    }
}

}  // namespace instructor
