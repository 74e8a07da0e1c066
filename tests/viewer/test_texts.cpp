// The help text and the manual that ship with the simulator: every line fits the screen,
// every page (a help topic, a screen of the manual) fits one screen, and both name every
// command word.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "viewer/DocumentLines.h"

namespace {

std::string ReadText(const std::string& name) {
    std::ifstream in(std::string(TALVERN_DOCS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

// True when `word` opens a line of the text, alone or as the other name of the command
// above it ("  or  DOCS"), followed by a blank or the line end.
bool HeadsALine(const std::string& text, const std::string& word) {
    for (const std::string& line : Split(text, '\n')) {
        for (const std::string& opening : {std::string(), std::string("  or  ")}) {
            std::string start = opening + word;
            if (line.compare(0, start.size(), start) == 0 &&
                (line.size() == start.size() || line[start.size()] == ' ')) {
                return true;
            }
        }
    }
    return false;
}

class ShippedText : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedText, EveryLineFitsEightyColumnsInPlainCharacters) {
    std::string text = ReadText(GetParam());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    int number = 0;
    for (std::string line : Split(text, '\n')) {
        ++number;
        if (!line.empty() && line.front() == '\f') line.erase(0, 1);
        EXPECT_LE(line.size(), static_cast<size_t>(viewer::kTextColumns)) << GetParam() << " line " << number;
        for (char c : line) {
            auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 32 && byte != 127) << GetParam() << " line " << number << " has byte " << int(byte);
        }
        EXPECT_TRUE(line.empty() || line.back() != ' ') << GetParam() << " line " << number << " ends in a blank";
    }
}

TEST_P(ShippedText, EveryPageFitsOneScreen) {
    std::string text = ReadText(GetParam());
    std::vector<std::string> pages = Split(text, '\f');
    EXPECT_GT(pages.size(), 10u);
    for (size_t t = 0; t < pages.size(); ++t) {
        std::string page = pages[t];
        if (!page.empty() && page.back() == '\n') page.pop_back();
        EXPECT_LE(Split(page, '\n').size(), static_cast<size_t>(viewer::kPageRows)) << GetParam() << " page " << t + 1;
    }
    // Laid out by the viewer, each page is exactly one screen: Page Down goes page by page.
    viewer::Document doc = viewer::LayOutText(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(doc.lines.size(), pages.size() * viewer::kPageRows) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Texts, ShippedText, ::testing::Values("TALVERN.HLP", "TALVERN.DOC"));

TEST(HelpText, NamesEveryCommandWord) {
    const char* words[] = {
        "ACCIDENT",     "ALARM TEST",    "AUTO",           "AUTO SHUTDOWN",   "AUTO OFF",
        "COLOR",        "DAMAGE",        "DAMAGE CONTROL", "DELAY",           "DEMAND",
        "DEMO",         "DOCUMENTATION", "DOCS",           "EMERGENCY POWER", "EVACUATE",
        "EXIT",         "FUEL",          "HELP",           "INSPECTION",      "MANUAL",
        "MONO",         "PPRV",          "PRCP",           "OUTPUT",          "PRETEST",
        "QUIT",         "RATE",          "REFUEL",         "REPAIRS",         "RESTART",
        "RUN UNTIL",    "SCRAM",         "SHELL",          "SHIELD",          "SOUND",
        "SPEED",        "SPRV",          "SRCP",           "TARGET",          "TOWER PUMP",
        "TURBINE TRIP", "VALUE",         "VALVE 1",        "VALVE 2",         "VIEW",
        "SNAPSHOT",     "BACKTRACK",     "FREEZE",         "--failures",      "--seed",
        "--log",        "--help",        "--resume",       "--scenario",      "--save-snapshot",
    };
    std::string help = ReadText("TALVERN.HLP");
    std::string manual = ReadText("TALVERN.DOC");
    for (const char* word : words) {
        EXPECT_TRUE(HeadsALine(help, word)) << word;
        EXPECT_NE(manual.find(word), std::string::npos) << word;
    }
}

}  // namespace
