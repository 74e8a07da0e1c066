/*
 * Sits between the program and the real platform. Recording passes calls on and turns keys, clock
 * readings and child answers into JournalEvents, which Write hands to the sink. Replaying looks at
 * the pending event through Next, checks that the call being made fits it, and moves on with
 * Consume. Both sides number the keyboard calls in calls_, which ties a key to the poll that
 * returned it, so the two must count alike. When the journal runs out, the run leaves it or the
 * operator presses a key, TakeOver makes the real platform answer from then on, or throws if there
 * is none.
 */
#include "journal/JournalPlatform.h"

#include <cmath>
#include <cstdlib>

#include "common/TimeOfDay.h"

namespace simulator {
namespace {

// Seconds from `from` to `to` on the time-of-day clock: over midnight when the clock has
// gone back by more than half a day, else never negative.
double Forward(double from, double to) {
    // From 86390 to 5 the difference is -86385, below minus half a day, so a day is added and 15
    // comes out. From 100 to 99 it is only -1: a small step back, which counts as 0.
    double d = to - from;
    if (d < -common::kSecondsPerDay / 2) d += common::kSecondsPerDay;
    return d < 0 ? 0 : d;
}

}  // namespace

// ---- recording ----

RecordingPlatform::RecordingPlatform(platform::Platform& inner, JournalSink sink, const JournalHeader& header)
    : Platform(inner.screen), inner_(inner), sink_(std::move(sink)) {
    // The sink answers with an empty text for success and a reason for failure. If the header
    // fails the sink is dropped here, and only Active() shows it, as onStopped cannot be set yet.
    if (sink_ && !sink_(JournalHeaderText(header)).empty()) sink_ = {};
}

void RecordingPlatform::Write(const JournalEvent& event) {
    if (!sink_) return;
    const std::string reason = sink_(JournalEventLine(event));
    if (reason.empty()) return;
    // Cleared before the callback, so anything the callback does that leads back to Write returns
    // at once and onStopped is not called a second time.
    sink_ = {};
    if (onStopped) onStopped(reason);
}

void RecordingPlatform::Key(const std::optional<platform::Key>& key, bool wait) {
    // A poll without a key writes no line but has been counted. Three empty polls and then a key
    // give one event with call 4, from which the replay knows to answer the first three with
    // nothing.
    if (!key) return;
    JournalEvent e;
    e.kind = JournalEvent::Kind::Key;
    e.call = calls_;
    e.wait = wait;
    if (where) e.point = where();
    e.key = *key;
    // Asks inner_ directly: this class's own TimeOfDay would write a Clock event that the replayed
    // run never asks for.
    e.time = inner_.TimeOfDay();
    Write(e);
}

void RecordingPlatform::End(const std::string& how) {
    JournalEvent e;
    e.kind = JournalEvent::Kind::End;
    e.end = how;
    e.time = inner_.TimeOfDay();
    Write(e);
}

void RecordingPlatform::Present() {
    inner_.Present();
}

std::optional<platform::Key> RecordingPlatform::ReadKey() {
    if (paused) return inner_.ReadKey();
    ++calls_;
    const std::optional<platform::Key> key = inner_.ReadKey();
    Key(key, false);
    return key;
}

std::optional<platform::Key> RecordingPlatform::WaitKey(double seconds) {
    if (paused) return inner_.WaitKey(seconds);
    ++calls_;
    const std::optional<platform::Key> key = inner_.WaitKey(seconds);
    Key(key, true);
    return key;
}

float RecordingPlatform::TimeOfDay() {
    if (paused) return inner_.TimeOfDay();
    JournalEvent e;
    e.kind = JournalEvent::Kind::Clock;
    e.time = inner_.TimeOfDay();
    Write(e);
    return e.time;
}

void RecordingPlatform::WaitTicks(double ticks) {
    inner_.WaitTicks(ticks);
}

void RecordingPlatform::Tone(double hz, double ticks) {
    inner_.Tone(hz, ticks);
}

void RecordingPlatform::ReplaceWith(const std::string& program, const std::vector<std::string>& arguments) {
    // Written before the call below, which does not return.
    End("evaluation");
    inner_.ReplaceWith(program, arguments);
    std::abort();  // the real platform does not come back
}

void RecordingPlatform::Restart(const std::vector<std::string>& arguments) {
    End("restart");
    inner_.Restart(arguments);
    std::abort();  // the real platform does not come back
}

void RecordingPlatform::Exit(int status) {
    End("exit " + std::to_string(status));
    inner_.Exit(status);
    std::abort();  // the real platform does not come back
}

// The run did not end: the journal stops where it was, as a killed program's does, and its
// replay hands over there.
void RecordingPlatform::EndAsAsked(const std::string& lastLine) {
    inner_.EndAsAsked(lastLine);
    std::abort();  // the real platform does not come back
}

int RecordingPlatform::RunChild(const std::vector<std::string>& argv) {
    JournalEvent e;
    e.kind = JournalEvent::Kind::Child;
    e.status = inner_.RunChild(argv);
    // Read after the child has ended, so a paced replay gives the answer when the child finished,
    // not when it started.
    e.time = inner_.TimeOfDay();
    Write(e);
    return e.status;
}

// ---- replaying ----

ReplayingPlatform::ReplayingPlatform(platform::Platform* inner, Journal journal, double speed)
    : Platform(inner ? inner->screen : OwnedScreen::grid),
      inner_(inner),
      events_(std::move(journal.events)),
      colour_(journal.header.colour),
      speed_(speed > 0 ? speed : 1.0) {}

void ReplayingPlatform::Consume(const JournalEvent& e) {
    // Until this runs, Next keeps returning the same event, so one that is interrupted by a
    // take-over stays unserved and line_ still names the last one served.
    line_ = e.line;
    ++next_;
}

double ReplayingPlatform::RealElapsed() {
    const float now = inner_->TimeOfDay();
    // Adds up small steps instead of subtracting a start time, so the total keeps growing over
    // midnight.
    realElapsed_ += Forward(lastRealTime_, now);
    lastRealTime_ = now;
    return realElapsed_;
}

bool ReplayingPlatform::OperatorKey() {
    // The key is taken from the real keyboard and dropped: it serves only as the signal to take
    // over and does not reach the program.
    if (!inner_ || live_ || !inner_->ReadKey()) return false;
    TakeOver("the operator took over", false);
    return true;
}

bool ReplayingPlatform::Pace(float time) {
    if (!inner_) return true;
    if (!paceStarted_) {
        paceStarted_ = true;
        lastEventTime_ = time;
        lastRealTime_ = inner_->TimeOfDay();
        return !OperatorKey();
    }
    // Both clocks are totals since the first event, so one late event does not delay those after
    // it. At speed 4, an event 60 recorded seconds in is due after 15 real ones.
    journalElapsed_ += Forward(lastEventTime_, time);
    lastEventTime_ = time;
    return WaitUntil(journalElapsed_ / speed_) && !OperatorKey();
}

bool ReplayingPlatform::WaitUntil(double realElapsed) {
    for (;;) {
        const double remaining = realElapsed - RealElapsed();
        if (remaining <= 0) return true;
        // The wait for a key doubles as the sleep. It is reached only with a positive remainder,
        // since a negative time means waiting for ever.
        if (inner_->WaitKey(remaining)) {
            TakeOver("the operator took over", false);
            return false;
        }
    }
}

void ReplayingPlatform::TakeOver(const std::string& why, bool left) {
    if (live_) return;
    // Headless, this throws and does not return. Callers rely on that when they go on to use
    // inner_ without a test.
    if (!inner_) throw ReplayStopped{why, left};
    live_ = true;
    // Lets the clock run on from the last reading served: with 36000 served and 50000 on the real
    // clock the offset is -14000, and the next reading starts from 36000.
    offset_ = static_cast<double>(lastTime_) - static_cast<double>(inner_->TimeOfDay());
    if (onTakeOver) onTakeOver(why);
}

namespace {

std::string Ends(size_t line) { return "the journal ends after line " + std::to_string(line); }
std::string Leaves(size_t line) { return "the run leaves the journal at line " + std::to_string(line); }

}  // namespace

// A pending key is served only on the call with its number, of the same sort (read or wait) and at
// the same point of the cycle. A key whose number has passed means the run has left the journal.
// Each branch that does not return has taken over, and falls through to the real keyboard.
std::optional<platform::Key> ReplayingPlatform::Keyboard(bool wait, double seconds) {
    ++calls_;
    if (!live_) {
        const JournalEvent* e = Next();
        if (!e) {
            TakeOver(Ends(line_), false);
        } else if (e->kind == JournalEvent::Kind::Key && e->call == calls_) {
            if (e->wait != wait || (where && where() != e->point)) {
                TakeOver(Leaves(e->line), true);
            } else if (Pace(e->time)) {
                Consume(*e);
                ++served_;
                return e->key;
            }
        } else if ((e->kind == JournalEvent::Kind::Key && e->call < calls_) || (wait && seconds < 0)) {
            // A wait for ever ended with a key when it was recorded.
            TakeOver(Leaves(e->line), true);
        } else if (!OperatorKey()) {
            // No key came on this call when it was recorded. Even a timed wait returns at once;
            // Pace makes up the time at the next event.
            return std::nullopt;
        }
    }
    if (!wait) return inner_->ReadKey();
    return inner_->WaitKey(seconds);
}

std::optional<platform::Key> ReplayingPlatform::ReadKey() { return Keyboard(false, 0); }

std::optional<platform::Key> ReplayingPlatform::WaitKey(double seconds) { return Keyboard(true, seconds); }

float ReplayingPlatform::TimeOfDay() {
    if (!live_) {
        const JournalEvent* e = Next();
        if (!e) {
            TakeOver(Ends(line_), false);
        } else if (e->kind != JournalEvent::Kind::Clock) {
            TakeOver(Leaves(e->line), true);
        } else {
            // Set before Pace, because a take-over during the wait computes offset_ from it. The
            // result of Pace is ignored: this reading is served either way.
            lastTime_ = e->time;
            Pace(e->time);
            Consume(*e);
            return lastTime_;
        }
    }
    // The offset can be nearly a day negative and fmod keeps the sign, so two days are added
    // first: 100 - 50000 + 172800 = 122900, which leaves 36500.
    const double now = std::fmod(static_cast<double>(inner_->TimeOfDay()) + offset_ + 2 * common::kSecondsPerDay,
                                 common::kSecondsPerDay);
    return static_cast<float>(now);
}

void ReplayingPlatform::Present() {
    if (!inner_) return;
    inner_->Present();
}

void ReplayingPlatform::FlushKeyboard() {
    if (live_) inner_->FlushKeyboard();
}

uint64_t ReplayingPlatform::LastKeyTaken() const { return live_ ? inner_->LastKeyTaken() : served_; }

void ReplayingPlatform::FlushKeyboardThrough(uint64_t n) {
    if (live_) inner_->FlushKeyboardThrough(n);
}

void ReplayingPlatform::WaitTicks(double ticks) {
    if (!inner_) return;
    if (live_) {
        inner_->WaitTicks(ticks);
        return;
    }
    // The time spent here counts in RealElapsed too, so the next Pace waits only for what is left.
    WaitUntil(RealElapsed() + ticks / platform::kTicksPerSecond / speed_);
}

void ReplayingPlatform::Tone(double hz, double ticks) {
    if (!inner_) return;
    inner_->Tone(hz, live_ ? ticks : ticks / speed_);
}

void ReplayingPlatform::Bell() {
    if (inner_) inner_->Bell();
}

void ReplayingPlatform::End(const std::string& how) {
    if (live_) return;
    const JournalEvent* e = Next();
    if (e && e->kind == JournalEvent::Kind::End && e->end == how) {
        Consume(*e);
    } else if (e) {
        TakeOver(Leaves(e->line), true);
    }
    // A journal cut just before its end line has still come to the run's end.
}

void ReplayingPlatform::ReplaceWith(const std::string& program, const std::vector<std::string>& arguments) {
    // If the journal does not end the same way, a headless replay throws ReplayStopped inside End
    // and never gets to ReplayFinished.
    End("evaluation");
    if (!inner_) throw ReplayFinished{"evaluation"};
    inner_->ReplaceWith(program, arguments);
    std::abort();  // the real platform does not come back
}

void ReplayingPlatform::Restart(const std::vector<std::string>& arguments) {
    End("restart");
    if (!inner_) throw ReplayFinished{"restart"};
    inner_->Restart(arguments);
    std::abort();  // the real platform does not come back
}

void ReplayingPlatform::Exit(int status) {
    // The status is part of the text compared, so a run that exits with 1 does not fit a journal
    // that ends with "exit 0".
    End("exit " + std::to_string(status));
    if (!inner_) throw ReplayFinished{"exit"};
    inner_->Exit(status);
    std::abort();  // the real platform does not come back
}

int ReplayingPlatform::RunChild(const std::vector<std::string>& argv) {
    if (!live_) {
        const JournalEvent* e = Next();
        if (!e) {
            TakeOver(Ends(line_), false);
        } else if (e->kind != JournalEvent::Kind::Child) {
            TakeOver(Leaves(e->line), true);
        } else if (Pace(e->time)) {
            // The child is not started again: its answer is the journal's.
            Consume(*e);
            return e->status;
        }
    }
    // Also reached when the operator takes over while Pace waits: the recorded answer is then not
    // used and the child is really started.
    return inner_->RunChild(argv);
}

std::string ReplayingPlatform::ShellProgram() const { return inner_ ? inner_->ShellProgram() : std::string("/bin/sh"); }

void ReplayingPlatform::FileStep() {
    if (inner_) inner_->FileStep();
}

}  // namespace simulator
