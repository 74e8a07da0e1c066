#pragma once
// Number texts and report fields of both programs. Every number on a screen comes out of
// these functions, character for character: one leading blank for a value >= 0 or "-",
// seven significant digits for 32-bit reals, sixteen for 64-bit reals, no zero before the
// point, trailing zeros dropped, exponent form for values that do not fit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextScreen.h"

namespace common {

std::string NumberText(int32_t value);
inline std::string NumberText(int16_t value) { return NumberText(static_cast<int32_t>(value)); }
std::string NumberText(float value);
std::string NumberText(double value);

// The number text without its leading blank (a "-" stays).
std::string Unsigned(std::string_view numberText);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// The text right-aligned in `width` characters; a longer text is cut to its first `width`.
std::string RightAlign(std::string_view text, size_t width);

// The numeric value of a text, as the programs read typed numbers: leading blanks skipped,
// an optional sign, digits with at most one point and an optional exponent; anything else
// ends the number, and a text without a number gives 0.
double Val(std::string_view text);

// A whole number written in decimal digits only (no sign, no blanks) that fits in 64 bits, as
// the programs' options take a seed or a count; anything else gives nothing.
std::optional<uint64_t> DecimalWhole(std::string_view text);

// 1234567 -> "1,234,567".
std::string FormatThousands(int32_t value);
// FormatThousands of INT(value), for reals (the evaluation program's money and score
// totals). A whole number outside the 32-bit range still gets a "," every three digits;
// NaN and infinities, which no field holds, give "0".
std::string FormatThousandsReal(double value);

// Prints label, then "$ " and the shortened amount (K, M, B) in bright white in a field of
// 14 characters, at (row, column). amountText is replaced by the number text of the whole
// dollar amount. The caller restores the colour.
void PrintMoneyLine(platform::TextScreen& screen, int row, int column, std::string_view label, std::string& amountText);
// The amount text PrintMoneyLine shows for a whole-dollar amount, before padding. An amount
// whose count of billions would need exponent form is written in the exponent form of
// FitText instead, so every amount fits the 14 characters.
std::string MoneyText(double wholeDollars);

// Report fields: PlaceField positions the cursor at (row, column) and returns the prepared
// field of `width` characters holding INT(value) + suffix right-aligned (cut to width when
// longer); the caller prints its label; PrintFieldValue prints the value in 15 on 0 without
// its leading blanks, then two blanks and a line end, and sets the foreground to textColour.
std::string PlaceField(platform::TextScreen& screen, int row, int column, float width, std::string_view valueText,
                       std::string_view suffix);
void PrintFieldValue(platform::TextScreen& screen, std::string_view field, platform::Colour textColour);

// Text placed in a field that owns every column from the cursor to lastColumn of the
// cursor's row: printed in the current colour, cut at lastColumn and blanked up to it, so a
// shorter value leaves nothing of a longer one and nothing reaches past the field. The
// cursor ends after the field.
void PrintInField(platform::TextScreen& screen, std::string_view text, int lastColumn);
// PrintFieldValue in a field that ends at lastColumn (PrintInField instead of two blanks).
void PrintFieldValue(platform::TextScreen& screen, std::string_view field, platform::Colour textColour, int lastColumn);

// shown followed by INT(part / (count - 1) * 100), computed exactly, as a percentage in
// brackets; "0 (0%) " on day 1 (count < 2).
std::string RatioText(int16_t count, int16_t shown, int16_t part);

// Figures too large for their field. A value is composed of pieces: literal text and
// figures (a number text, with or without thousands commas). When the whole is wider than
// its field, every figure that is shorter so is written in exponent form with seven
// significant digits, then six, and so on down to one, until the whole fits; only a text
// that fits in no form is cut at the field's end. Money amounts and counts of every screen
// of both programs get their oversized form here and nowhere else.
struct Piece {
    std::string text;
    bool figure = false;
};
inline Piece Literal(std::string text) { return {std::move(text), false}; }
inline Piece Figure(std::string text) { return {std::move(text), true}; }
std::string FitText(const std::vector<Piece>& pieces, size_t width);
// The exponent form of value with `digits` significant digits (1..7) and the sign position
// of a number text: 2147483647 with 3 digits is " 2.15E+09".
std::string ExponentText(double value, int digits);
// The pieces fitted to the columns from the cursor to lastColumn and placed there with
// PrintInField.
void PrintFitted(platform::TextScreen& screen, const std::vector<Piece>& pieces, int lastColumn);
// The same as a report value (PrintFieldValue): a leading blank of the first piece is not
// shown, so it takes no room.
void PrintFittedValue(platform::TextScreen& screen, std::vector<Piece> pieces, platform::Colour textColour,
                      int lastColumn);
// The pieces of RatioText, whose figures FitText may shorten.
std::vector<Piece> RatioPieces(int16_t count, int16_t shown, int16_t part);
std::string Joined(const std::vector<Piece>& pieces);

// The shortest decimal that reads back as the same value, for the files and summary lines
// the programs write (not for the screen, whose number texts are those above).
std::string ShortestText(float value);
std::string ShortestText(double value);

}  // namespace common
