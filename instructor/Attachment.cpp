/*
 * Keeps the console's end of one session alive over a socket. Attach connects and trades hellos;
 * after that Serve, called from the console's waits, reads frames and hands each message to Take,
 * which updates the mirror, the status and the trend. Outgoing frames gather in the outbox and
 * leave through Flush as far as the socket takes them. Once attached, an ending goes through Drop,
 * which sets the descriptor to -1, the value Send, Flush, Descriptors and Serve test before they
 * touch the connection.
 */
#include "instructor/Attachment.h"

#include "platform/ConsoleSocket.h"
#include "platform/PrintableText.h"

namespace instructor {
Attachment::~Attachment() { platform::CloseDescriptor(fd_); }

std::string Attachment::Attach(const std::string& path, int helloWaitMs) {
    path_ = path;
    std::string why;
    fd_ = platform::ConnectConsole(path, why);
    if (fd_ < 0) return "no session at " + platform::PrintableText(path) + ": " + why;
    outbox_ = session::EncodeFrame(session::Hello{});
    Flush();
    // The session's hello comes first; nothing else is waited for.
    char buffer[4096];
    // A hello may arrive in pieces, so the bytes are fed to the reader until it yields a whole
    // frame or reports a fault.
    for (;;) {
        std::vector<bool> ready;
        platform::WaitReadable({fd_}, helloWaitMs, ready);
        if (!ready[0]) return "no answer from the session at " + platform::PrintableText(path);
        const long n = platform::ReadSome(fd_, buffer, sizeof buffer);
        if (n < 0) return "the session at " + platform::PrintableText(path) + " closed the connection";
        reader_.Feed(buffer, static_cast<size_t>(n));
        if (auto first = reader_.Next()) {
            const auto* hello = std::get_if<session::Hello>(&*first);
            if (hello == nullptr) return "the session did not say hello";
            if (hello->version != session::kProtocolVersion) return session::VersionRefusal(hello->version);
            break;
        }
        if (reader_.fault() != session::FrameReader::Fault::None) return "the session's answer is not the protocol";
    }
    // What came with the hello is taken now.
    while (auto m = reader_.Next())
        if (!Take(*m)) return ended_;
    return {};
}

void Attachment::Send(const session::Action& action) {
    if (fd_ < 0) return;
    // Appended behind whatever is still unsent, so actions reach the session in the order they
    // were made.
    outbox_ += session::EncodeFrame(action);
    Flush();
}

void Attachment::Flush() {
    while (fd_ >= 0 && !outbox_.empty()) {
        const long n = platform::SendSome(fd_, outbox_.data(), outbox_.size());
        if (n < 0) {
            Drop("the session has ended");
            return;
        }
        // Zero bytes taken ends the attempt, not the connection: the rest stays in the outbox, and
        // the next Send or Serve goes on from there.
        if (n == 0) return;
        outbox_.erase(0, static_cast<size_t>(n));
    }
}

// The first reason given stays, so a bye's own words are not overwritten by a later failure.
void Attachment::Drop(const std::string& why) {
    platform::CloseDescriptor(fd_);
    fd_ = -1;
    if (ended_.empty()) ended_ = why;
}

bool Attachment::Take(const session::Message& message) {
    if (const auto* screen = std::get_if<session::Screen>(&message)) {
        // A partial screen is a change to an earlier one, so it is ignored until a whole screen
        // has given the mirror a base.
        if (screen->whole || hasScreen_) session::ApplyScreen(*screen, mirror_);
        hasScreen_ = hasScreen_ || screen->whole;
    } else if (const auto* status = std::get_if<session::Status>(&message)) {
        status_ = *status;
    } else if (const auto* trend = std::get_if<session::Trend>(&message)) {
        // A whole trend replaces what was held; any other is added at the end, and the oldest
        // samples go once there are more than kTrendHours.
        if (trend->whole) trend_.clear();
        for (const session::TrendSample& sample : trend->samples) trend_.push_back(sample);
        while (trend_.size() > session::kTrendHours) trend_.pop_front();
    } else if (const auto* bye = std::get_if<session::Bye>(&message)) {
        Drop(bye->reason.empty() ? "the session has ended" : bye->reason);
        return false;
    } else {
        Drop("the session broke the protocol");
        return false;
    }
    return true;
}

void Attachment::Descriptors(std::vector<platform::WatchedDescriptor>& into) {
    if (fd_ >= 0) into.push_back({fd_, !outbox_.empty()});
}

void Attachment::Serve(const platform::TextScreen&, std::vector<platform::Key>& keys) {
    if (fd_ < 0) return;
    Flush();
    char buffer[8192];
    bool changed = false;
    // The limit of 64 reads, at most 524288 bytes, lets the console draw and take keys even while
    // a session sends without pause.
    for (int rounds = 0; fd_ >= 0 && rounds < 64; ++rounds) {
        const long n = platform::ReadSome(fd_, buffer, sizeof buffer);
        if (n < 0) {
            Drop("the session has ended");
            changed = true;
            break;
        }
        if (n == 0) break;
        reader_.Feed(buffer, static_cast<size_t>(n));
        while (auto m = reader_.Next()) {
            changed = true;
            // Take has already dropped the connection here, so fd_ is -1 and the loop ends too.
            if (!Take(*m)) break;
        }
        if (fd_ >= 0 && reader_.fault() != session::FrameReader::Fault::None) {
            Drop("the session's frames are not the protocol");
            changed = true;
        }
    }
    if (changed) keys.push_back(kRedrawKey);
}

}  // namespace instructor
