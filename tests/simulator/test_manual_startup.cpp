// The manual's start-up procedure (chapter 4 of TALVERN.DOC, summed up in the help's
// STARTING UP topic and the README), played key by key as written from the cold start at
// DELAY 1 by trainees who act on time or hours late and trim the rods every hour or every
// few hours, on several seeds. The trainee reads the gauges on the screen at every hour the
// control room shows and types at a person's pace, so the keys land wherever in the shown
// hour they happen to; the plant must come to the demand and stay there with no trip, no
// meltdown and no outage. Then what the manual says of AUTO: on a cold plant, and taking
// over a plant at power, with and without the hand-over it describes.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "CycleFixture.h"
#include "common/NumberText.h"

namespace {

using platform::CharKey;
using platform::FunctionKey;
using screen::CycleEntry;

// Steps 5 and 6 of the start-up set the rods for a band of CORE TP.
struct RodBand {
    float coreFrom;
    int rods;
};
constexpr RodBand kRodBands[] = {{400, 17}, {550, 12}};

// The manual's trimming table: the move for what CORE TP did since the last look against
// where % OUT stands beside % DMD (+1 one step out, -1 one step in).
int TrimMove(float core, float lastLook, float out, float demand) {
    const int trend = core > lastLook ? 1 : core < lastLook ? -1 : 0;
    if (core > 696) return trend >= 0 ? -1 : 0;
    const int side = out > demand ? 1 : out < demand ? -1 : 0;
    static constexpr int kMove[3][3] = {
        // % OUT below, at, above % DMD
        {+1, +1, 0},  // CORE TP fell
        {+1, 0, -1},  // stayed the same
        {0, -1, -1},  // rose
    };
    return kMove[trend + 1][side + 1];
}

struct Trainee {
    int lateHours;   // hours between a gauge reaching a number and the trainee acting on it
    int checkHours;  // hours between two looks at the rods once the plant is up
    uint64_t seed;   // the run's random numbers: the equipment and the demand
};

// What came of a start-up, counted in shown hours from the last start-up step.
struct Outcome {
    bool stepsDone = false;
    bool tripped = false;  // a turbine trip, an automatic shutdown or a meltdown
    bool outage = false;
    int hoursUp = 0;
    int heldFrom = -1;      // the first hour of a day within 5 % of the demand
    int worstAfterHeld = 0; // the largest distance from the demand after that day
};

struct ManualStartUp : CycleFixture {
    // Keys at a person's pace from `at`: a function key, then the line for its question.
    double Type(double at, int functionKey, const std::string& line) {
        if (startingUp) played.push_back("F" + std::to_string(functionKey) + " " + line.substr(0, line.find('\r')));
        io.PushKey(FunctionKey(functionKey), at);
        for (char c : line) io.PushKey(CharKey(static_cast<uint8_t>(c)), at += 0.2);
        return at + 0.6;
    }
    // F7, the command and Enter, then Esc once the answer has stood and the prompt is back.
    double Command(double at, const std::string& command) {
        at = Type(at, 7, command + "\r") + 5.5;
        io.PushKey(CharKey(platform::kEsc), at);
        return at + 0.6;
    }
    double SetRods(double at, int rods) { return Type(at, 2, std::to_string(rods) + "\r"); }

    // A gauge's value as the panel shows it (the cell's first eight columns, unit dropped).
    float Gauge(int row, int column) {
        std::string text = common::TrimLeft(common::TrimRight(io.screen.Text(row, column, 8)));
        while (!text.empty() && (text.back() == '%' || static_cast<uint8_t>(text.back()) == 248)) text.pop_back();
        return std::stof(text);
    }
    float CoreTp() { return Gauge(8, 6); }
    float CondenserTp() { return Gauge(8, 24); }
    float RodOut() { return Gauge(12, 6); }
    float PercentOut() { return Gauge(20, 6); }
    float PercentDmd() { return Gauge(20, 15); }

    // The keys of the start-up's steps as played, each "F<n> <what was typed>".
    std::vector<std::string> played;
    bool startingUp = true;

    // The trainee's reaction after a look, 0.3 to 0.9 s, different from look to look.
    uint64_t reaction = 0;
    double React() {
        reaction = reaction * 6364136223846793005u + 1442695040888963407u;
        return 0.3 + static_cast<double>(reaction >> 40) / static_cast<double>(1u << 24) * 0.6;
    }

