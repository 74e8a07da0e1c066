/*
 * Checks the small language in which exercise conditions are written, from text to verdict.
 * ParseCondition gives back either a Condition or a string naming the problem, so each test first
 * asserts which of the two it holds before it takes it out. Parsed conditions are then put to
 * Holds with a hand-made set of parameter values, or turned back to text. The refused texts are
 * compared with the exact wording of the problem, so a change of wording in the parser shows here.
 */
#include <gtest/gtest.h>

#include "grading/Condition.h"

namespace {

using grading::Comparison;
using grading::Parameter;

// Parameters not named here stay at zero. The value of q is written before that of p, so where
// both are the same, as when p is PcsLevel and q is left out, v stands and the default 0 is lost.
grading::Values With(Parameter p, double v, Parameter q = Parameter::PcsLevel, double w = 0) {
    grading::Values values{};
    values[static_cast<size_t>(q)] = w;
    values[static_cast<size_t>(p)] = v;
    return values;
}

TEST(Condition, ReadsComparisonsJoinedByAnd) {
    // The spacing is uneven on purpose: the parser needs no blanks around an operator, while
    // ConditionText below puts one on each side.
    const auto parsed = grading::ParseCondition("core_temp >= 700 and pcs_level<40.5");
    ASSERT_TRUE(std::holds_alternative<grading::Condition>(parsed)) << std::get<std::string>(parsed);
    const grading::Condition& c = std::get<grading::Condition>(parsed);
    ASSERT_EQ(c.all.size(), 2u);
    EXPECT_EQ(c.all[0], (grading::Comparand{Parameter::CoreTemp, Comparison::GreaterOrEqual, 700}));
    EXPECT_EQ(c.all[1], (grading::Comparand{Parameter::PcsLevel, Comparison::Less, 40.5}));
    EXPECT_EQ(grading::ConditionText(c), "core_temp >= 700 and pcs_level < 40.5");
    // Both comparisons must hold. The two lines after this one break one side each: 699.99 misses
    // the floor of 700, and 40.5 is not less than 40.5.
    EXPECT_TRUE(grading::Holds(c, With(Parameter::CoreTemp, 700, Parameter::PcsLevel, 40)));
    EXPECT_FALSE(grading::Holds(c, With(Parameter::CoreTemp, 699.99, Parameter::PcsLevel, 40)));
    EXPECT_FALSE(grading::Holds(c, With(Parameter::CoreTemp, 700, Parameter::PcsLevel, 40.5)));
}

TEST(Condition, EveryOperatorOnItsEdge) {
    struct Case {
        const char* text;
        double value;
        bool holds;
    };
    // Each operator is tried on the edge and beside it, so < taken for <= fails at 90. The last
    // two rows read signed numbers, and "rods" is a second name for rods_pct.
    const Case cases[] = {
        {"rods_pct < 90", 89, true},   {"rods_pct < 90", 90, false}, {"rods_pct <= 90", 90, true},
        {"rods_pct <= 90", 91, false}, {"rods_pct > 90", 90, false}, {"rods_pct > 90", 91, true},
        {"rods >= 90", 90, true},      {"rods >= 90", 89, false},    {"rods_pct == 90", 90, true},
        {"rods_pct == 90", 89, false}, {"rods_pct != 90", 89, true}, {"rods_pct != 90", 90, false},
        {"rods_pct > -1.5", -1, true}, {"rods_pct>=+2", 2, true},
    };
    for (const Case& c : cases) {
        const auto parsed = grading::ParseCondition(c.text);
        ASSERT_TRUE(std::holds_alternative<grading::Condition>(parsed)) << c.text;
        EXPECT_EQ(grading::Holds(std::get<grading::Condition>(parsed), With(Parameter::RodsPct, c.value)), c.holds)
            << c.text << " at " << c.value;
    }
}

TEST(Condition, RefusesWhatIsNotTheLanguage) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The problem quotes the word at which reading stopped. "=>" is quoted whole rather than as
    // "=", while "system" ends at the bracket because a name is cut at the first character that
    // cannot belong to it.
    const Case cases[] = {
        {"", "empty condition"},
        {"   ", "empty condition"},
        {"core_tmp > 3", "unknown parameter \"core_tmp\""},
        {"core_temp => 3", "unknown operator \"=>\""},
        {"core_temp = 3", "unknown operator \"=\""},
        {"core_temp 3", "operator expected after \"core_temp\""},
        {"core_temp >", "number expected after \">\""},
        {"core_temp > x", "number expected after \">\""},
        {"core_temp > 1.2.3", "number expected after \">\""},
        {"core_temp > 3 or rods_pct < 2", "\"and\" expected at \"or\""},
        {"core_temp > 3 and", "comparison expected after \"and\""},
        {"core_temp > 3 and (rods_pct < 2)", "parameter expected at \"(rods_pct\""},
        {"system(\"rm\") > 1", "unknown parameter \"system\""},
        {"Core_Temp > 1", "parameter expected at \"Core_Temp\""},
    };
    for (const Case& c : cases) {
        const auto parsed = grading::ParseCondition(c.text);
        // An assert, because std::get on the next line throws when the text was accepted.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        EXPECT_EQ(std::get<std::string>(parsed), c.problem) << c.text;
    }
}

TEST(Condition, EveryParameterIsNamedOnceAndTheLogsColumnsByTheirHeader) {
    // Looking up each name must lead back to its own entry; were one name given to two parameters,
    // at least one of the lookups would return the wrong one.
    for (const grading::ParameterInfo& info : grading::kParameters) {
        EXPECT_EQ(grading::ParameterNamed(info.name), info.parameter) << info.name;
    }
    EXPECT_EQ(grading::ParameterNamed("radiation_mrad_per_hour"), Parameter::Radiation);
    EXPECT_EQ(grading::ParameterNamed("output_pct"), Parameter::OutputPct);
    EXPECT_EQ(grading::ParameterNamed("rods"), Parameter::RodsPct);
    // Other words give an empty result, not some default parameter.
    EXPECT_FALSE(grading::ParameterNamed("message"));
    EXPECT_FALSE(grading::ParameterNamed("pass"));
}

}  // namespace
