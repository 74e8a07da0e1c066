// The number texts every screen of both programs prints, character for character.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "common/NumberText.h"

namespace {

using platform::MakeAttr;
using platform::TextScreen;

// Checks the conversions between numbers and their screen texts, and the routines that fit those
// texts into fields of a TextScreen. Most tests run a table of inputs and exact expected texts
// through one loop. The tests that print build a fresh screen for each case, so cells, colours and
// cursor left by one case cannot hide a fault in the next, and then compare text, attributes and
// cursor. The last test compares the standard library's two digit conversions with each other.
struct RealCase {
    float value;
    const char* text;
};

// A number that is not negative has a blank where the minus would stand. The magnitude of -32768
// does not fit int16_t, so its digits need a wider type.
TEST(NumberText, IntegersCarryASignPosition) {
    EXPECT_EQ(common::NumberText(int32_t{0}), " 0");
    EXPECT_EQ(common::NumberText(int32_t{42}), " 42");
    EXPECT_EQ(common::NumberText(int32_t{-42}), "-42");
    EXPECT_EQ(common::NumberText(int16_t{-32768}), "-32768");
    EXPECT_EQ(common::NumberText(int32_t{2147483647}), " 2147483647");
}

// Trailing zeros and the zero before the point are dropped. A whole part of seven digits still
// prints plainly, so 9999999 stays as it is while 10000000 becomes 1E+07. Negative zero and NaN
// both print as a plain 0.
TEST(NumberText, SingleRealsHaveSevenSignificantDigits) {
    const RealCase cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {0.35f, " .35"},
        {-0.35f, "-.35"},
        {1.5f, " 1.5"},
        {100.0f, " 100"},
        {21.49f, " 21.49"},
        {599.9f, " 599.9"},
        {3.14159265f, " 3.141593"},
        {2.0f / 3.0f, " .6666667"},
        {0.001f, " .001"},
        {1234567.0f, " 1234567"},
        {9999999.0f, " 9999999"},
        {-9999999.0f, "-9999999"},
        {10000000.0f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-1.0e20f, "-1E+20"},
        {1.0e-7f, " 1E-07"},
        {std::numeric_limits<float>::quiet_NaN(), " 0"},
    };
    for (const RealCase& c : cases) EXPECT_EQ(common::NumberText(c.value), c.text) << c.value;
}

// The exponent letter is D here, not the E of single reals. Above 2^53 doubles lie 2 apart, so
// 9999999999999998 is the last one before 1E16, where a seventeenth digit forces the exponent
// form.
TEST(NumberText, DoubleRealsHaveSixteenDigitsSoMoneyPrintsWhole) {
    EXPECT_EQ(common::NumberText(1234567890.0), " 1234567890");
    EXPECT_EQ(common::NumberText(-45678.0), "-45678");
    EXPECT_EQ(common::NumberText(1234567890123456.0), " 1234567890123456");
    EXPECT_EQ(common::NumberText(9999999999999998.0), " 9999999999999998");
    EXPECT_EQ(common::NumberText(1.0e16), " 1D+16");
    EXPECT_EQ(common::NumberText(0.1), " .1");
    EXPECT_EQ(common::NumberText(-2.5), "-2.5");
}

// Unsigned drops the blank in the sign position but keeps a minus, so a negative number never
// loses its sign.
TEST(NumberText, UnsignedAndTrimming) {
    EXPECT_EQ(common::Unsigned(" 12"), "12");
    EXPECT_EQ(common::Unsigned("-12"), "-12");
    EXPECT_EQ(common::TrimLeft("   a b "), "a b ");
    EXPECT_EQ(common::TrimRight(" a b   "), " a b");
    EXPECT_EQ(common::TrimLeft("   "), "");
}

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number, so "1,000" gives 1: text with thousands commas does not read back. E and D both start an
// exponent, but one without digits is ignored, as in "5E". No number at all, or one too large for
// a double, gives 0.
TEST(NumberText, ValReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"  42", 42.0},
        {"-7.5", -7.5},
        {".5", 0.5},
        {"+3", 3.0},
        {"12abc", 12.0},
        {"1,000", 1.0},
        {"1.5.5", 1.5},
        {"1E3", 1000.0},
        {"1.234568E+07", 12345680.0},
        {"2D+02", 200.0},
        {"5E", 5.0},
        {"-", 0.0},
        {"1e999", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(common::Val(c.text), c.value) << '"' << c.text << '"';
}