    // Plays the start-up and the trimming until `hoursUp` shown hours after the last step,
    // or until a trip or an outage.
    Outcome Play(const Trainee& trainee, int hoursUp) {
        sim.rng.FixSequence(trainee.seed);
        reaction = trainee.seed;
        Start();
        plant::PlantState& p = sim.plant;
        p.soundOn = false;

        // 1. DELAY 1. 2. The pumps: F3 79, F4 89. 3. The rods: F2 35.
        double at = Command(io.Now() + 0.5, "DELAY 1");
        at = Type(at, 3, "79\r");
        at = Type(at, 4, "89\r");
        SetRods(at, 35);

        Outcome result;
        int hour = 0;
        int pumpDueFrom = -1;  // the hour CDSR TP passed 96 (step 4)
        bool pumpOn = false;
        int bandFrom[std::size(kRodBands)] = {-1, -1};  // the hour CORE TP reached each band
        size_t bandsDone = 0;
        float lastLook = 0;
        int rods = 35;
        int inBand = 0;
        Run(CycleEntry::DisplayPass, [&](CycleEntry entry) {
            // The trainee looks once per shown hour, after its message stage and with no keys
            // of theirs still waiting.
            if (entry != CycleEntry::CheckIdle || io.PendingKeys() > 0) return false;
            result.tripped |= p.turbineTrip || p.autoShutdown || p.meltdownCode != plant::MeltdownCode::None;
            result.outage |= p.daysDownMaintenance + p.daysDownRefuel > 0;
            if (result.tripped || result.outage) return true;
            EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
            const double now = io.Now() + React();
            const float core = CoreTp();
            const float out = PercentOut();
            const float demand = PercentDmd();
            EXPECT_EQ(RodOut(), rods) << "a key of the trainee's was lost";
            ++hour;
            // Step 4, then steps 5 and 6, each acted on `lateHours` after its gauge got there.
            if (!pumpOn) {
                if (pumpDueFrom < 0 && CondenserTp() > 96) pumpDueFrom = hour;
                if (pumpDueFrom >= 0 && hour - pumpDueFrom >= trainee.lateHours) {
                    Command(now, "TOWER PUMP ON");
                    pumpOn = true;
                    return false;
                }
            }
            for (size_t i = 0; i < std::size(kRodBands); ++i) {
                if (bandFrom[i] < 0 && core >= kRodBands[i].coreFrom) bandFrom[i] = hour;
            }
            if (bandsDone < std::size(kRodBands)) {
                if (bandFrom[bandsDone] >= 0 && hour - bandFrom[bandsDone] >= trainee.lateHours) {
                    // The rods for CORE TP as it stands now, whatever band was missed.
                    size_t band = bandsDone;
                    while (band + 1 < std::size(kRodBands) && core >= kRodBands[band + 1].coreFrom) ++band;
                    SetRods(now, rods = kRodBands[band].rods);
                    bandsDone = band + 1;
                    lastLook = core;
                }
                return false;
            }
            if (!pumpOn) return false;
            // Step 7: the table every few hours, every hour while hot or high.
            result.stepsDone = true;
            startingUp = false;
            ++result.hoursUp;
            if (result.hoursUp % trainee.checkHours == 0 || core > 700 || out > 105) {
                const int move = TrimMove(core, lastLook, out, demand);
                lastLook = core;
                if (move != 0) SetRods(now, rods += move);
            }
            const int off = static_cast<int>(std::fabs(out - demand));
            if (result.heldFrom >= 0) result.worstAfterHeld = std::max(result.worstAfterHeld, off);
            inBand = off <= 5 ? inBand + 1 : 0;
            if (inBand == 24 && result.heldFrom < 0) result.heldFrom = result.hoursUp - 24;
            return result.hoursUp >= hoursUp;
        });
        return result;
    }
};

std::string Describe(const Trainee& t) {
    return "late " + std::to_string(t.lateHours) + " h, looking every " + std::to_string(t.checkHours) + " h, seed " +
           std::to_string(t.seed);
}

class ManualTrainees : public ManualStartUp, public ::testing::WithParamInterface<std::tuple<int, int, uint64_t>> {};

TEST_P(ManualTrainees, TheProcedureBringsTheColdPlantToTheDemandAndHoldsIt) {
    const Trainee trainee{std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())};
    SCOPED_TRACE(Describe(trainee));
    const Outcome o = Play(trainee, 24 * 10);
    // Ten days after the last step the plant is still up; it came to the demand, held it a
    // day, and stayed within 5 % of it from then on.
    EXPECT_TRUE(o.stepsDone);
    EXPECT_FALSE(o.tripped);
    EXPECT_FALSE(o.outage);
    EXPECT_EQ(o.hoursUp, 24 * 10);
    EXPECT_GE(o.heldFrom, 0);
    EXPECT_LE(o.heldFrom, 24 * 6);
    EXPECT_LE(o.worstAfterHeld, 5);
    EXPECT_GE(sim.plant.rodPosition, 9);
    EXPECT_LE(sim.plant.rodPosition, 15);
}

