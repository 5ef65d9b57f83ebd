// Parsing of language tables: separators, blanks in keys, repeated keys and line ends.
#include "foundation/localization/TextHelper.h"

#include "engine/assets/TextAsset.h"

#include <gtest/gtest.h>

using Halvorn::Core::TextHelper;

namespace {

// The name is filled in as for a real table, but parsing reads only the text.
TextHelper::Dictionary Parse(const std::string& text) {
    Engine::TextAsset asset;
    asset.name = "Lang_EN";
    asset.text = text;
    return TextHelper::TextAssetToDictionary(asset);
}

// The text in what is printed on failure, to tell which row broke.
struct ParseCase {
    const char* what;
    std::string table;
    TextHelper::Dictionary expected;
};

}  // namespace

TEST(TextHelperTest, ParsesTablesAsThePlayerSeesThem) {
    // In the repeated-key row "F ire" loses its blank and becomes "Fire", so it counts as a repeat
    // and "first" stays. A table ending in a line break yields one last empty line, which has no
    // "=" and is skipped.
    const ParseCase cases[] = {
        {"plain lines", "Start=Start\nTutorial=Training", {{"Start", "Start"}, {"Tutorial", "Training"}}},
        {"blank lines and lines without '=' are skipped", "\nA=1\n\njust a note\nB=2\n", {{"A", "1"}, {"B", "2"}}},
        {"blanks are removed from the key only", "Network Game = Play online ", {{"NetworkGame", " Play online "}}},
        {"tabs stay in the key", "Tab\tKey=x", {{"Tab\tKey", "x"}}},
        {"text after a second '=' is dropped", "Formula=a=b=c", {{"Formula", "a"}}},
        {"a line starting with '=' gives the empty key", "=orphan", {{"", "orphan"}}},
        {"an empty text", "Empty=", {{"Empty", ""}}},
        {"the first line of a key wins", "Fire=first\nF ire=second\nFire=third", {{"Fire", "first"}}},
        {"Windows line ends stay in the text", "A=1\r\nB=2\r\n", {{"A", "1\r"}, {"B", "2\r"}}},
        {"UTF-8 texts pass unchanged", "Start=Начать\nTutorial=教程", {{"Start", "Начать"}, {"Tutorial", "教程"}}},
        {"an empty table", "", {}},
    };
    // Whole maps are compared, so an unexpected extra key fails as well as a missing one.
    for (const auto& c : cases) EXPECT_EQ(Parse(c.table), c.expected) << c.what;
}