// There is no sign position here, unlike NumberText. The minus does not count as a digit, so -999
// gets no comma. The lowest int32_t has a magnitude one above the highest, so negating it in 32
// bits would overflow.
TEST(FormatThousands, CommaEveryThreeDigits) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {12345, "12,345"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {-1234567, "-1,234,567"},
        {999999999, "999,999,999"},
        {1000000000, "1,000,000,000"},
        {1234567890, "1,234,567,890"},
        {2147483647, "2,147,483,647"},
        {-2147483647 - 1, "-2,147,483,648"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::FormatThousands(c.value), c.text) << c.value;
}

// The cut is a floor, so negative fractions move away from zero: -0.5 gives -1. Values beyond 32
// bits keep their digits, and NaN gives 0.
TEST(FormatThousands, RealsAreCutToTheWholeNumberBelow) {
    EXPECT_EQ(common::FormatThousandsReal(1234.9), "1,234");
    EXPECT_EQ(common::FormatThousandsReal(-0.5), "-1");
    EXPECT_EQ(common::FormatThousandsReal(-1234.5), "-1,235");
    EXPECT_EQ(common::FormatThousandsReal(2147483647.5), "2,147,483,647");
    EXPECT_EQ(common::FormatThousandsReal(5.0e9), "5,000,000,000");
    EXPECT_EQ(common::FormatThousandsReal(-3.0e12), "-3,000,000,000,000");
    EXPECT_EQ(common::FormatThousandsReal(123456789012.0), "123,456,789,012");
    EXPECT_EQ(common::FormatThousandsReal(std::nan("")), "0");
}

// PrintMoneyLine at (5, 3): the label in the current colour, then "$ " and a 14-character
// amount field in bright white on the unchanged background.
TEST(PrintMoneyLine, ShortensLargeAmountsIntoAFourteenCharacterField) {
    // Amounts are cut, not rounded: 999999 shows as 999 K, and 1234567890 as 1.2345 B although its
    // next digit is 6. Negative amounts are cut toward zero, so -999.7 shows -999, unlike the
    // floor of FormatThousandsReal. The short forms start at 100000.
    const struct {
        const char* amount;
        const char* shown;
        const char* amountAfter;
    } cases[] = {
        {"999", "999", " 999"},
        {"1000", "1,000", " 1000"},
        {"1234.9", "1,234", " 1234"},
        {"-999.7", "-999", "-999"},
        {"-45678", "-45,678", "-45678"},
        {"99999", "99,999", " 99999"},
        {"100000", "100 K", " 100000"},
        {"250000", "250 K", " 250000"},
        {"999999", "999 K", " 999999"},
        {"1000000", "1 M", " 1000000"},
        {"1250000", "1.2 M", " 1250000"},
        {"-3500000", "-3.5 M", "-3500000"},
        {"12345678", "12.3 M", " 12345678"},
        {"1.234568E+07", "12.3 M", " 12345680"},
        {"1000000000", "1 B", " 1000000000"},
        {"1234567890", "1.2345 B", " 1234567890"},
        {"9999999000000000", "9999999 B", " 9999999000000000"},
        // Beyond that the count of billions would need exponent form (one character too
        // many with a sign): the amount takes the exponent form of oversized figures.
        {"-3.402823E+38", "-3.402823E+38", "-3.402823D+38"},
        {"3.402823E+38", "3.402823E+38", " 3.402823D+38"},
        {"-1.797693D+308", "-1.797693E+308", "-1.797693D+308"},
    };
    for (const auto& c : cases) {
        TextScreen screen;
        screen.SetColour(11, 1);
        std::string amount = c.amount;
        common::PrintMoneyLine(screen, 5, 3, "Cash: ", amount);
        // No expected text may exceed 14 characters, or the unsigned subtraction wraps. The
        // longest, -1.797693E+308, fills the field exactly.
        std::string field = std::string(c.shown) + std::string(14 - std::string(c.shown).size(), ' ');
        // The label takes columns 3 to 8, the dollar sign and its blank 9 and 10, and the field 11
        // to 24: 22 columns in total.
        EXPECT_EQ(screen.Text(5, 3, 22), "Cash: $ " + field) << c.amount;
        EXPECT_EQ(screen.Text(5, 25, 1), " ") << c.amount;  // nothing past the field
        EXPECT_EQ(screen.AttrAt(5, 3), MakeAttr(11, 1));
        for (int col = 9; col < 25; ++col)
            EXPECT_EQ(screen.AttrAt(5, col), MakeAttr(15, 1)) << c.amount << " col " << col;
        // The caller's string is rewritten as the NumberText of the cut amount, so "1234.9" comes
        // back as " 1234".
        EXPECT_EQ(amount, c.amountAfter);
        EXPECT_EQ(screen.row, 5);
        EXPECT_EQ(screen.column, 25);
    }
}

