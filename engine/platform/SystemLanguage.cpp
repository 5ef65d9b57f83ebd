// Locale name to device language.
#include "engine/platform/SystemLanguage.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace Engine {

namespace {

// Finds the device language from an override or, without one, from the locale variables of the
// environment, which FromLocale turns into an enum value. The mutex guards gOverride, the only
// changeable state here.
std::mutex gMutex;
std::optional<SystemLanguage> gOverride;

// Changes ASCII letters only, so the result does not depend on the C locale; other bytes pass
// through as they are.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage l) {
    switch (l) {
        case SystemLanguage::Unknown: return "Unknown";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Ukrainian: return "Ukrainian";
        case SystemLanguage::German: return "German";
        case SystemLanguage::French: return "French";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Polish: return "Polish";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
    }
    // Reached only by a value outside the enumerators handled above, such as a cast integer.
    return "Unknown";
}

// Works on the lower-cased part before the codeset or modifier: "pt_BR.UTF-8" becomes "pt_br",
// then language "pt" and rest "br", which gives Portuguese.
SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant-TW" is accepted too.
    std::string s = Lower(locale.substr(0, locale.find_first_of(".@")));
    // Compared after the cut, so "C.UTF-8" counts as no language too.
    if (s.empty() || s == "c" || s == "posix") return SystemLanguage::Unknown;
    auto sep = s.find_first_of("_-");
    std::string lang = s.substr(0, sep);
    // The separate case is needed because npos + 1 wraps to 0, which would copy the whole text
    // into rest.
    std::string rest = sep == std::string::npos ? std::string() : s.substr(sep + 1);

    if (lang == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        // The script is matched as a prefix, since "zh-Hant-TW" leaves "hant-tw" here; a territory
        // must be the entire rest.
        if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        if (rest.starts_with("hans") || rest == "cn" || rest == "sg") return SystemLanguage::ChineseSimplified;
        // Another territory does not tell which script is used, so the general value is returned.
        return SystemLanguage::Chinese;
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static const Entry table[] = {
        {"en", SystemLanguage::English},    {"ru", SystemLanguage::Russian},   {"uk", SystemLanguage::Ukrainian},
        {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},    {"es", SystemLanguage::Spanish},
        {"pt", SystemLanguage::Portuguese}, {"it", SystemLanguage::Italian},   {"pl", SystemLanguage::Polish},
        {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    };
    for (const auto& e : table)
        if (lang == e.code) return e.language;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage::Current() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // An override wins over the environment, even when it is Unknown.
        if (gOverride) return *gOverride;
    }
    // The first variable that is not empty decides, even if it maps to Unknown: with LC_ALL=C and
    // LANG=de_DE the result is Unknown, not German.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return FromLocale(v);
    }
    return SystemLanguage::Unknown;
}

void DeviceLanguage::SetOverride(std::optional<SystemLanguage> language) {
    std::lock_guard<std::mutex> lock(gMutex);
    // nullopt clears the override, and Current reads the environment again.
    gOverride = language;
}

}  // namespace Engine