// On time, one, three and six hours late; looking every hour, every third and every fifth.
INSTANTIATE_TEST_SUITE_P(Trainees, ManualTrainees,
                         ::testing::Combine(::testing::Values(0, 1, 3, 6), ::testing::Values(1, 3, 5),
                                            ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u)));

// The manual's warning holds: a trainee ten hours late on each step trips the turbine.
class TooLateTrainee : public ManualStartUp, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(TooLateTrainee, TripsTheTurbine) {
    const Outcome o = Play({10, 1, GetParam()}, 24 * 10);
    EXPECT_TRUE(o.tripped);
    EXPECT_TRUE(sim.plant.turbineTrip);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TooLateTrainee, ::testing::Values(1u, 4u));

// The README's step 1, the help's STARTING UP topic and the manual's chapter 4 give the keys
// the trainees above play, in the same order.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The function keys between `from` and `to` in `text`, each with what is typed after it.
std::vector<std::string> KeysBetween(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    const size_t end = text.find(to, start);
    EXPECT_NE(start, std::string::npos) << from;
    EXPECT_NE(end, std::string::npos) << to;
    if (start == std::string::npos || end == std::string::npos) return {};
    std::string part = text.substr(start, end - start);
    for (char& c : part) c = c == '\n' ? ' ' : c;
    static const std::regex key(R"(F([0-9]+),? (?:type )?([A-Z]+(?: [A-Z]+)*(?: [0-9]+)?|[0-9]+)\b)");
    std::vector<std::string> keys;
    for (auto m = std::sregex_iterator(part.begin(), part.end(), key); m != std::sregex_iterator(); ++m) {
        keys.push_back("F" + (*m)[1].str() + " " + (*m)[2].str());
    }
    return keys;
}

TEST_F(ManualStartUp, TheReadmeTheHelpAndTheManualGiveTheKeysTheTraineesPlay) {
    Play({0, 1, 1}, 1);
    ASSERT_EQ(played.size(), 7u);
    const std::string docs = TALVERN_DOCS_DIR;
    EXPECT_EQ(KeysBetween(ReadText(docs + "/TALVERN.DOC"), "A manual start-up, step by step", "Late for step 5"), played);
    EXPECT_EQ(KeysBetween(ReadText(docs + "/TALVERN.HLP"), "Topic 18 of 20", " 7. Every few hours"), played);
    EXPECT_EQ(KeysBetween(ReadText(docs + "/../README.md"), "1. Start the plant", "2. F9"), played);
}

// AUTO on a plant brought up by hand, as the manual describes it: in its first hour the
// controller sets the rods in one jump (17 on a fresh core) and then steps them; with the
// manual's hand-over (F2 with one less than your own rods as soon as ROD OUT shows the jump)
// the jump never reaches the core and the plant stays at the demand.
class AutoAtPower : public ManualStartUp, public ::testing::WithParamInterface<uint64_t> {
  protected:
    struct Watch {
        int ownRods = 0;         // ROD OUT when the trainee gave AUTO
        int firstAutoRods = -1;  // ROD OUT at the first shown hour the controller moved them
        float peakCore = 0;
        float peakOut = 0;
        float lowestOut = 200;
        int auxPumpHours = 0;  // shown hours with "ATTENTION! - Auxillary Pump Activated"
    };
    Watch HandOver(bool byTheManual) {
        Play({0, 1, GetParam()}, 24 * 3);
        plant::PlantState& p = sim.plant;
        // The trainee's last keys are taken before the hand-over.
        Run(CycleEntry::CheckIdle, [&](CycleEntry entry) { return entry == CycleEntry::CheckIdle && io.PendingKeys() == 0; });
        EXPECT_FALSE(p.autoControl);
        const int own = static_cast<int>(RodOut());
        Command(io.Now() + 0.5, "AUTO");
        Watch watch;
        watch.ownRods = own;
        int hours = 0;
        Run(CycleEntry::CheckIdle, [&](CycleEntry entry) {
            if (entry != CycleEntry::CheckIdle) return false;
            ++hours;
            if (watch.firstAutoRods >= 0) {
                watch.peakCore = std::max(watch.peakCore, CoreTp());
                watch.peakOut = std::max(watch.peakOut, PercentOut());
                watch.lowestOut = std::min(watch.lowestOut, PercentOut());
                watch.auxPumpHours += io.screen.Text(23, 1, 80).find("Auxillary Pump Activated") != std::string::npos;
            }
            if (io.PendingKeys() > 0) return false;
            if (watch.firstAutoRods < 0 && RodOut() != own) {
                watch.firstAutoRods = static_cast<int>(RodOut());
                if (byTheManual) SetRods(io.Now() + React(), own - 1);
            }
            return hours > 48;
        });
        EXPECT_TRUE(p.autoControl);
        EXPECT_FALSE(p.turbineTrip);
        return watch;
    }
};

