/*
 * Runs a program against a scripted key queue and a clock that moves only by addition, so waits
 * take no real time. Waits and tones move the clock through Pass, which stops it at the moment the
 * program is asked to end. Present lets the watcher add keys, and WaitKey calls it first, so those
 * keys can answer that same wait. Calls that end the program throw instead.
 */
#include "platform/testing/TestPlatform.h"

#include <algorithm>
#include <cmath>

namespace platform {

void TestPlatform::PushKey(Key k, double atSeconds) {
    keys_.push_back(ScheduledKey{k, atSeconds < 0 ? now_ : atSeconds, ++pushed_});
}

// Goes behind the keys already due but ahead of later ones, so numbers in the queue need not
// ascend.
void TestPlatform::PushConsoleKey(Key k) {
    auto at = std::find_if(keys_.begin(), keys_.end(), [this](const ScheduledKey& key) { return key.at > now_; });
    keys_.insert(at, ScheduledKey{k, now_, ++pushed_, true});
}

// The cast keeps bytes above 127 from turning negative where char is signed.
void TestPlatform::PushText(const std::string& text) {
    for (char c : text) PushKey(CharKey(static_cast<uint8_t>(c)));
}

bool TestPlatform::Pass(double seconds) {
    if (keepsWork && askEndAt >= 0 && now_ + seconds >= askEndAt) {
        // With the clock at 5 and the end asked at 8, a wait of 4 stops at 8; max keeps a clock
        // already past that moment from running backwards.
        now_ = std::max(now_, askEndAt);
        return false;
    }
    now_ += seconds;
    return true;
}

void TestPlatform::Present() {
    ++presents;
    if (watcher_ == nullptr) return;
    std::vector<Key> keys;
    watcher_->Serve(screen, keys);
    // Typed now: before the scripted keys that are not due yet, in the order served.
    for (Key k : keys) PushConsoleKey(k);
}

std::optional<Key> TestPlatform::ReadKey() {
    if (EndAsked()) return std::nullopt;
    if (keys_.empty() || keys_.front().at > now_) return std::nullopt;
    const ScheduledKey next = keys_.front();
    keys_.pop_front();
    lastTaken_ = next.number;
    return next.key;
}

std::optional<Key> TestPlatform::WaitKey(double seconds) {
    Present();
    if (EndAsked()) return std::nullopt;
    const bool endComes = keepsWork && askEndAt >= 0;
    if (keys_.empty()) {
        // An endless wait with no keys can finish only if an end request is coming.
        if (seconds < 0 && !endComes) throw OutOfKeys();
        Pass(seconds < 0 ? askEndAt - now_ : seconds);
        return std::nullopt;
    }
    double due = keys_.front().at;
    // A key due exactly when the wait runs out is still returned.
    if (seconds >= 0 && due > now_ + seconds) {
        Pass(seconds);
        return std::nullopt;
    }
    if (due > now_ && !Pass(due - now_)) return std::nullopt;
    return ReadKey();
}

// Of the keys due, the keyboard's go; the console's stay in their places.
void TestPlatform::FlushKeyboard() {
    const auto due = std::find_if(keys_.begin(), keys_.end(), [this](const ScheduledKey& k) { return k.at > now_; });
    keys_.erase(std::remove_if(keys_.begin(), due, [](const ScheduledKey& k) { return !k.console; }), due);
}

// Console keys are stepped over whatever their number: with keyboard 1, console 3 and keyboard 2
// due, n = 2 removes 1 and 2 and leaves 3.
void TestPlatform::FlushKeyboardThrough(uint64_t n) {
    auto end = keys_.begin();
    while (end != keys_.end() && end->at <= now_ && (end->console || end->number <= n)) ++end;
    keys_.erase(std::remove_if(keys_.begin(), end, [](const ScheduledKey& k) { return !k.console; }), end);
}

// Wraps at midnight: a start of 86000 plus 500 seconds gives 100.
float TestPlatform::TimeOfDay() { return static_cast<float>(std::fmod(static_cast<double>(start_) + now_, 86400.0)); }

void TestPlatform::WaitTicks(double ticks) {
    Present();
    if (ticks > 0) Pass(ticks / kTicksPerSecond);
}

void TestPlatform::Tone(double hz, double ticks) {
    // Recorded before the clock moves, so the record holds the tone's start.
    tones.push_back(ToneRecord{hz, ticks, now_});
    if (ticks > 0) Pass(ticks / kTicksPerSecond);
}

void TestPlatform::ReplaceWith(const std::string& program, const std::vector<std::string>& arguments) {
    throw ProgramEnded(ProgramEnded::Kind::Replaced, program, 0, arguments);
}

void TestPlatform::Restart(const std::vector<std::string>& arguments) {
    throw ProgramEnded(ProgramEnded::Kind::Restarted, "", 0, arguments);
}

void TestPlatform::Exit(int status) { throw ProgramEnded(ProgramEnded::Kind::Exited, "", status); }

void TestPlatform::EndAsAsked(const std::string& lastLine) {
    endLine = lastLine;
    throw ProgramEnded(ProgramEnded::Kind::Exited, "", 129);
}

void TestPlatform::FileStep() {
    // The count rises even when this throws, so a later step does not throw again unless the
    // chosen step is changed.
    if (fileSteps++ == interruptAtFileStep) throw Interrupted();
}

int TestPlatform::RunChild(const std::vector<std::string>& argv) {
    children.push_back(argv);
    return childStatus;
}

}  // namespace platform
