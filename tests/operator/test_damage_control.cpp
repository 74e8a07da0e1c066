#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/NumberText.h"
#include "operator/DamageControl.h"
#include "operator/Keys.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/CycleJump.h"
#include "screen/Simulator.h"

namespace {

using platform::CharKey;
using platform::Key;

// Keeps the screen as it was whenever it waited for a key.
struct PromptPlatform : platform::TestPlatform {
    std::vector<platform::TextScreen> frames;
    std::optional<Key> WaitKey(double seconds) override {
        frames.push_back(screen);
        return TestPlatform::WaitKey(seconds);
    }
};

struct DamageControlTest : ::testing::Test {
    PromptPlatform io;
    screen::Simulator sim{io};

    void SetUp() override {
        screen::ChooseColourScheme(sim, true);
        plant::PlantState& p = sim.plant;
        sim.display.viewSelect = screen::View::Gauges;
        sim.cycle.cyclePhase = screen::CycleSection::PlantHour;
        sim.cycle.keysArmed = true;
        p.crewPool = 100;
        p.crewPoolShown = 100;
        sim.keysEnabled = true;
    }

    // A component's damage, as the plant's hour leaves it: the field and its copy.
    void Damage(int k, float d) {
        static float plant::PlantState::*const fields[] = {
            &plant::PlantState::coreDamage,   &plant::PlantState::pcsDamage,       &plant::PlantState::exchangerDamage,
            &plant::PlantState::scsDamage,    &plant::PlantState::condenserDamage, &plant::PlantState::rcsDamage,
            &plant::PlantState::turbineDamage};
        sim.plant.*fields[k - 1] = d;
        sim.plant.componentDamage[static_cast<size_t>(k)] = d;
    }

    // The operator's keys after F8, one a second, so none is typed ahead of the screen.
    void Script(const std::vector<std::string>& entries) {
        double at = io.Now();
        for (const std::string& e : entries) {
            for (char c : e) io.PushKey(CharKey(static_cast<uint8_t>(c)), at += 1);
        }
    }

    // F8 through the key dispatcher; true when it resumed the cycle.
    bool F8() {
        try {
            op::HandleKey(sim, platform::FunctionKey(8));
        } catch (const screen::CycleJump&) {
            return true;
        }
        return false;
    }

