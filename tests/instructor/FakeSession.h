#pragma once
// A session as the console meets it, for the console's tests: it listens at a path, answers
// the console that connects with the frames it was given, and keeps every action the
// console sends until the console goes.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ConsoleSocket.h"
#include "session/Protocol.h"

namespace instructor_testing {

class FakeSession {
  public:
    FakeSession(const std::string& path, std::string frames) : frames_(std::move(frames)) {
        error_ = platform::ListenConsole(path, listener_);
        if (error_.empty()) thread_ = std::thread([this] { Serve(); });
    }
    ~FakeSession() {
        if (thread_.joinable()) thread_.join();
        platform::CloseDescriptor(listener_);
    }
    const std::string& Error() const { return error_; }
    // The actions the console sent; whole once the console has gone (Wait).
    std::vector<session::Action> Actions() {
        std::lock_guard<std::mutex> lock(mutex_);
        return actions_;
    }
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Serve() {
        int peer = -1;
        for (int i = 0; i < 500 && peer < 0; ++i) {
            std::vector<bool> ready;
            platform::WaitReadable({listener_}, 10, ready);
            peer = platform::AcceptConsolePeer(listener_);
        }
        if (peer < 0) return;
        for (size_t sent = 0; sent < frames_.size();) {
            const long n = platform::SendSome(peer, frames_.data() + sent, frames_.size() - sent);
            if (n < 0) break;
            sent += static_cast<size_t>(n);
        }
        session::FrameReader reader;
        char buffer[4096];
        for (;;) {
            std::vector<bool> ready;
            platform::WaitReadable({peer}, 10000, ready);
            if (!ready[0]) break;
            const long n = platform::ReadSome(peer, buffer, sizeof buffer);
            if (n < 0) break;
            reader.Feed(buffer, static_cast<size_t>(n));
            while (auto m = reader.Next()) {
                if (const auto* action = std::get_if<session::Action>(&*m)) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    actions_.push_back(*action);
                }
            }
        }
        platform::CloseDescriptor(peer);
    }

    std::string frames_;
    std::string error_;
    int listener_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<session::Action> actions_;
};

}  // namespace instructor_testing
