#pragma once
// The one small language of a criterion's conditions: comparisons of a parameter with a
// number, joined by "and":
//
//     core_temp >= 700 and pcs_level < 40
//
// The operators are < <= > >= == !=; a number is written in decimal ("-3", "12.5"). Nothing
// else is read: no brackets, no "or", no arithmetic, no names but the parameters'. A text
// is parsed once into a Condition and only ever compared with a session's values.

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "grading/Parameters.h"

namespace grading {

enum class Comparison { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };

struct Comparand {
    Parameter parameter = Parameter::CoreTemp;
    Comparison op = Comparison::Greater;
    double number = 0;
    bool operator==(const Comparand&) const = default;
};

struct Condition {
    std::vector<Comparand> all;  // every one must hold
    bool operator==(const Condition&) const = default;
};

// One hour's values of every parameter, indexed by Parameter.
using Values = std::array<double, kParameterCount>;

// The condition of a text, or what is wrong with the text in a few words
// ("unknown parameter \"core_tmp\"", "unknown operator \"=>\"", "number expected after \">=\"").
std::variant<Condition, std::string> ParseCondition(std::string_view text);

// Whether a text is written as a condition (it has a comparison sign) rather than a name or a
// command's words.
bool LooksLikeCondition(std::string_view text);

bool Holds(const Comparand& c, const Values& values);
bool Holds(const Condition& condition, const Values& values);

// The condition as it is written back ("core_temp >= 700 and pcs_level < 40").
std::string ConditionText(const Condition& condition);

}  // namespace grading
