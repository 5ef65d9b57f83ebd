// Web page opening: only http and https, recorded instead of started while tests run.
#include "engine/platform/Url.h"

#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using Engine::Url;

// Sends a table of addresses through Url::Open in recording mode, then compares the return values,
// the recorded list and the warning count. The record is emptied before the table and again at the
// end, so no address carries over.
TEST(Url, OpensOnlyWebAddresses) {
    ::setenv("HALVORN_TEST", "1", 1);  // as ctest sets it: record, never start a browser
    Url::ClearOpened();
    const std::pair<std::string, bool> table[] = {
        {"https://forum.example.org/t/123?x=1#top", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/", true},
        {"https://example.org/a;b", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https:", false},
        {"http://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--help", false},
        {"--version", false},
        {" https://example.org", false},
    };
    std::vector<std::string> expected;
    TestSupport::LogCapture log;
    for (const auto& [url, ok] : table) {
        EXPECT_EQ(Url::Open(url), ok) << url;
        if (ok) expected.push_back(url);
    }
    EXPECT_EQ(Url::Opened(), expected);
    // Eleven rows expect false and each refusal logs one warning, so a new refused row raises this
    // number.
    EXPECT_EQ(log.CountType(Engine::LogType::Warning), 11);
    Url::ClearOpened();
    EXPECT_TRUE(Url::Opened().empty());
}
