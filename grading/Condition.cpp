/*
 * Turns a condition's text into a list of comparisons, tests that list against one hour's values,
 * and writes it back as text. Parsing moves a cursor from left to right over a parameter, an
 * operator and a number, then needs "and" or the end of the text; the first word that does not fit
 * ends it with a message instead of a condition. One operator table serves both reading and
 * writing, so the two spellings agree.
 */
#include "grading/Condition.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace grading {
namespace {

// Capitals are not name characters, so "Core_temp" yields an empty name and is reported as a
// parameter expected.
constexpr bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }
constexpr bool IsOperatorChar(char c) { return c == '<' || c == '>' || c == '=' || c == '!'; }
// There is no exponent letter: in "7e2" the number ends at 7, and "e2" is then refused where "and"
// should stand.
constexpr bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; }

struct OperatorName {
    std::string_view text;
    Comparison op;
};
constexpr OperatorName kOperators[] = {
    {"<", Comparison::Less},    {"<=", Comparison::LessOrEqual},
    {">", Comparison::Greater}, {">=", Comparison::GreaterOrEqual},
    {"==", Comparison::Equal},  {"!=", Comparison::NotEqual},
};

// Quoted for a message: the word as read, shortened, in printable ASCII (it is outside text).
std::string Quoted(std::string_view word) {
    std::string shown;
    for (char c : word.substr(0, 24)) shown += (c >= 0x20 && c <= 0x7E) ? c : '?';
    if (word.size() > 24) shown += "...";
    return "\"" + shown + "\"";
}

// Reads the text word by word: a name, an operator or a number, blanks between them optional
// where the kind of character changes.
struct Words {
    std::string_view text;
    size_t at = 0;

    void SkipBlanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    }
    bool AtEnd() {
        SkipBlanks();
        return at >= text.size();
    }
    // Takes the longest run of one kind of character, so "=>" comes out as one unknown operator
    // and not as "=" and ">". The result is empty, with only blanks passed over, when the next
    // character is of another kind.
    std::string_view Take(bool (*of)(char)) {
        SkipBlanks();
        const size_t from = at;
        while (at < text.size() && of(text[at])) ++at;
        return text.substr(from, at - from);
    }
    // Runs to the next blank whatever the characters are, so that a message can show a word such
    // as "(core_temp" of which Take gets nothing.
    std::string_view Rest() {
        SkipBlanks();
        const size_t from = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
        return text.substr(from, at - from);
    }
};

}  // namespace

// One sign is enough and the text need not be valid: "rods = 5" counts, though ParseCondition then
// refuses "=" as an operator.
bool LooksLikeCondition(std::string_view text) {
    for (char c : text) {
        if (IsOperatorChar(c)) return true;
    }
    return false;
}

std::variant<Condition, std::string> ParseCondition(std::string_view text) {
    Condition condition;
    Words words{text};
    if (words.AtEnd()) return std::string("empty condition");
    // Each pass starts with the cursor before a non-blank character, checked by AtEnd, so Rest has
    // something to quote.
    for (;;) {
        const std::string_view name = words.Take(IsNameChar);
        if (name.empty()) return "parameter expected at " + Quoted(words.Rest());
        const std::optional<Parameter> parameter = ParameterNamed(name);
        if (!parameter) return "unknown parameter " + Quoted(name);

        const std::string_view opText = words.Take(IsOperatorChar);
        if (opText.empty()) return "operator expected after " + Quoted(name);
        const OperatorName* op = nullptr;
        for (const OperatorName& known : kOperators) {
            if (known.text == opText) op = &known;
        }
        if (op == nullptr) return "unknown operator " + Quoted(opText);

        const std::string_view numberText = words.Take(IsNumberChar);
        double number = 0;
        const char* end = numberText.data() + numberText.size();
        const char* from = numberText.data();
        // from_chars reads a leading minus but not a leading plus, so the plus is stepped over
        // here.
        if (!numberText.empty() && *from == '+') ++from;
        const auto [stop, error] = std::from_chars(from, end, number);
        // The whole word must be used up: "1-2" parses as 1 but stops before its end, and is
        // refused.
        if (numberText.empty() || error != std::errc() || stop != end || !std::isfinite(number)) {
            return "number expected after " + Quoted(opText);
        }
        condition.all.push_back({*parameter, op->op, number});

        if (words.AtEnd()) return condition;
        // No blank is needed after the number, so "700and rods<40" is read; "androds" is one word
        // and is refused.
        const std::string_view joint = words.Take(IsNameChar);
        if (joint != "and") return "\"and\" expected at " + Quoted(joint.empty() ? words.Rest() : joint);
        if (words.AtEnd()) return std::string("comparison expected after \"and\"");
    }
}

bool Holds(const Comparand& c, const Values& values) {
    const double v = values[static_cast<size_t>(c.parameter)];
    switch (c.op) {
        case Comparison::Less: return v < c.number;
        case Comparison::LessOrEqual: return v <= c.number;
        case Comparison::Greater: return v > c.number;
        case Comparison::GreaterOrEqual: return v >= c.number;
        // Equality is exact, with no tolerance, which suits the 0 and 1 of the on/off parameters.
        case Comparison::Equal: return v == c.number;
        case Comparison::NotEqual: return v != c.number;
    }
    return false;
}

bool Holds(const Condition& condition, const Values& values) {
    for (const Comparand& c : condition.all) {
        if (!Holds(c, values)) return false;
    }
    // An empty list does not hold; otherwise a condition without comparisons would be true in the
    // first hour it is tested against.
    return !condition.all.empty();
}

// Only the Parameter is kept from parsing, so a short name comes back in full: "rods<40" is
// written with the name of RodsPct, and with blanks around the sign.
std::string ConditionText(const Condition& condition) {
    std::string text;
    for (const Comparand& c : condition.all) {
        if (!text.empty()) text += " and ";
        text += ParameterName(c.parameter);
        for (const OperatorName& known : kOperators) {
            if (known.op == c.op) text += " " + std::string(known.text) + " ";
        }
        char number[32];
        std::snprintf(number, sizeof number, "%g", c.number);
        text += number;
    }
    return text;
}

}  // namespace grading
