// Command-line option look-up.
#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

using Engine::CommandLine;

// Stores a sample command line, then runs a table of names through GetValue and Has, and ends with
// an empty list. The store is process-wide, so what is set here outlives the test.
TEST(CommandLine, ValuesAndFlags) {
    const char* argv[] = {"halvorn", "-clientType", "2", "--headless", "--data-dir", "/tmp/p", "-last"};
    CommandLine::Set(7, argv);
    EXPECT_EQ(CommandLine::Args().size(), 7u);
    EXPECT_EQ(CommandLine::Args()[0], "halvorn");

    struct Case {
        const char* name;
        std::optional<std::string> value;
        bool has;
    };
    // "--headless" yields "--data-dir" since values aren't told apart from options; "halvorn" sits
    // at index 0, which look-ups skip; "-clienttype" misses because case matters.
    const Case cases[] = {
        {"-clientType", "2", true},     {"--headless", "--data-dir", true}, {"--data-dir", "/tmp/p", true},
        {"-last", std::nullopt, true},  {"-missing", std::nullopt, false},  {"halvorn", std::nullopt, false},
        {"-clienttype", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLine::GetValue(c.name), c.value) << c.name;
        EXPECT_EQ(CommandLine::Has(c.name), c.has) << c.name;
    }
    CommandLine::Set(std::vector<std::string>{});
    EXPECT_FALSE(CommandLine::Has("--headless"));
}
