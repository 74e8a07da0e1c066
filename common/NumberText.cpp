/*
 * Turns numbers into the texts the screens show, reads such texts back, and prints them into
 * fields of a TextScreen. Real numbers go through RealText, which picks whole, fixed or exponent
 * form. Figures then travel between functions as text: the field and money functions and FitText
 * recover the value with Val, so Val has to accept what NumberText writes. The printing functions
 * keep no state of their own and rely on the screen's cursor and current colour, so the order of
 * Locate, colour and print calls matters.
 */
#include "common/NumberText.h"

#include <charconv>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Arithmetic.h"

namespace common {

using platform::Colour;

namespace {

// A real with `digits` significant digits. Fixed notation while the decimal exponent lies
// in [-5, digits - 1]; outside that, mantissa and a two-digit exponent after `letter`.
std::string RealText(double value, int digits, char letter) {
    if (!std::isfinite(value)) value = 0.0;  // never shown; the fields hold finite values
    if (value == 0.0) return " 0";
    std::string sign = value < 0 ? "-" : " ";
    // A whole number of at most `digits` digits is its own digits (the status summary's
    // figures every hour are such numbers).
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
    const double magnitude = std::fabs(value);
    // The bounds on digits keep the table index valid, and the size limit keeps the cast to
    // int64_t in range. With 7 digits 9999999 takes this path, while 10000000 goes on and becomes
    // " 1E+07".
    if (digits >= 1 && digits <= 16 && magnitude < kPowersOfTen[digits] && magnitude == std::trunc(magnitude))
        return sign + std::to_string(static_cast<int64_t>(magnitude));
    // The digits printf's "%.*e" gives (to_chars with a precision converts as printf does,
    // correctly rounded, without printf's cost): d.ddddddde[+-]XX.
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, digits - 1);
    const char* e = std::find(buffer, written.ptr, 'e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over first. The exponent is
    // read after rounding, so a value rounded up to the next power of ten already carries the
    // higher one.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), written.ptr, exponent);
    std::string mantissa;
    mantissa.reserve(static_cast<size_t>(digits));
    for (const char* c = buffer; c < e; ++c)
        if (*c != '.') mantissa.push_back(*c);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    std::string out = sign;
    if (exponent >= digits || exponent < -5) {
        out.append(mantissa, 0, 1);
        if (mantissa.size() > 1) {
            out.push_back('.');
            out.append(mantissa, 1, std::string::npos);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "%c%c%02d", letter, exponent < 0 ? '-' : '+', std::abs(exponent) % 1000);
        out.append(exp);
        return out;
    }
    // The point comes first, with no zero before it: 0.05 has mantissa "5" and exponent -2, so one
    // zero is put between them and the text is " .05".
    if (exponent < 0) {
        out.push_back('.');
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(mantissa);
        return out;
    }
    size_t whole = static_cast<size_t>(exponent) + 1;
    // Dropping the mantissa's trailing zeros may have removed digits left of the point, so they
    // are put back: 1200000.125 with 7 digits leaves "12" and exponent 6, and five zeros make "
    // 1200000". By contrast 1234.5 is split after four digits.
    if (mantissa.size() <= whole) {
        out.append(mantissa);
        out.append(whole - mantissa.size(), '0');
        return out;
    }
    out.append(mantissa, 0, whole);
    out.push_back('.');
    out.append(mantissa, whole, std::string::npos);
    return out;
}

constexpr size_t kMoneyField = 14;

// The value of a figure's text: its thousands commas are not part of the number.
double FigureValue(std::string_view text) {
    // Val stops at the first character that cannot belong to a number, so "1,234" would read as 1
    // with its comma left in.
    std::string digits;
    for (char c : text)
        if (c != ',') digits.push_back(c);
    return Val(digits);
}

}  // namespace

std::string RightAlign(std::string_view text, size_t width) {
    if (text.size() >= width) return std::string(text.substr(0, width));
    return std::string(width - text.size(), ' ') + std::string(text);
}

std::string NumberText(int32_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

// Seven digits hide the error of a 32-bit real: 0.1f gives " .1". The letters E and D tell the two
// widths apart in exponent form, and Val reads both.
std::string NumberText(float value) { return RealText(static_cast<double>(value), 7, 'E'); }

std::string NumberText(double value) { return RealText(value, 16, 'D'); }

std::string Unsigned(std::string_view numberText) {
    if (!numberText.empty() && numberText.front() == ' ') numberText.remove_prefix(1);
    return std::string(numberText);
}

std::string TrimLeft(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
    size_t i = text.find_last_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(text.substr(0, i + 1));
}

std::optional<uint64_t> DecimalWhole(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    uint64_t value = 0;
    // The characters are known to be digits here, so an error means overflow:
    // 18446744073709551616, one past the largest 64-bit value, gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double Val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Only checked characters are copied, so strtod never sees a form it would accept but this
    // reader does not, such as "inf" or hexadecimal.
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            number.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            number.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        // The exponent letter is always passed on as "e", because strtod does not know D. A letter
        // without digits after it is ignored, so "5E" reads as 5.
        std::string exp = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp.push_back(text[j++]);
        size_t start = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') exp.push_back(text[j++]);
        if (j > start) number += exp;
    }
    double v = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as 1E999, comes back from strtod as infinity and reads
    // as 0.
    return std::isfinite(v) ? v : 0.0;
}

std::string FormatThousands(int32_t value) {
    // Aligning to 14 characters fixes the last three digits at positions 11 to 13, the three
    // before them at 8 to 10, and so on. For 1234567 the cuts give "1", "234" and "567" after the
    // blanks. Sixteen digits keep every int32_t out of exponent form.
    std::string t = RightAlign(TrimRight(NumberText(static_cast<double>(value))), 14);
    // Widened before taking the magnitude, since that of -2147483648 does not fit in 32 bits.
    int64_t magnitude = std::llabs(static_cast<long long>(value));
    std::string out;
    if (magnitude > 999999999)
        out = t.substr(0, 5) + "," + t.substr(5, 3) + "," + t.substr(8, 3) + "," + t.substr(11, 3);
    else if (magnitude > 999999)
        out = t.substr(0, 8) + "," + t.substr(8, 3) + "," + t.substr(11, 3);
    else if (magnitude > 999)
        out = t.substr(0, 11) + "," + t.substr(11, 3);
    else
        out = t;
    return TrimLeft(out);
}

std::string FormatThousandsReal(double value) {
    if (!std::isfinite(value)) return "0";
    double whole = std::floor(value);
    // The range is tested before the cast, which would be undefined outside it. Because of the
    // floor, -1234.5 shows as "-1,235".
    if (whole >= -2147483648.0 && whole <= 2147483647.0) return FormatThousands(static_cast<int32_t>(whole));
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(whole));
    std::string digits(buffer);
    std::string out = whole < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever the number of digits still to come is a multiple of three:
        // 3000000000 has ten digits, so commas fall before the digits at 1, 4 and 7.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string MoneyText(double a) {
    std::string amountText = NumberText(a);
    double magnitude = std::fabs(a);
    if (magnitude > 999999) {
        // h counts whole tenths of a million, cut and not rounded: 1999999 gives 19 and shows "
        // 1.9 M". From a thousand million on the same count is divided into billions, so
        // 2147483647 gives 21474 and " 2.1474 B".
        double h = std::trunc(a / 100000.0);
        if (std::fabs(h) > 9999) {
            const double count = h / 10000.0;
            std::string billions = NumberText(static_cast<float>(count));
            // Beyond ten million billions the count of billions itself would be in exponent
            // form ("-3.402823E+29 B", one character too many for the field) or past the
            // float range: the amount is then shown in the exponent form every oversized
            // figure takes.
            if (billions.find('E') != std::string::npos || std::fabs(count) > FLT_MAX)
                return FitText({Figure(ExponentText(a, 7))}, kMoneyField);
            return billions + " B";
        }
        return NumberText(static_cast<float>(h / 10.0)) + " M";
    }
    if (magnitude > 99999) return NumberText(std::trunc(a / 1000.0)) + " K";
    // The comma is placed by counting three characters from the end, which is right only for a
    // whole amount: " 12345" becomes " 12,345".
    if (magnitude > 999)
        return amountText.substr(0, amountText.size() - 3) + "," + amountText.substr(amountText.size() - 3);
    return amountText;
}

