// The field list of PlantState: it names every field once, each by its member.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <utility>

#include "plant/PlantFields.h"

namespace {

using plant::PlantState;

// The number of members of an aggregate: the largest n for which T{x1, ..., xn} compiles
// with arguments convertible to anything.
struct AnyMember {
    template <typename T>
    operator T() const;
};
template <typename T, size_t... I>
constexpr bool BracesFrom(std::index_sequence<I...>) {
    return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}
template <typename T, size_t N = 0>
constexpr size_t MemberCount() {
    if constexpr (!BracesFrom<T>(std::make_index_sequence<N + 1>{})) {
        return N;
    } else {
        return MemberCount<T, N + 1>();
    }
}

TEST(PlantFields, ListEveryMemberOfThePlantBesidesTheControlRoomsOwn) {
    // A field added to PlantState and not to plant/PlantFields.h fails here.
    EXPECT_EQ(MemberCount<PlantState>(), static_cast<size_t>(plant::PlantFieldCount()));
}

TEST(PlantFields, NameEachMemberOnceAndNoMemberTwice) {
    std::set<std::string> names;
    std::set<std::string> groups;
    std::set<std::ptrdiff_t> offsets;
    const PlantState p;
    const auto* base = reinterpret_cast<const char*>(&p);
    plant::ForEachFieldGroup([&](const auto& group) {
        EXPECT_TRUE(groups.insert(std::string(group.name)).second) << group.name;
        plant::ForEachField(group, [&](const auto& field) {
            EXPECT_TRUE(names.insert(std::string(field.name)).second) << field.name;
            const auto* member = reinterpret_cast<const char*>(&field.Of(p));
            EXPECT_TRUE(offsets.insert(member - base).second) << field.name;
        });
    });
    EXPECT_EQ(names.size(), static_cast<size_t>(plant::PlantFieldCount()));
    for (const char* own : {"cyclePhase", "fullRedraw", "returnAfterView", "lastKeyTime", "autoView", "viewSelect",
                            "profitDaysText", "runStartClock", "elapsedSeconds", "keysArmed"}) {
        EXPECT_EQ(names.count(own), 0u) << own;
    }
}

}  // namespace
