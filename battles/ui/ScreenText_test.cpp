// Money and "{n}" texts of the battle screen.
#include "battles/ui/ScreenText.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Halvorn::Core;

TEST(ScreenTextTest, MoneyReadsAsEnUsCurrency) {
    struct Case {
        double amount;
        const char* shown;
        const char* why;
    };
    // The rows cover both sides of the first separator, the sign after rounding, and the int
    // limits, which a double holds exactly.
    const Case cases[] = {
        {150000, "$150,000.00", "the coin offer's amount"},
        {0, "$0.00", "nothing"},
        {-500, "-$500.00", "a debt carries a leading minus"},
        {999, "$999.00", "no separator below a thousand"},
        {1000, "$1,000.00", "the first separator"},
        {1234567.5, "$1,234,567.50", "two separators and the cents"},
        {15000.25, "$15,000.25", "an animation step between two balances"},
        {-0.001, "$0.00", "what rounds to no cents has no sign"},
        {static_cast<double>(INT_MIN), "-$2,147,483,648.00", "the lowest balance the store holds"},
        {static_cast<double>(INT_MAX), "$2,147,483,647.00", "the highest"},
    };
    // CurrencyText returns a std::string, so the comparison is by content, not by pointer; the
    // reason is printed only when a row fails.
    for (const Case& c : cases) EXPECT_EQ(CurrencyText(c.amount), c.shown) << c.why;
}

TEST(ScreenTextTest, PatternsTakeTheirArgumentsByIndex) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* shown;
    };
    // The rows cover arguments used out of order, one used twice, an index past the end, and
    // braces without a number, which must come through unchanged.
    const Case cases[] = {
        {"Back in battle in {0} s", {"4"}, "Back in battle in 4 s"},
        {"{2}: {0}/{1}", {"12", "10", "Too many rounds"}, "Too many rounds: 12/10"},
        {"{0}{0}", {"a"}, "aa"},
        {"{1} stays", {"a"}, "{1} stays"},
        {"{x} and {} and {", {"a"}, "{x} and {} and {"},
        {"no argument", {}, "no argument"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.shown) << c.pattern;
}

// These values are exact in binary, and a whole number is expected without a decimal point or
// trailing zeros.
TEST(ScreenTextTest, NumbersTakeTheirShortestForm) {
    EXPECT_EQ(NumberText(4.0f), "4");
    EXPECT_EQ(NumberText(2.5f), "2.5");
    EXPECT_EQ(NumberText(-0.5f), "-0.5");
    // The final zero belongs to the number and must survive; "780" is also shorter than its
    // exponent form, so plain digits are expected.
    EXPECT_EQ(NumberText(780.0f), "780");
}

TEST(ScreenTextTest, CountsReadWithThousandsSeparators) {
    struct Case {
        long long value;
        const char* shown;
        const char* why;
    };
    // LLONG_MIN has no positive counterpart in long long, so its row fails if the magnitude is
    // ever taken by negating the signed value. The -1200 row checks that the sign stays outside
    // the grouping.
    const Case cases[] = {
        {0, "0", "nothing"},
        {999, "999", "no separator below a thousand"},
        {1000, "1,000", "the first separator"},
        {1234567, "1,234,567", "two separators"},
        {-1200, "-1,200", "a negative count keeps its minus before the digits"},
        {INT_MAX, "2,147,483,647", "the highest int"},
        {LLONG_MIN, "-9,223,372,036,854,775,808", "the lowest value has a magnitude too"},
    };
    for (const Case& c : cases) EXPECT_EQ(CountText(c.value), c.shown) << c.why;
}
