// Choosing and loading the language table.
#include "foundation/localization/uGUI_Localization.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"
#include "foundation/localization/TextHelper.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/state/StateLayers.h"

namespace Halvorn::Core {

std::string uGUI_Localization::curretLanguage = "EN";
std::unordered_map<std::string, std::string> uGUI_Localization::LanguageKey;
bool uGUI_Localization::Loaded = false;
Engine::Event<> uGUI_Localization::onLangLoaded;
uGUI_Localization* uGUI_Localization::Instance = nullptr;

void uGUI_Localization::Awake() {
    // Awake, not Start: the settings window reads the language in the service set's first frame.
    if (!Instance || !Instance->IsAlive()) Instance = this;
}

void uGUI_Localization::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string uGUI_Localization::LanguageCode(int option) {
    switch (option) {
        case 0: return "CN";
        case 1: return "EN";
        case 2: return "RU";
        case 3: return "UA";
        default: return {};
    }
}

int uGUI_Localization::DeviceLanguageOption(Engine::SystemLanguage language) {
    using L = Engine::SystemLanguage;
    switch (language) {
        case L::Chinese:
        case L::ChineseSimplified:
        case L::ChineseTraditional: return 0;
        case L::Russian: return 2;
        case L::Ukrainian: return 3;
        default: return 1;
    }
}

// A table is named after its file; one packed into a bundle from the data folder keeps its folder in front
// ("Localization/Lang_EN"), which names the same table.
std::string_view uGUI_Localization::TableName(std::string_view assetName) {
    const auto slash = assetName.rfind('/');
    return slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
}

void uGUI_Localization::Initialize() {
    LanguageKey = {};
    if (std::string code = LanguageCode(uGUI_QualitySetting::graphic.langOption); !code.empty())
        curretLanguage = std::move(code);

    const std::string wanted = "Lang_" + curretLanguage;
    for (const auto& table : Languages) {
        if (!table || TableName(table->name) != wanted) continue;
        LanguageKey = TextHelper::TextAssetToDictionary(*table);
        Loaded = true;
        onLangLoaded.Invoke();
        return;
    }
    // Every text now shows its key, which is still readable; the widgets keep what they show.
    Engine::Debug::LogError("Localization: the language table \"" + wanted + "\" is not among the " +
                            std::to_string(Languages.size()) + " tables of '" + entity()->name + "'");
}

void uGUI_Localization::ChangeLanguage(int) {
    if (Instance && Instance->IsAlive()) Instance->Initialize();
    else Engine::Debug::LogWarning("Localization: no language tables are loaded yet; the texts show their keys");
}

void uGUI_Localization::ResetStatics() {
    curretLanguage = "EN";
    LanguageKey = {};
    Loaded = false;
    onLangLoaded.Clear();
    Instance = nullptr;
}

namespace {
const Engine::GameStateRegistrar kuGUI_LocalizationState{"uGUI_Localization", {kFoundationStateLayer, 0},
                                                         &uGUI_Localization::ResetStatics};
}

}  // namespace Halvorn::Core
