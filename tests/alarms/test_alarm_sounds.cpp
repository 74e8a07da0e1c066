/*
 * Checks each alarm sound by playing it on the test platform and comparing the tones and bells
 * recorded there with an expected list of pitches and lengths. The table pairs a sound function
 * with that list and a bell count, so a sound made of bells alone has an empty list. Two further
 * tests pin the siren's turning points and the silent pause.
 */
#include <gtest/gtest.h>

#include <vector>

#include "alarms/AlarmSounds.h"
#include "alarms/AlarmsFixture.h"

namespace {

using alarms_test::AlarmsFixture;

struct Tone {
    double hz;
    double ticks;
};

// Repeats the whole pattern, not each pitch: ten times {144, 444, 744} gives 144, 444, 744, 144
// and so on, 30 tones.
std::vector<Tone> Repeat(int times, std::initializer_list<double> hz, double ticks) {
    std::vector<Tone> out;
    for (int i = 0; i < times; ++i) {
        for (double h : hz) out.push_back({h, ticks});
    }
    return out;
}

std::vector<Tone> SirenTones() {
    std::vector<Tone> out;
    for (double hz : {800, 768, 736, 704, 672, 640, 608, 576, 544, 512, 480, 448, 416, 384, 352, 320}) {
        out.push_back({hz, 0.2});
    }
    // The last step has i = 38, so the climb ends at 800 + 18 * 38 = 1484; with the 16 falling
    // tones that makes 55.
    for (int i = 0; i < 39; ++i) out.push_back({800.0 + 18.0 * i, 0.4});
    return out;
}

struct SoundCase {
    const char* name;
    void (*play)(screen::Simulator&);
    std::vector<Tone> tones;
    int bells;
};

class AlarmSound : public AlarmsFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(AlarmSound, PlaysItsTonesInOrder) {
    const SoundCase& c = GetParam();
    c.play(sim);
    // A length mismatch must end the test here, because the loop indexes both lists.
    ASSERT_EQ(io.tones.size(), c.tones.size());
    for (size_t i = 0; i < c.tones.size(); ++i) {
        EXPECT_DOUBLE_EQ(io.tones[i].hz, c.tones[i].hz) << "tone " << i;
        EXPECT_DOUBLE_EQ(io.tones[i].ticks, c.tones[i].ticks) << "tone " << i;
    }
    EXPECT_EQ(io.bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, AlarmSound,
    ::testing::Values(SoundCase{"Click", alarms::ClickTone, {{1300, 1}}, 0},
                      SoundCase{"Rising", alarms::RisingAlarm, Repeat(10, {144, 444, 744}, 0.3), 0},
                      SoundCase{"Falling", alarms::FallingAlarm, Repeat(10, {2999, 2399, 1799, 1199}, 0.3), 0},
                      SoundCase{"Siren", alarms::Siren, SirenTones(), 0},
                      SoundCase{"TripleBeep", alarms::TripleBeep, {}, 3}),
    alarms_test::ByName());

TEST_F(AlarmsFixture, SirenSweepsDownTo320ThenUpTo1484) {
    alarms::Siren(sim);
    ASSERT_EQ(io.tones.size(), 55u);
    EXPECT_EQ(io.tones[15].hz, 320);
    EXPECT_EQ(io.tones[16].hz, 800);
    EXPECT_EQ(io.tones.back().hz, 1484);
}

TEST_F(AlarmsFixture, AlarmPauseIsAShortSilentWait) {
    const double before = io.Now();
    alarms::AlarmPause(sim);
    EXPECT_TRUE(io.tones.empty());
    EXPECT_EQ(io.bells, 0);
    EXPECT_NEAR(io.Now() - before, 0.030, 0.005);
}

}  // namespace
