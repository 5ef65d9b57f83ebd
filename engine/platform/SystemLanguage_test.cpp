// Device language from the locale variables.
#include "engine/platform/SystemLanguage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using Engine::DeviceLanguage;
using Engine::SystemLanguage;

// Checks how locale text becomes a language, first through FromLocale alone and then through
// Current with real environment variables. The second test changes LC_ALL, LC_MESSAGES and LANG
// for the whole process, so it saves them first and puts them back as its last step. The override
// is tried after the variables and cleared before that restore.
TEST(SystemLanguage, LocaleTable) {
    const std::pair<const char*, SystemLanguage> table[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.Big5HKSCS", SystemLanguage::ChineseTraditional},
        {"zh_Hant", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"ru_RU", SystemLanguage::Russian},
        {"ru_UA.UTF-8", SystemLanguage::Russian},
        {"uk_UA", SystemLanguage::Ukrainian},
        {"en_US", SystemLanguage::English},
        {"en_GB.UTF-8@euro", SystemLanguage::English},
        {"EN_us", SystemLanguage::English},
        {"de_DE.UTF-8", SystemLanguage::German},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : table)
        EXPECT_EQ(DeviceLanguage::FromLocale(locale), expected) << '"' << locale << '"';
}

TEST(SystemLanguage, VariablesAreReadInOrderAndCanBeOverridden) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    // The text is copied into a string because a later setenv or unsetenv may invalidate the
    // pointer getenv returned. A variable that was not set stays nullopt, so the restore unsets it
    // instead of setting it to empty.
    for (auto& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;

    auto set = [](const char* all, const char* messages, const char* lang) {
        const std::pair<const char*, const char*> vars[] = {{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
        // A null removes the variable, while "" leaves it set but empty; the cases below need
        // both.
        for (const auto& [n, v] : vars) v ? ::setenv(n, v, 1) : ::unsetenv(n);
    };
    set("uk_UA.UTF-8", "ru_RU", "zh_CN");
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Ukrainian);
    set("", "ru_RU", "zh_CN");
    // LC_ALL is set but empty here, so it is passed over and LC_MESSAGES wins over LANG.
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Russian);
    set(nullptr, nullptr, "zh_TW.UTF-8");
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::ChineseTraditional);
    set(nullptr, nullptr, nullptr);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Unknown);

    // All three variables are unset at this point, so only the override can produce this result.
    DeviceLanguage::SetOverride(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::ChineseSimplified);
    DeviceLanguage::SetOverride(std::nullopt);

    for (auto& s : saved) s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
}