    std::string Line(int k) const { return common::TrimRight(io.screen.Text(7 + 2 * k, 1, 49)); }
    int Colour(int k) const { return platform::AttrForeground(io.screen.AttrAt(7 + 2 * k, 4)); }
    // How many waits showed `prompt` in the command area.
    int Count(const std::string& prompt) const {
        int n = 0;
        for (const platform::TextScreen& f : io.frames) n += common::TrimRight(f.Text(23, 1, 54)) == prompt;
        return n;
    }
    // Line k, from column 2 to the window's right edge, as the last wait at the choice
    // showed it.
    std::string LineAtLastChoice(int k) const {
        for (auto f = io.frames.rbegin(); f != io.frames.rend(); ++f) {
            if (f->Text(23, 2, 14) == "Enter The Refe") return f->Text(7 + 2 * k, 2, 49);
        }
        return "";
    }
};

const std::string kChoice = " Enter The Reference # To Repair Or <CR> To Abort";

TEST_F(DamageControlTest, EachLineShowsTheWholeDamageOfTheTotalAtOpening) {
    sim.plant.totalDamage = 45;
    Damage(1, 12.7f);
    Damage(2, 4.9f);
    op::DrawDamageList(sim, "   45");
    const platform::TextScreen& s = sim.Grid();
    EXPECT_EQ(s.Text(8, 19, 16), " Damage Control ");
    EXPECT_EQ(s.AttrAt(8, 19), platform::MakeAttr(15, 1));
    EXPECT_EQ(Line(1), "   1) Core Damage:      12% of 45%");
    EXPECT_EQ(Colour(1), 15);
    EXPECT_EQ(Line(2), "   2) PCP Damage:       4% of 45%");
    EXPECT_EQ(Colour(2), 11);
    EXPECT_EQ(Line(6), "   6) RCS Damage:       0% of 45%");
    EXPECT_EQ(Line(7), "   7) Turbine Damage:   0% of 45%");
    EXPECT_EQ(s.Text(11, 1, 3), std::string(3, ' '));
}

TEST_F(DamageControlTest, ACrewOnDamagedEquipmentIsMarkedInGreenUntilTheDamageIsGone) {
    sim.plant.crewAssigned[1] = 25;
    Damage(1, 3);
    op::DrawDamageList(sim, "    3");
    const platform::TextScreen& s = sim.Grid();
    EXPECT_EQ(Line(1), "   1) Core Damage:      3% of 3% <-REPAIRS (25)");
    EXPECT_EQ(s.AttrAt(9, 33), platform::MakeAttr(2, 0));
    EXPECT_EQ(s.AttrAt(9, 47), platform::MakeAttr(2, 0));
    EXPECT_EQ(s.Foreground(), 11);

    Damage(1, 0);
    op::DrawDamageList(sim, "    3");
    EXPECT_EQ(Line(1), "   1) Core Damage:      0% of 3%");
}

TEST_F(DamageControlTest, TheForceQuestionOffersTheCrewThereAndThePool) {
    plant::PlantState& p = sim.plant;
    Damage(3, 8);
    p.crewAssigned[3] = 40;
    p.crewAssigned[1] = 40;
    p.crewPool = 20;
    p.crewPoolShown = 20;
    Script({"3", "61\r", "10\r", "\x1B"});
    EXPECT_TRUE(F8());
    const std::string question = " Enter The % Of Repair Force To Use (60)";
    EXPECT_EQ(Count(question + " \xDB"), 2);  // 61 brought it back
    EXPECT_EQ(p.crewAssigned[3], 10.0f);
    EXPECT_EQ(p.crewPool, 50.0f);
    EXPECT_EQ(p.crewPoolShown, 50.0f);
    EXPECT_EQ(p.crewAssigned[1], 40.0f);  // only the component chosen got the new force
}

TEST_F(DamageControlTest, OnlyAComponentWithFivePercentCanBeChosen) {
    Damage(1, 4.9f);
    Damage(2, 5);
    // 0, 8, a letter, a cursor key and the 4.9 % core bring the choice back; 2 is taken.
    double at = io.Now();
    for (Key k : {CharKey('0'), CharKey('8'), CharKey('x'), platform::ExtendedKey(platform::scan::Up), CharKey('1'),
                  CharKey('2'), CharKey('5'), CharKey('\r'), CharKey('\r')}) {
        io.PushKey(k, at += 1);
    }
    EXPECT_TRUE(F8());
    EXPECT_EQ(Count(kChoice), 7);
    EXPECT_EQ(sim.plant.crewAssigned[1], 0.0f);
    EXPECT_EQ(sim.plant.crewAssigned[2], 5.0f);
}

TEST_F(DamageControlTest, WrongForcesChangeNothingAndAnEmptyAnswerReleasesTheCrew) {
    plant::PlantState& p = sim.plant;
    Damage(4, 9);
    p.crewAssigned[4] = 30;
    p.crewPool = 70;
    p.crewPoolShown = 70;
    // A negative force and one above the pool ask again; Enter alone takes the crew off.
    Script({"4", "-5\r", "101\r", "\r", "\r"});
    EXPECT_TRUE(F8());
    EXPECT_EQ(Count(" Enter The % Of Repair Force To Use (100) \xDB"), 3);
    EXPECT_EQ(p.crewAssigned[4], 0.0f);
    EXPECT_EQ(p.crewPool, 100.0f);
    EXPECT_EQ(LineAtLastChoice(4), "  4) SCS Damage:       9% of 0%" + std::string(17, ' ') + "\xB3");

    // Q and Esc count as 0 as well.
    for (const char* none : {"Q\r", "\x1B"}) {
        p.crewAssigned[4] = 30;
        p.crewPool = 70;
        p.crewPoolShown = 70;
        Script({"4", none, "\r"});
        EXPECT_TRUE(F8());
        EXPECT_EQ(p.crewAssigned[4], 0.0f) << none;
        EXPECT_EQ(p.crewPool, 100.0f) << none;
    }
}

TEST_F(DamageControlTest, AShownPoolLargerThanTheRealOneIsRefusedForThreeSeconds) {
    plant::PlantState& p = sim.plant;
    Damage(5, 6);
    p.crewPool = 20;
    p.crewPoolShown = 50;
    Script({"5", "40\r"});
    const double before = io.Now();
    io.PushKey(CharKey('2'), before + 5 + 3.5);  // after the notice's three seconds
    io.PushKey(CharKey('0'), before + 9);
    io.PushKey(CharKey('\r'), before + 10);
    io.PushKey(CharKey('\r'), before + 11);
    EXPECT_TRUE(F8());
    EXPECT_EQ(Count("     Not Enough Manpower Available"), 1);
    EXPECT_EQ(p.crewAssigned[5], 20.0f);
    EXPECT_EQ(p.crewPool, 0.0f);
}

TEST_F(DamageControlTest, AFractionalForceMovesOnlyItsWholePartFromThePool) {
    plant::PlantState& p = sim.plant;
    Damage(7, 7);
    Script({"7", "2.5\r", "\x1B"});
    EXPECT_TRUE(F8());
    EXPECT_EQ(p.crewAssigned[7], 2.5f);
    EXPECT_EQ(p.crewPool, 98.0f);
    EXPECT_EQ(LineAtLastChoice(7), "  7) Turbine Damage:   7% of 0% <-REPAIRS (2.5) \xB3");

    // Taking it off gives back the whole part only: the pool is 100 again.
    Script({"7", "0\r", "\x1B"});
    EXPECT_TRUE(F8());
    EXPECT_EQ(p.crewAssigned[7], 0.0f);
    EXPECT_EQ(p.crewPool, 100.0f);
}

TEST_F(DamageControlTest, AShorterMarkerLeavesNothingOfTheLongerOneAndTheFrameStands) {
    plant::PlantState& p = sim.plant;
    sim.plant.totalDamage = 12;
    Damage(3, 12);
    Script({"3", "100\r", "3", "5\r", "\x1B"});
    EXPECT_TRUE(F8());
    EXPECT_EQ(LineAtLastChoice(3), "  3) Exchanger Damage: 12% of 12% <-REPAIRS (5) \xB3");
    EXPECT_EQ(p.crewPool, 95.0f);
}

// A whole component with a crew of 100 makes the longest line, past the window's edge; with
// the crew taken off and when the screen closes, the schematic's cells it covered hold what
// they held before.
TEST_F(DamageControlTest, TheLongestMarkerGivesTheSchematicItsCellsBack) {
    plant::PlantState& p = sim.plant;
    p.totalDamage = 100;
    Damage(5, 100);
    io.screen.Put(17, 51, 'S', platform::MakeAttr(4, 1));
    io.screen.Put(17, 52, 'T', platform::MakeAttr(4, 1));
    Script({"5", "100\r", "5", "0\r", "\x1B"});
    EXPECT_TRUE(F8());
    EXPECT_EQ(p.crewAssigned[5], 0.0f);
    bool marked = false;
    for (const platform::TextScreen& f : io.frames) {
        const bool full = f.Text(17, 2, 51).find("<-REPAIRS (100)") != std::string::npos;
        marked |= full;
        // The long line covers the edge and two schematic cells; a shorter one does not.
        if (!full) {
            EXPECT_EQ(f.At(17, 50).ch, 179);
            EXPECT_EQ(f.Text(17, 51, 2), "ST");
            EXPECT_EQ(f.AttrAt(17, 51), platform::MakeAttr(4, 1));
        }
    }
    EXPECT_TRUE(marked);
    EXPECT_EQ(io.screen.Text(17, 51, 2), "ST");
    EXPECT_EQ(io.screen.AttrAt(17, 51), platform::MakeAttr(4, 1));
}

TEST_F(DamageControlTest, EnterAtTheChoiceGivesTheViewBackToTheCycle) {
    plant::PlantState& p = sim.plant;
    sim.cycle.cyclePhase = screen::CycleSection::GaugeView;
    Damage(1, 6);
    p.crewAssigned[1] = 100;
    p.crewPool = 0;
    p.crewPoolShown = 0;
    Script({"\r"});
    screen::CycleEntry resumed{};
    try {
        op::HandleKey(sim, platform::FunctionKey(8));
    } catch (const screen::CycleJump& j) {
        resumed = j.to;
    }
    EXPECT_EQ(resumed, screen::CycleEntry::ViewPass);
    EXPECT_FALSE(sim.cycle.keysArmed);
    EXPECT_TRUE(sim.display.viewChanged);
    EXPECT_EQ(sim.Grid().Text(9, 6, 7), "CORE TP");  // the empty gauges again
    EXPECT_EQ(sim.Grid().Text(23, 1, 54), std::string(54, ' '));
    EXPECT_EQ(p.crewAssigned[1], 100.0f);
}

}  // namespace
