/*
 * Translates criterion kinds and endings to and from the words used in files, by searching two
 * constant tables that the public functions hand to a pair of shared templates.
 */
#include "grading/Criteria.h"

#include <array>
#include <utility>

namespace grading {
namespace {

// The row count is written out and must match: a larger one would add a row with an empty name,
// which NamedIn would find for an empty text.
constexpr std::array<std::pair<CriterionKind, std::string_view>, 4> kKindNames = {{
    {CriterionKind::Limit, "limit"},
    {CriterionKind::Task, "task"},
    {CriterionKind::Never, "never"},
    {CriterionKind::Reach, "reach"},
}};

constexpr std::array<std::pair<Ending, std::string_view>, 5> kEndingNames = {{
    {Ending::Meltdown, "meltdown"},
    {Ending::Evacuation, "evacuation"},
    {Ending::TurbineTrip, "turbine-trip"},
    {Ending::LethalDose, "lethal-dose"},
    {Ending::ForcedOutage, "forced-outage"},
}};

template <typename E, size_t N>
std::string_view NameIn(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [e, name] : names) {
        if (e == value) return name;
    }
    return "";
}

// The match is exact, capitals included; an unknown name gives nullopt, so the caller can tell it
// from a real value.
template <typename E, size_t N>
std::optional<E> NamedIn(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name) {
    for (const auto& [e, known] : names) {
        if (known == name) return e;
    }
    return std::nullopt;
}

}  // namespace

std::string_view CriterionKindName(CriterionKind kind) { return NameIn(kKindNames, kind); }
std::optional<CriterionKind> CriterionKindNamed(std::string_view name) { return NamedIn(kKindNames, name); }
std::optional<Ending> EndingNamed(std::string_view name) { return NamedIn(kEndingNames, name); }

}  // namespace grading
