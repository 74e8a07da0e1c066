#pragma once
// Number texts and report fields of both programs. Every number on a screen comes out of
// these functions, character for character: one leading blank for a value >= 0 or "-",
// seven significant digits for 32-bit reals, sixteen for 64-bit reals, no zero before the
// point, trailing zeros dropped, exponent form for values that do not fit.

#include <cstdint>
#include <string>
#include <string_view>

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

// The numeric value of a text, as the programs read typed numbers: leading blanks skipped,
// an optional sign, digits with at most one point and an optional exponent; anything else
// ends the number, and a text without a number gives 0.
double Val(std::string_view text);

// 1234567 -> "1,234,567".
std::string FormatThousands(int32_t value);
// FormatThousands of INT(value), for reals (the evaluation program's money and score
// totals). A whole number outside the 32-bit range still gets a "," every three digits;
// NaN and infinities, which no field holds, give "0".
std::string FormatThousandsReal(double value);

// Prints label, then "$ " and the shortened amount (K, M, B) in bright white in a field of
// 14 characters, at (row, column). amountText is replaced by the number text of the whole
// dollar amount. The caller restores the colour.
void PrintMoneyLine(platform::TextScreen& screen, int row, int column, std::string_view label,
                    std::string& amountText);
// The amount text PrintMoneyLine shows for a whole-dollar amount, before padding.
std::string MoneyText(double wholeDollars);

// Report fields: PlaceField positions the cursor at (row, column) and returns the prepared
// field of `width` characters holding INT(value) + suffix right-aligned (cut to width when
// longer); the caller prints its label; PrintFieldValue prints the value in 15 on 0 without
// its leading blanks, then two blanks and a line end, and sets the foreground to textColour.
std::string PlaceField(platform::TextScreen& screen, int row, int column, float width,
                       std::string_view valueText, std::string_view suffix);
void PrintFieldValue(platform::TextScreen& screen, std::string_view field, int textColour);

// shown followed by INT(part / (count - 1) * 100), computed exactly, as a percentage in
// brackets; "0 (0%) " on day 1 (count < 2).
std::string RatioText(int16_t count, int16_t shown, int16_t part);

}  // namespace common
