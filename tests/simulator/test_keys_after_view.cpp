// The keys a person types in quick succession at DELAY 1, on the running control room: keys
// after a question's key go to its question; keys after a view or menu key (F6, F9, F10,
// the cursor keys), which ask nothing, are the operator's next action; a key that arrives
// with the Enter closing a question is dropped. Each case is a sentence of the manual's
// chapter 4.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CycleFixture.h"

namespace {

using platform::CharKey;
using platform::ExtendedKey;
using platform::FunctionKey;
using platform::Key;
using screen::CycleEntry;
using screen::View;
namespace scan = platform::scan;

struct Typed {
    Key key;
    double after;  // seconds after the previous key
};

std::vector<Typed> Line(const std::string& text) {
    std::vector<Typed> keys;
    for (char c : text) keys.push_back({CharKey(static_cast<uint8_t>(c)), 0.2});
    return keys;
}

std::vector<Typed> operator+(std::vector<Typed> a, const std::vector<Typed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* sentence;
    std::vector<Typed> keys;
    std::function<void(const screen::Simulator&)> check;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.sentence; }

class KeysInQuickSuccession : public CycleFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(KeysInQuickSuccession, DoWhatTheManualSays) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.sentence);
    Start();
    HotPlant(sim.plant);
    sim.plant.soundOn = false;
    sim.plant.delay = 1;
    // A few shown hours at DELAY 1 first, then the keys from the middle of an hour.
    int shown = 0;
    Run(CycleEntry::DisplayPass, [&](CycleEntry next) { return next == CycleEntry::MessageStage && ++shown == 3; });
    double at = io.Now() + 0.5;
    for (const Typed& t : c.keys) io.PushKey(t.key, at += t.after);
    shown = 0;
    Run(CycleEntry::MessageStage, [&](CycleEntry next) { return next == CycleEntry::MessageStage && ++shown == 20; });
    EXPECT_EQ(io.PendingKeys(), 0u);
    c.check(sim);
}

const Case kCases[] = {
    {"the keys you type after F2 go to its question",
     std::vector<Typed>{{FunctionKey(2), 0}} + Line("35\r"),
     [](const screen::Simulator& s) { EXPECT_EQ(s.plant.rodPosition, 35); }},
    {"a key that arrives with the Enter that closes a question is dropped and never starts an action",
     std::vector<Typed>{{FunctionKey(2), 0}} + Line("35\r") + std::vector<Typed>{{FunctionKey(9), 0}},
     [](const screen::Simulator& s) {
         EXPECT_EQ(s.plant.rodPosition, 35);
         EXPECT_EQ(s.display.viewSelect, View::Gauges);
     }},
    {"F9 then F7 opens the command prompt",
     std::vector<Typed>{{FunctionKey(9), 0}, {FunctionKey(7), 0.2}} + Line("AUTO\r") +
         std::vector<Typed>{{CharKey(platform::kEsc), 6}},
     [](const screen::Simulator& s) {
         EXPECT_EQ(s.display.viewSelect, View::DamageAssessment);
         EXPECT_TRUE(s.plant.autoControl);
     }},
    {"two presses of Cursor Right move two views",
     {{ExtendedKey(scan::Right), 0}, {ExtendedKey(scan::Right), 0.4}},
     [](const screen::Simulator& s) { EXPECT_EQ(s.display.viewSelect, View::PerformanceReport); }},
    {"a cursor key after F6 acts too",
     {{FunctionKey(9), 0}, {FunctionKey(6), 1.5}, {ExtendedKey(scan::Up), 0.2}},
     [](const screen::Simulator& s) { EXPECT_EQ(s.display.viewSelect, View::RadiationDetectors); }},
    {"a key after F10 acts too",
     {{FunctionKey(10), 0}, {FunctionKey(9), 0.2}},
     [](const screen::Simulator& s) {
         EXPECT_EQ(s.desk.menuPage, 1);
         EXPECT_EQ(s.display.viewSelect, View::DamageAssessment);
     }},
};

INSTANTIATE_TEST_SUITE_P(ManualChapter4, KeysInQuickSuccession, ::testing::ValuesIn(kCases));

}  // namespace
