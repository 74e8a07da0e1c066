// The terminal backend's colour, character and reset decisions that need no terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/terminal/TerminalColours.h"
#include "platform/terminal/TerminalKeys.h"
#include "platform/terminal/TerminalRestore.h"

namespace platform::terminal {
namespace {

const ColourDepth kColourDepths[] = {ColourDepth::Eight, ColourDepth::Sixteen, ColourDepth::Palette256};

// Colours and pairs both have to suffice, and the lower of the two decides. With 16 colours, 64
// pairs give only Eight (8 foregrounds on 8 backgrounds), while 256 pairs are enough for the 16 *
// 8 = 128 combinations of Sixteen. 88 colours fall short of 256 and are used as Sixteen.
TEST(TerminalColours, DepthFollowsWhatTheTerminalReports) {
    const struct {
        bool has;
        int colours, pairs;
        ColourDepth depth;
    } cases[] = {
        {false, 256, 65536, ColourDepth::None}, {true, 0, 0, ColourDepth::None},
        {true, 8, 64, ColourDepth::Eight},      {true, 16, 64, ColourDepth::Eight},
        {true, 256, 64, ColourDepth::Eight},    {true, 16, 256, ColourDepth::Sixteen},
        {true, 88, 7744, ColourDepth::Sixteen}, {true, 256, 65536, ColourDepth::Palette256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseColourDepth(c.has, c.colours, c.pairs), c.depth) << c.has << " " << c.colours << " " << c.pairs;
    }
}

TEST(TerminalColours, SixteenColoursUseTheAnsiNumbersInDosOrder) {
    // DOS: black blue green cyan red magenta brown grey, then the bright eight.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // The table amounts to swapping bit 0 and bit 2, blue and red, and keeping the bright bit: DOS
    // 6 (110) becomes 3 (011), and DOS 9 becomes 12.
    for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(TerminalColour(dos, ColourDepth::Sixteen), ansi[dos]) << dos;
}

// With eight colours the number alone can't tell 14 from 6, as both give 3; bold carries the
// difference. The deeper modes have separate numbers for the bright half, so bold must stay off
// there.
TEST(TerminalColours, EightColoursShowTheBrightHalfAsBoldDarkColours) {
    for (int dos = 0; dos < 8; ++dos) {
        EXPECT_EQ(TerminalColour(dos + 8, ColourDepth::Eight), TerminalColour(dos, ColourDepth::Eight));
        EXPECT_FALSE(BrightAsBold(dos, ColourDepth::Eight));
        EXPECT_TRUE(BrightAsBold(dos + 8, ColourDepth::Eight));
        EXPECT_FALSE(BrightAsBold(dos + 8, ColourDepth::Sixteen));
        EXPECT_FALSE(BrightAsBold(dos + 8, ColourDepth::Palette256));
    }
    EXPECT_EQ(TerminalColour(6, ColourDepth::Eight), 3);  // brown on the ANSI yellow/brown
}

// The tolerance of 10 per channel follows from the palette's fixed steps: a CGA level of 170 lies
// 5 from the step 175, and 85 lies 10 from the step 95.
TEST(TerminalColours, The256ColourPaletteGivesTheCgaColoursClosely) {
    std::set<int> used;
    for (int dos = 0; dos < 16; ++dos) {
        int index = TerminalColour(dos, ColourDepth::Palette256);
        EXPECT_GE(index, 16) << dos;  // never the user's own 16 colours
        EXPECT_LT(index, 256) << dos;
        Rgb want = CgaColour(dos), got = Xterm256Colour(index);
        EXPECT_LE(std::abs(want.r - got.r), 10) << dos;
        EXPECT_LE(std::abs(want.g - got.g), 10) << dos;
        EXPECT_LE(std::abs(want.b - got.b), 10) << dos;
        used.insert(index);
    }
    // Closeness alone would let two DOS colours share an index; sixteen different ones keep them
    // apart.
    EXPECT_EQ(used.size(), 16u);
    Rgb brown = Xterm256Colour(TerminalColour(6, ColourDepth::Palette256));
    EXPECT_GT(brown.r, brown.g);  // brown, not dark yellow
    EXPECT_GT(brown.g, brown.b);
}

TEST(TerminalColours, EveryColourCombinationHasItsOwnPair) {
    for (ColourDepth depth : kColourDepths) {
        // Bright foregrounds fold onto the dark ones at this depth, which leaves eight to number.
        int foregrounds = depth == ColourDepth::Eight ? 8 : 16;
        std::set<int> pairs;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < foregrounds; ++fg) {
                int pair = PairNumber(fg, bg, depth);
                EXPECT_GE(pair, 0);
                EXPECT_LT(pair, PairCount(depth));
                pairs.insert(pair);
            }
        }
        // Together with the range checks above, this shows that the numbers fill 0 to PairCount -
        // 1 without a gap.
        EXPECT_EQ(pairs.size(), static_cast<size_t>(PairCount(depth)));
        // Counting foregrounds from zero would give grey on black the number 7, so the numbering
        // has to make room for it at 0.
        EXPECT_EQ(PairNumber(7, 0, depth), 0);  // the terminal's default pair
    }
    EXPECT_EQ(PairNumber(15, 1, ColourDepth::Eight), PairNumber(7, 1, ColourDepth::Eight));
}

// Characters above ASCII become their code page 437 numbers: 0xE9 (e acute) is 130 and 0xB0
// (degree sign) is 248. The euro sign, 0x20AC, has no place there and gives no key, as does 0.
// Return and line feed both count as Enter, 127 and 8 both as Backspace.
TEST(TerminalKeys, TypedCharactersBecomePcKeys) {
    const struct {
        uint32_t typed;
        std::optional<Key> key;
    } cases[] = {
        {'a', CharKey('a')},     {'Q', CharKey('Q')},        {' ', CharKey(' ')},      {'\r', CharKey(kEnter)},
        {'\n', CharKey(kEnter)}, {127, CharKey(kBackspace)}, {8, CharKey(kBackspace)}, {27, CharKey(kEsc)},
        {9, CharKey(9)},         {0xE9, CharKey(130)},       {0xB0, CharKey(248)},     {0, std::nullopt},
        {0x20AC, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TranslateInput(false, c.typed), c.key) << c.typed;
}

}  // namespace
}  // namespace platform::terminal

namespace {

// The reset the signal handlers write is made of terminfo strings; their "$<n>" delays are
// for tputs only and would show as text when written raw (vt100's sgr0 and cup carry them).
TEST(TerminalReset, PaddingIsTakenOutOfTerminfoStrings) {
    // A delay is a number, with an optional fraction and the flags * and /, between "$<" and ">".
    // Text that merely begins like one, with a letter inside or no closing ">", has to come
    // through unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\033[m\017$<2>", "\033[m\017"}, {"\033[24;1H$<5>", "\033[24;1H"},       {"$<1.5*/>\033[?25h", "\033[?25h"},
        {"\033[?1049l", "\033[?1049l"},   {"cost $<x> stays", "cost $<x> stays"},  // not a delay
        {"ends in $<", "ends in $<"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::terminal::WithoutPadding(c.in), c.out) << c.in;
}

}  // namespace
