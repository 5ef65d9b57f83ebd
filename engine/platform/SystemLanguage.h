// The device's language, read from the locale, which the settings use when the player has chosen none.
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

enum class SystemLanguage {
    Unknown,
    Chinese,             // "zh" with no region or script
    ChineseSimplified,   // zh_CN, zh_SG, zh_Hans
    ChineseTraditional,  // zh_TW, zh_HK, zh_MO, zh_Hant
    English,
    Russian,
    Ukrainian,
    German,
    French,
    Spanish,
    Portuguese,
    Italian,
    Polish,
    Japanese,
    Korean,
};

const char* SystemLanguageName(SystemLanguage l);

class DeviceLanguage {
public:
    // From the first non-empty of LC_ALL, LC_MESSAGES and LANG, unless a test set a value.
    static SystemLanguage Current();
    // nullopt returns to the locale.
    static void SetOverride(std::optional<SystemLanguage> language);
    // "zh_CN.UTF-8", "ru_RU", "uk", "en-US", "C", "" ...; C, POSIX and empty give Unknown.
    static SystemLanguage FromLocale(std::string_view locale);
};

}  // namespace Engine