void PrintMoneyLine(platform::TextScreen& screen, int row, int column, std::string_view label,
                    std::string& amountText) {
    screen.Locate(row, column);
    screen.Print(label);
    screen.SetForeground(Colour::White);
    screen.Print("$ ");
    double a = std::trunc(Val(amountText));
    amountText = NumberText(a);
    std::string m = TrimLeft(MoneyText(a));
    // The padding overwrites what a longer amount left in the field. The "$ " stands before these
    // 14 characters and is not counted in them.
    if (m.size() < kMoneyField) m += std::string(kMoneyField - m.size(), ' ');
    screen.Print(m);
}

std::string PlaceField(platform::TextScreen& screen, int row, int column, float width, std::string_view valueText,
                       std::string_view suffix) {
    float v = static_cast<float>(Val(valueText));
    screen.Locate(row, column);
    // nearbyint settles halves to even in the default rounding mode, so a width of 10.5 gives 10;
    // lround then only converts. A negative width gives an empty field.
    long w = std::lround(std::nearbyint(static_cast<double>(width)));
    if (w < 0) w = 0;
    std::string text = NumberText(static_cast<float>(std::floor(v))) + std::string(suffix);
    return RightAlign(text, static_cast<size_t>(w));
}

void PrintFieldValue(platform::TextScreen& screen, std::string_view field, platform::Colour textColour) {
    screen.SetColour(Colour::White, Colour::Black);
    screen.PrintLine(TrimLeft(field) + "  ");
    screen.SetForeground(textColour);
}

