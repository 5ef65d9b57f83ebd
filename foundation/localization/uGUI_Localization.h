// The language tables and the look-up of the chosen language. A service component of the start-up set, kept
// across scenes; the graphics settings choose the language and reload the table on every read or save.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class TextAsset;
enum class SystemLanguage;
}  // namespace Engine

namespace Halvorn::Core {

class uGUI_Localization : public Engine::Component {
public:
    // One text asset per language, named "Lang_" and the language code ("Lang_EN"); content.
    std::vector<std::shared_ptr<Engine::TextAsset>> Languages;
    HALVORN_REFLECT(uGUI_Localization, Languages)

    // The code of the table in use ("EN" at program start).
    static std::string curretLanguage;
    static std::unordered_map<std::string, std::string> LanguageKey;
    // Set by the first table that loads.
    static bool Loaded;
    // Raised after each table that loads, so localized widgets show the new texts.
    static Engine::Event<> onLangLoaded;
    // The first live one; a second service set's copy does not take over.
    static uGUI_Localization* Instance;

    // Rebuilds the look-up from the live graphics setting's language option.
    void Initialize();
    // Reloads the table on the Instance; the option is read from the settings, not from the argument.
    static void ChangeLanguage(int option);

    // The language code of a language option (0 CN, 1 EN, 2 RU, 3 UA); empty for any other option.
    static std::string LanguageCode(int option);
    // The option a device language stands for when the player chose none: Chinese 0, Russian 2, Ukrainian 3,
    // every other language 1.
    static int DeviceLanguageOption(Engine::SystemLanguage language);
    // The table name an asset name stands for: the name after its last '/'.
    static std::string_view TableName(std::string_view assetName);

    void Awake() override;
    void OnDestroy() override;

    // Back to the state at program start (tests).
    static void ResetStatics();
};

}  // namespace Halvorn::Core
