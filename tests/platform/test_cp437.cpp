/*
 * Checks the mapping between code page 437 and Unicode in both directions: a sample of codes
 * against characters written out by hand, then rules for whole ranges, then the way back from
 * character to code. The way back can work for codes 1 to 255 only because they all show different
 * characters, which has a test of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Cp437.h"

namespace platform {
namespace {

TEST(Cp437, NamedCodesShowTheirGraphics) {
    // Codes below 32 show as graphics, not as control characters. Codes 0 and 255 both look blank
    // but differ: a plain space and a no-break space.
    const struct {
        int code;
        char32_t shown;
    } cases[] = {
        {0, U' '},        {1, U'\u263A'},   {7, U'\u2022'},   {26, U'\u2192'},  {27, U'\u2190'},  {31, U'\u25BC'},
        {32, U' '},       {65, U'A'},       {126, U'~'},      {127, U'\u2302'}, {130, U'\u00E9'}, {176, U'\u2591'},
        {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'},
        {191, U'\u2510'}, {192, U'\u2514'}, {196, U'\u2500'}, {200, U'\u255A'}, {201, U'\u2554'}, {205, U'\u2550'},
        {206, U'\u256C'}, {218, U'\u250C'}, {219, U'\u2588'}, {220, U'\u2584'}, {221, U'\u258C'}, {222, U'\u2590'},
        {223, U'\u2580'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {240, U'\u2261'}, {248, U'\u00B0'}, {249, U'\u2219'},
        {250, U'\u00B7'}, {251, U'\u221A'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.code)), c.shown) << "code " << c.code;
    }
}

TEST(Cp437, AsciiIsItself) {
    for (int code = 32; code < 127; ++code) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(code)), static_cast<char32_t>(code)) << "code " << code;
    }
}

// A control character on the terminal would move its cursor; a missing table entry shows as 0.
TEST(Cp437, EveryCodeShowsAPrintableCharacter) {
    for (int code = 0; code < 256; ++code) {
        char32_t shown = Cp437ToUnicode(static_cast<uint8_t>(code));
        EXPECT_GE(shown, U' ') << "code " << code;
        // DEL and the C1 control characters fill 0x7F to 0x9F. U+00A0 lies just above and must
        // pass, since code 255 shows as it.
        EXPECT_FALSE(shown >= 0x7F && shown < 0xA0) << "code " << code;
    }
}

TEST(Cp437, CodesOneTo255AreAllDifferent) {
    std::set<char32_t> seen;
    // Starts at 1 because code 0 shows as a space, like code 32, and would count as a repeat.
    for (int code = 1; code < 256; ++code) {
        EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<uint8_t>(code))).second) << "code " << code;
    }
}

TEST(Cp437, TheBoxDrawingRangeIsBoxDrawingOrBlocks) {
    for (int code = 176; code <= 223; ++code) {
        char32_t shown = Cp437ToUnicode(static_cast<uint8_t>(code));
        // Box drawing ends at U+257F and the block elements follow directly, so one range covers
        // both.
        EXPECT_TRUE(shown >= 0x2500 && shown <= 0x259F) << "code " << code;
    }
}

TEST(Cp437, TypedCharactersGoBackToTheirCodes) {
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << "code " << code;
    }
    // Two codes show as a space; a typed one must give 32 and not 0.
    EXPECT_EQ(UnicodeToCp437(U' '), 32);
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign is not in the code page
    EXPECT_EQ(UnicodeToCp437(U'\u4E2D'), std::nullopt);
}

}  // namespace
}  // namespace platform