// The value is floored to a whole number, given its sign position and the suffix, then padded on
// the left or cut on the right. " 12345%" in width 5 becomes " 1234", losing the percent sign. A
// fractional width rounds half to even: 4.5 gives 4 and 5.5 gives 6.
TEST(PlaceField, RightAlignsAndCutsToTheWidthBeforeTrimming) {
    const struct {
        float width;
        const char* value;
        const char* suffix;
        const char* field;
        const char* printed;
    } cases[] = {
        {5, "100", "%", " 100%", "100%  "},
        {5, "12345", "%", " 1234", "1234  "},
        {5, "7.9", "%", "   7%", "7%  "},
        {5, "-2.5", "%", "  -3%", "-3%  "},
        {9, "12", "", "       12", "12  "},
        {9, "0", "", "        0", "0  "},
        {4.5f, "12345", "", " 123", "123  "},
        {5.5f, "12345", "", " 12345", "12345  "},
        {0, "12", "", "", "  "},
    };
    for (const auto& c : cases) {
        TextScreen screen;
        screen.SetColour(11, 0);
        // Leaves the cursor at the field's place, so the label printed next starts there and the
        // value follows it in column 24.
        std::string field = common::PlaceField(screen, 7, 20, c.width, c.value, c.suffix);
        EXPECT_EQ(field, c.field) << c.value;
        EXPECT_EQ(screen.row, 7);
        EXPECT_EQ(screen.column, 20);
        screen.Print("Lbl:");
        // Trims the leading blanks and adds two trailing ones, prints in bright white, then moves
        // to the next row with the foreground back at 11.
        common::PrintFieldValue(screen, field, platform::Colour::LightCyan);
        std::string printed = c.printed;
        EXPECT_EQ(screen.Text(7, 24, static_cast<int>(printed.size()) + 1), printed + " ") << c.value;
        EXPECT_EQ(screen.AttrAt(7, 20), MakeAttr(11, 0));
        EXPECT_EQ(screen.AttrAt(7, 24), MakeAttr(15, 0));
        EXPECT_EQ(screen.row, 8);
        EXPECT_EQ(screen.column, 1);
        EXPECT_EQ(screen.Foreground(), 11);
    }
}

// A composed value wider than its field: its figures go into exponent form, as few digits
// shed as will do, and only what fits in no form is cut.
TEST(FitText, FiguresTooWideForTheFieldTakeTheShortestExponentFormThatFits) {
    using common::Figure;
    using common::Literal;
    // The width covers the pieces together. In 17 columns " Points" takes 7, which leaves 10 for
    // 2.1475E+09. In the last case 32766 stays because 3E+04 is no shorter, and the closing "%)"
    // is cut off.
    const struct {
        std::vector<common::Piece> pieces;
        size_t width;
        const char* text;
    } cases[] = {
        // Fits: unchanged, whatever the figures.
        {{Figure("2,147,483,647"), Literal(" Points")}, 20, "2,147,483,647 Points"},
        {{Figure(" 12.5"), Literal(" RADS")}, 10, " 12.5 RADS"},
        // One figure shortened until the whole fits; the sign position is kept.
        {{Figure("2,147,483,647"), Literal(" Points")}, 17, "2.1475E+09 Points"},
        {{Figure("-3.402823E+38"), Literal(" RADS")}, 17, "-3.40282E+38 RADS"},
        {{Figure(" 3.402823E+38")}, 8, " 3.4E+38"},
        {{Figure("-2,147,483,648")}, 14, "-2,147,483,648"},
        // Only the figures that get shorter change; the others keep their text.
        {{Figure("2,147,483,647"), Literal(" Points  ("), Figure("1,234"), Literal(")")},
         27,
         "2.14748E+09 Points  (1,234)"},
        {{Figure("2,147,483,647"), Literal(" Points  ("), Figure("2,147,483,647"), Literal(")")},
         27,
         "2.15E+09 Points  (2.15E+09)"},
        // Rounding may carry into the exponent.
        {{Figure("9,999,999,999")}, 5, "1E+10"},
        // Nothing fits: the shortest form, cut at the field's end.
        {{Figure("32766"), Literal(" ("), Figure("3276600"), Literal("%)")}, 12, "32766 (3E+06"},
    };
    for (const auto& c : cases) {
        std::string text = common::FitText(c.pieces, c.width);
        EXPECT_EQ(text, c.text) << common::Joined(c.pieces) << " in " << c.width;
        EXPECT_LE(text.size(), c.width);
    }
}

