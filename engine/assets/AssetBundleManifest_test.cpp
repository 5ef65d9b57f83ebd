// Full dependency lists from direct ones: order, shared dependencies and cycles.
#include "engine/assets/AssetBundleManifest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
using Direct = std::vector<std::pair<std::string, std::vector<std::string>>>;
using Names = std::vector<std::string>;
}  // namespace

TEST(AssetBundleManifest, ListsDependenciesOfDependenciesFirstAndEachOnce) {
    struct Case {
        const char* what;
        Direct direct;
        std::string bundle;
        Names expected;
    };
    const std::vector<Case> cases = {
        {"chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, "a", {"c", "b"}},
        {"diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, "a", {"d", "b", "c"}},
        {"declared order kept", {{"a", {"c", "b"}}, {"b", {}}, {"c", {}}}, "a", {"c", "b"}},
        {"no dependencies", {{"a", {}}}, "a", {}},
        {"unknown bundle", {{"a", {"b"}}}, "zzz", {}},
        {"dependency outside the set kept", {{"a", {"ext"}}}, "a", {"ext"}},
    };
    // The unknown bundle and the dependency without a list of its own are ordinary input: neither
    // may produce a warning.
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        auto m = AssetBundleManifest::Build(c.direct, warnings);
        EXPECT_EQ(m->GetAllDependencies(c.bundle), c.expected) << c.what;
        EXPECT_TRUE(warnings.empty()) << c.what;
    }
}

// Each bundle's walk starts at its own name, so the one cycle closes at a different link each
// time: c -> a from a, a -> b from b and b -> c from c. That gives three different warnings, not
// one for the whole cycle.
TEST(AssetBundleManifest, ACycleIsBrokenAndReportedOnce) {
    std::vector<std::string> warnings;
    auto m = AssetBundleManifest::Build({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, warnings);
    EXPECT_EQ(m->GetAllDependencies("a"), (Names{"c", "b"}));
    // From b the walk goes to c, then a, and stops at a -> b; the innermost one, a, is listed
    // first.
    EXPECT_EQ(m->GetAllDependencies("b"), (Names{"a", "c"}));
    EXPECT_EQ(m->GetAllDependencies("c"), (Names{"b", "a"}));
    ASSERT_FALSE(warnings.empty());
    // Build takes the bundles in the given order, so the first warning comes from the walk that
    // starts at a.
    EXPECT_NE(warnings[0].find("a -> b -> c -> a"), std::string::npos) << warnings[0];
    // Each broken link is named once, however many lists it cut.
    for (std::size_t i = 0; i < warnings.size(); ++i)
        for (std::size_t j = i + 1; j < warnings.size(); ++j) EXPECT_NE(warnings[i], warnings[j]);
}
