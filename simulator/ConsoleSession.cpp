#include "simulator/ConsoleSession.h"

#include <algorithm>

#include "platform/ConsoleSocket.h"
#include "screen/ConsoleKeys.h"

namespace simulator {
namespace {

// What one Serve reads of a console at most: a flood waits for the next wait.
constexpr size_t kReadPerServe = 16 * 1024;

void Queue(std::vector<platform::Key>& keys, const session::Action& action) {
    switch (action.kind) {
        case session::ActionKind::Freeze: keys.push_back(platform::ExtendedKey(screen::kConsoleFreezeScan)); break;
        case session::ActionKind::Run: keys.push_back(platform::ExtendedKey(screen::kConsoleRunScan)); break;
        case session::ActionKind::Message: {
            const std::vector<platform::Key> text = screen::ConsoleMessageKeys(action.text);
            keys.insert(keys.end(), text.begin(), text.end());
            break;
        }
        default: break;  // not yet taken by the control room
    }
}

}  // namespace

session::Status ConsoleStatus(const screen::Simulator& sim, const std::string& exercise, const Options& options) {
    session::Status s;
    s.exercise = exercise.substr(0, 200);
    s.day = std::max<int>(0, sim.plant.day);
    s.hour = std::clamp<int>(sim.plant.hour, 0, 23);
    s.speed = options.speed.value_or(1);
    s.delay = sim.plant.delay;
    s.output = sim.plant.outputPct;
    s.coreTemperature = sim.plant.coreTemp;
    s.message = sim.display.logMessage.substr(0, 200);
    return s;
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
                Queue(keys, *action);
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
    if (!c.greeted || c.closing || c.sent < c.outbox.size()) return;
    c.outbox.clear();
    c.sent = 0;
    const session::Screen changes = session::ScreenChanges(grid, c.screenSent ? &c.shown : nullptr);
    const bool cursorMoved =
        grid.row != c.shown.row || grid.column != c.shown.column || grid.cursorVisible != c.shown.cursorVisible;
    if (!changes.runs.empty() || !c.screenSent || cursorMoved) {
        c.outbox += session::EncodeFrame(changes);
        c.shown = grid;
        c.screenSent = true;
    }
    if (status) {
        session::Status now = status();
        if (!c.statusSent || !(now == c.lastStatus)) {
            c.outbox += session::EncodeFrame(now);
            c.lastStatus = std::move(now);
            c.statusSent = true;
        }
    }
}

bool ConsoleSession::Flush(Console& c) {
    while (c.sent < c.outbox.size()) {
        const long n = platform::SendSome(c.fd, c.outbox.data() + c.sent, c.outbox.size() - c.sent);
        if (n < 0) return false;
        if (n == 0) return true;
        c.sent += static_cast<size_t>(n);
    }
    if (c.closing) return false;
    c.outbox.clear();
    c.sent = 0;
    return true;
}

void ConsoleSession::Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) {
    if (listener_ < 0) return;
    Accept();
    for (auto& c : consoles_) {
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
