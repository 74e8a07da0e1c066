/*
 * Serves the attached consoles from inside the program's own waits. Serve takes in new peers, then
 * for each console turns its actions into keys, sends what is left over, composes the next update
 * and sends that too. Compose adds nothing while earlier bytes wait, so each console has its own
 * record of what it was last sent and catches up from there. PassEnded feeds the shared trend and
 * source counts; an epoch and a running count tell ComposeTrend how far a console is behind. Serve
 * does nothing until Offer has succeeded.
 */
#include "simulator/ConsoleSession.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "plant/Scenario.h"
#include "platform/ConsoleSocket.h"
#include "screen/ConsoleKeys.h"

namespace simulator {
namespace {

// What one Serve reads of a console at most: a flood waits for the next wait.
constexpr size_t kReadPerServe = 16 * 1024;

// A number as the control room's words read it back.
std::string Figure(double value) {
    // The shortest digits that read back as the same double, so 80.0 becomes "80" and 2.5 stays
    // "2.5"; 32 bytes hold any of them.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : "0";
}

// A word of the console's: no blank in it, so that it stays one word.
std::string OneWord(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

}  // namespace

std::vector<platform::Key> ConsoleActionKeys(const session::Action& action) {
    switch (action.kind) {
        case session::ActionKind::Freeze: return {platform::ExtendedKey(screen::kConsoleFreezeScan)};
        case session::ActionKind::Run: return {platform::ExtendedKey(screen::kConsoleRunScan)};
        case session::ActionKind::Message: return screen::ConsoleMessageKeys(action.text);
        case session::ActionKind::Event: {
            std::string words = "EVENT " + OneWord(action.event);
            // A value of 0 is left unsaid, and so is a day without an hour. The free text comes
            // last because it keeps its blanks: "EVENT steam_leak AT 3 12 TEXT check valve".
            if (action.value != 0) words += " " + Figure(action.value);
            if (action.day && action.hour) words += " AT " + std::to_string(*action.day) + " " + std::to_string(*action.hour);
            if (!action.text.empty()) words += " TEXT " + action.text;
            return screen::ConsoleCommandKeys(words);
        }
        case session::ActionKind::Snapshot:
            return screen::ConsoleCommandKeys(action.text.empty() ? "SNAPSHOT" : "SNAPSHOT " + OneWord(action.text));
        case session::ActionKind::Backtrack: return screen::ConsoleCommandKeys("BACKTRACK " + std::to_string(action.days));
        case session::ActionKind::Exit: return screen::ConsoleCommandKeys("EXIT");
        case session::ActionKind::Quit: return screen::ConsoleCommandKeys("QUIT");
    }
    return {};
}

void AttachConsoleSession(ConsoleSession& session, screen::Simulator& sim, const std::string& trainee,
                          const std::string& exercise, double speed) {
    // The names and the speed are copied into the closure, but `sim` and `session` are held by
    // reference, so both must outlive the calls made through these two hooks.
    session.status = [&sim, trainee, exercise, speed] { return ConsoleStatus(sim, trainee, exercise, speed); };
    sim.passEnded = [&sim, &session](const std::vector<std::string>& entries) {
        session.PassEnded(TrendSampleOf(sim.plant), entries);
    };
}

void ConsoleSession::PassEnded(const session::TrendSample& sample, const std::vector<std::string>& entries) {
    // Counted before the clock is looked at, so the entries of a pass that adds no sample still
    // count.
    CountSources(entries, sources_);
    const auto hours = [](const session::TrendSample& t) { return plant::HoursOf(t.day, t.hour); };
    if (!trend_.empty() && hours(sample) == hours(trend_.back())) return;
    if (!trend_.empty() && hours(sample) < hours(trend_.back())) {
        while (!trend_.empty() && hours(trend_.back()) >= hours(sample)) trend_.pop_back();
        ++trendEpoch_;
        trendAdded_ = 0;
    }
    trend_.push_back(sample);
    ++trendAdded_;
    if (trend_.size() > session::kTrendHours) trend_.pop_front();
}

ConsoleSession::~ConsoleSession() {
    for (auto& c : consoles_) platform::CloseDescriptor(c->fd);
    if (listener_ >= 0) {
        platform::CloseDescriptor(listener_);
        platform::RemoveConsoleSocket(path_);
    }
}

std::string ConsoleSession::Offer(const std::string& path) {
    std::string refusal = platform::ListenConsole(path, listener_);
    if (refusal.empty()) path_ = path;
    return refusal;
}

void ConsoleSession::Descriptors(std::vector<platform::WatchedDescriptor>& into) {
    if (listener_ >= 0) into.push_back({listener_, false});
    // Asks for room to write only while bytes are unsent; an idle socket nearly always has room
    // and would end every wait at once.
    for (const auto& c : consoles_) into.push_back({c->fd, c->sent < c->outbox.size()});
}

void ConsoleSession::Accept() {
    for (;;) {
        const int fd = platform::AcceptConsolePeer(listener_);
        if (fd < 0) return;
        if (consoles_.size() >= kMostConsoles) {
            platform::CloseDescriptor(fd);
            continue;
        }
        auto c = std::make_unique<Console>();
        c->fd = fd;
        c->outbox = session::EncodeFrame(session::Hello{});
        consoles_.push_back(std::move(c));
    }
}

// Takes what the socket holds, up to the limit, and acts on each message as it is completed. Keys
// from actions handled before a fault or a Bye stay in `keys`, though the console itself is
// dropped.
bool ConsoleSession::Read(Console& c, std::vector<platform::Key>& keys) {
    char buffer[4096];
    size_t taken = 0;
    while (taken < kReadPerServe) {
        const long n = platform::ReadSome(c.fd, buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) break;
        taken += static_cast<size_t>(n);
        if (c.closing) continue;  // read and ignored until it has been told
        c.reader.Feed(buffer, static_cast<size_t>(n));
        while (auto message = c.reader.Next()) {
            if (auto* hello = std::get_if<session::Hello>(&*message)) {
                if (c.greeted) return false;
                if (hello->version != session::kProtocolVersion) {
                    c.outbox += session::EncodeFrame(session::Bye{session::VersionRefusal(hello->version)});
                    c.closing = true;
                    break;
                }
                c.greeted = true;
            } else if (auto* action = std::get_if<session::Action>(&*message)) {
                if (!c.greeted) return false;
                if (watchOnly) continue;
                const std::vector<platform::Key> actionKeys = ConsoleActionKeys(*action);
                keys.insert(keys.end(), actionKeys.begin(), actionKeys.end());
            } else if (std::holds_alternative<session::Bye>(*message)) {
                return false;
            } else {
                return false;  // a console sends no screen and no status
            }
        }
        if (c.reader.fault() != session::FrameReader::Fault::None) return false;
    }
    return true;
}

void ConsoleSession::Compose(Console& c, const platform::TextScreen& grid) {
    // Waiting for an empty outbox lets the changes be worked out against `shown` in one step,
    // skipping the screens in between.
    if (!c.greeted || c.closing || c.sent < c.outbox.size()) return;
    c.outbox.clear();
    c.sent = 0;
    const session::Screen changes = session::ScreenChanges(grid, c.screenSent ? &c.shown : nullptr);
    const bool cursorMoved =
        grid.row != c.shown.row || grid.column != c.shown.column || grid.cursorVisible != c.shown.cursorVisible;
    // A cursor that moved or was hidden changes no cell, so it needs a frame even with no runs.
    if (!changes.runs.empty() || !c.screenSent || cursorMoved) {
        c.outbox += session::EncodeFrame(changes);
        c.shown = grid;
        c.screenSent = true;
    }
    ComposeTrend(c);
    if (status) {
        session::Status now = status();
        now.eventsBySource = SourceList(sources_);
        if (!c.statusSent || !(now == c.lastStatus)) {
            c.outbox += session::EncodeFrame(now);
            c.lastStatus = std::move(now);
            c.statusSent = true;
        }
    }
}

// The trend whole the first time and after the clock went back, else the samples added
// since the last one sent (whole again when more than the trend keeps were added).
void ConsoleSession::ComposeTrend(Console& c) {
    // The epoch is compared before the subtraction, which could wrap below zero once the count has
    // restarted. With 48 samples kept, a console 3 behind gets the last 3, and one 50 behind gets
    // all 48.
    const bool whole = !c.trendSent || c.trendEpoch != trendEpoch_ || trendAdded_ - c.trendTaken > trend_.size();
    if (!whole && c.trendTaken == trendAdded_) return;
    session::Trend t;
    t.whole = whole;
    const size_t fresh = whole ? trend_.size() : static_cast<size_t>(trendAdded_ - c.trendTaken);
    t.samples.assign(trend_.end() - static_cast<std::ptrdiff_t>(fresh), trend_.end());
    c.outbox += session::EncodeFrame(t);
    c.trendSent = true;
    c.trendEpoch = trendEpoch_;
    c.trendTaken = trendAdded_;
}

bool ConsoleSession::Flush(Console& c) {
    while (c.sent < c.outbox.size()) {
        const long n = platform::SendSome(c.fd, c.outbox.data() + c.sent, c.outbox.size() - c.sent);
        if (n < 0) return false;
        if (n == 0) return true;
        c.sent += static_cast<size_t>(n);
    }
    // Reached only with everything sent, so a refused console is dropped after its Bye has gone,
    // not before.
    if (c.closing) return false;
    c.outbox.clear();
    c.sent = 0;
    return true;
}

void ConsoleSession::Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) {
    if (listener_ < 0) return;
    Accept();
    for (auto& c : consoles_) {
        // The first Flush comes before Compose because Compose adds nothing to an outbox that
        // still holds unsent bytes.
        bool keep = Read(*c, keys) && Flush(*c);
        if (keep) {
            Compose(*c, grid);
            keep = Flush(*c);
        }
        if (!keep) {
            platform::CloseDescriptor(c->fd);
            c->fd = -1;
        }
    }
    std::erase_if(consoles_, [](const std::unique_ptr<Console>& c) { return c->fd < 0; });
}

}  // namespace simulator