TEST_P(AutoAtPower, AloneJumpsTheRodsAndTheCoreOvershoots) {
    const Watch w = HandOver(false);
    EXPECT_EQ(w.firstAutoRods, 17);
    EXPECT_GE(w.peakCore, 705);
    EXPECT_GE(w.peakOut, 102);
    EXPECT_GE(w.auxPumpHours, 3);
}

TEST_P(AutoAtPower, TheManualsHandOverKeepsTheJumpFromTheCore) {
    const Watch w = HandOver(true);
    EXPECT_EQ(w.firstAutoRods, 17);
    EXPECT_LE(w.peakCore, 710);
    EXPECT_LE(w.peakOut, 103);
    EXPECT_GE(w.lowestOut, 97);
    EXPECT_LE(w.auxPumpHours, 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoAtPower, ::testing::Values(1u, 3u, 4u, 5u, 6u));

// What the manual says of AUTO on a cold plant: no pretest; the controller sets the pumps,
// switches on the tower pump and brings the rods up itself. DEMO runs the pretest first.
// The pretest shows its steps while it waits out its seconds.
struct PretestWatch : platform::TestPlatform {
    bool pretest = false;
    void WaitTicks(double ticks) override {
        pretest |= screen.Text(23, 1, 80).find("TESTING CORE SYSTEMS") != std::string::npos;
        TestPlatform::WaitTicks(ticks);
    }
};

TEST_F(CycleFixture, AutoOnAColdPlantStartsItWithoutThePretestAndDemoWithIt) {
    for (const char* command : {"AUTO", "DEMO"}) {
        SCOPED_TRACE(command);
        PretestWatch keyboard;
        screen::Simulator room(keyboard);
        simulator::StartSimulator(room);
        room.plant.soundOn = false;
        keyboard.PushKey(FunctionKey(7), 0.5);
        double at = 0.5;
        for (char c : std::string(command) + "\r") keyboard.PushKey(CharKey(static_cast<uint8_t>(c)), at += 0.2);
        keyboard.PushKey(CharKey(platform::kEsc), at + 6);
        int shown = 0;
        std::vector<int> rods;      // each new rod setting in turn
        std::vector<float> coreAt;  // the core temperature the controller set it on
        simulator::RunCycle(room, CycleEntry::DisplayPass, [&](CycleEntry next) {
            if (next == CycleEntry::MessageStage) {
                ++shown;
                if (room.plant.rodPosition > 0 && (rods.empty() || rods.back() != room.plant.rodPosition)) {
                    rods.push_back(room.plant.rodPosition);
                    coreAt.push_back(room.plant.coreTemp);
                }
            }
            return shown < 120;
        });
        // 35, then 25 from 550 degrees, 17 from 650 degrees or 92 %, then a step an hour.
        ASSERT_GE(rods.size(), 4u);
        EXPECT_EQ(rods[0], 35);
        EXPECT_EQ(rods[1], 25);
        EXPECT_GE(coreAt[1], 550);
        EXPECT_EQ(rods[2], 17);
        for (size_t i = 3; i < rods.size(); ++i) EXPECT_LE(std::abs(rods[i] - rods[i - 1]), 1) << "setting " << i;
        EXPECT_TRUE(room.plant.towerPumpOn);
        EXPECT_TRUE(room.plant.autoControl);
        EXPECT_EQ(keyboard.pretest, std::string(command) == "DEMO");
        EXPECT_EQ(room.plant.pcpRate, 79);
        EXPECT_EQ(room.plant.scpRate, 89);
        EXPECT_GT(room.plant.rodPosition, 0);
        EXPECT_GT(room.plant.coreTemp, 101);
    }
}

}  // namespace