// The field printer with an end column: the value is blanked up to it and never passes it.
TEST(PrintFieldValue, AFieldEndingAtAColumnIsBlankedToItAndCutThere) {
    const struct {
        const char* before;
        const char* after;
        const char* shown;  // columns 10 to 20
    } cases[] = {
        {"1,234,567", "500", "500        "},
        {"500", "1,234,567", "1,234,567  "},
        {"5", "123456789012345", "12345678901"},
    };
    for (const auto& c : cases) {
        TextScreen screen;
        // A marker just past the end column: a value or blanking that ran over would erase it.
        screen.Put(1, 21, '|', 0x07);
        for (const char* value : {c.before, c.after}) {
            // Printing a value ends on the next row, so the cursor has to be put back before the
            // second value overwrites the first.
            screen.Locate(1, 10);
            common::PrintFieldValue(screen, value, platform::Colour::LightCyan, 20);
        }
        // Twelve columns are read, the eleven of the field and the marker.
        EXPECT_EQ(screen.Text(1, 10, 12), std::string(c.shown) + "|") << c.after;
        EXPECT_EQ(screen.AttrAt(1, 20), MakeAttr(15, 0));
        EXPECT_EQ(screen.row, 2);
        EXPECT_EQ(screen.column, 1);
    }
}

// The percentage is part of count - 1, cut to a whole number: 999 of 1000 gives 99. With count at
// 1 or below there are no whole days, and a fixed zero text replaces the figures. The 29 of 100
// case matters because 0.29 * 100 in doubles falls just below 29.
TEST(RatioText, DaysWithTheirPercentageOfTheWholeDaysSimulated) {
    const struct {
        int16_t count, shown, part;
        const char* text;
    } cases[] = {
        {1, 5, 5, "0 (0%) "},           {0, 0, 0, "0 (0%) "},  {-3, 1, 1, "0 (0%) "},      {11, 5, 5, " 5 (50%)"},
        {2, 1, 1, " 1 (100%)"},         {4, 1, 1, " 1 (33%)"}, {101, 53, 53, " 53 (53%)"}, {101, 29, 29, " 29 (29%)"},
        {1001, 999, 999, " 999 (99%)"}, {11, 0, 0, " 0 (0%)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::RatioText(c.count, c.shown, c.part), c.text) << c.count << " " << c.part;
}

}  // namespace

// The number texts take their digits from std::to_chars with a precision, which the library
// promises to convert as printf's "%.*e" does; a run's screens and logs depend on those
// digits being the same, so the promise is checked here over random reals of every size.
TEST(NumberText, DigitsAreThoseOfPrintf) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 bits(20261221);
    // ASSERT_EQ returns from the lambda alone, so the loops go on to the next value. std::to_chars
    // writes no terminating zero, hence the string built up to r.ptr.
    auto check = [](double value, int precision) {
        char ours[64];
        const std::to_chars_result r =
            std::to_chars(ours, ours + sizeof ours, value, std::chars_format::scientific, precision);
        char theirs[64];
        std::snprintf(theirs, sizeof theirs, "%.*e", precision, value);
        ASSERT_EQ(std::string(ours, r.ptr), std::string(theirs)) << "precision " << precision;
    };
    for (int i = 0; i < 100000; ++i) {
        const uint32_t b = static_cast<uint32_t>(bits()) & 0x7FFFFFFFu;  // every positive float
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Precision counts the digits after the point, so 6 gives the seven digits of single reals
        // and 15 the sixteen of doubles. Infinities and NaN are skipped.
        if (std::isfinite(f)) check(f, 6);
        const uint64_t d = bits() & 0x7FFFFFFFFFFFFFFFull;
        double v;
        std::memcpy(&v, &d, sizeof v);
        if (std::isfinite(v)) check(v, 15);
    }
    // Picked for rounding and range: 9.9999995 and 99999.995 sit at a carry through all seven
    // digits, 1234567.5 lies exactly halfway between two seven-digit values, and
    // 3.4028234663852886e38 is the largest float.
    for (double v : {0.5, 0.05, 9.9999995, 99999.995, 1e-45, 3.4028234663852886e38, 2.5e-7, 1234567.5}) {
        check(v, 6);
        check(v, 15);
    }
}