void PrintInField(platform::TextScreen& screen, std::string_view text, int lastColumn) {
    std::string shown(text);
    // Both end columns belong to the field: from column 11 to 20 there is room for 10 characters.
    // resize cuts or pads as needed, and a cursor already past lastColumn prints nothing.
    shown.resize(static_cast<size_t>(std::max(0, lastColumn - screen.column + 1)), ' ');
    screen.Print(shown);
}

void PrintFieldValue(platform::TextScreen& screen, std::string_view field, platform::Colour textColour,
                     int lastColumn) {
    // Passed as a literal, so a field too long is cut at its end and never rewritten in exponent
    // form.
    PrintFittedValue(screen, {Literal(std::string(field))}, textColour, lastColumn);
}

std::vector<Piece> RatioPieces(int16_t count, int16_t shown, int16_t part) {
    // The divisor below is count - 1, which this return keeps at 1 or more. A count of 8 with
    // shown and part both 5 gives " 5 (71%)", as 5 of 7 is 71.4 percent.
    if (count < 2) return {Literal("0 (0%) ")};
    return {Figure(NumberText(shown)), Literal(" ("), Figure(Unsigned(NumberText(WholePercent(part, count - 1)))),
            Literal("%)")};
}

std::string RatioText(int16_t count, int16_t shown, int16_t part) { return Joined(RatioPieces(count, shown, part)); }

std::string Joined(const std::vector<Piece>& pieces) {
    std::string out;
    for (const Piece& p : pieces) out += p.text;
    return out;
}

std::string ExponentText(double value, int digits) {
    if (!std::isfinite(value)) value = 0.0;
    if (value == 0.0) return " 0";
    digits = std::clamp(digits, 1, 7);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, std::fabs(value));
    std::string text(buffer);
    const size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    // With one digit printf writes no point, so there are no decimals to trim. Otherwise
    // 2000000000 shrinks from "2.000000E+09" to "2E+09".
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    return (value < 0 ? "-" : " ") + mantissa + text.substr(e);
}

std::string FitText(const std::vector<Piece>& pieces, size_t width) {
    std::string out = Joined(pieces);
    // Each round starts again from the original texts, so rounding does not build up. For "
    // 2147483647" in 8 characters, 7 to 5 digits are no shorter than the figure itself, 4 and 3
    // digits are still too wide, and 2 digits give " 2.1E+09".
    for (int digits = 7; digits >= 1 && out.size() > width; --digits) {
        out.clear();
        for (const Piece& p : pieces) {
            std::string shorter;
            if (p.figure) {
                shorter = ExponentText(FigureValue(p.text), digits);
                // A figure shown without the blank of its sign position is shown so in
                // exponent form too.
                if (p.text.empty() || p.text.front() != ' ') shorter = Unsigned(shorter);
            }
            // A small figure such as " 53" would grow in exponent form, so it keeps its own text
            // while a larger one beside it is shortened.
            out += p.figure && shorter.size() < p.text.size() ? shorter : p.text;
        }
    }
    if (out.size() > width) out.resize(width);
    return out;
}

void PrintFitted(platform::TextScreen& screen, const std::vector<Piece>& pieces, int lastColumn) {
    PrintInField(screen, FitText(pieces, static_cast<size_t>(std::max(0, lastColumn - screen.column + 1))), lastColumn);
}

void PrintFittedValue(platform::TextScreen& screen, std::vector<Piece> pieces, platform::Colour textColour,
                      int lastColumn) {
    // Trimmed before fitting, so the freed column counts as room and FitText, seeing no leading
    // blank, leaves it out of the exponent form too.
    if (!pieces.empty()) pieces.front().text = TrimLeft(pieces.front().text);
    screen.SetColour(Colour::White, Colour::Black);
    PrintFitted(screen, pieces, lastColumn);
    screen.PrintLine("");
    screen.SetForeground(textColour);
}

namespace {

template <typename T>
std::string Shortest(T value) {
    char buffer[32];
    // Converted in the value's own type: 0.1f widened to double first would need many more digits
    // to read back the same. The 32 characters hold the longest double, which takes 24.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

}  // namespace common
