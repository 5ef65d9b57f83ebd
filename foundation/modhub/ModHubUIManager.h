// The mod hub panel: the installed mod folders with their install dates, a switch per folder for the next
// start, a folder's package description, and the button to the mod-hub web page.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Entity;
class RectTransform;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

class ModHubUIManager : public Engine::Component {
public:
    // Set in the scene. A row template carries the children "Toggle" (a toggle), "Toggle/Label" (a text),
    // "Date" (a text) and "View" (a button).
    struct GUI {
        Engine::Ref<Engine::Entity> modHubBtnBar;
        Engine::Ref<Engine::Entity> Template;
        Engine::Ref<Engine::Button> ModHubBtn;
        // Holds the rows; sized to fit them.
        Engine::Ref<Engine::RectTransform> ModList;
        Engine::Ref<Engine::Entity> modDetail;
        Engine::Ref<Engine::Text> modName;
        Engine::Ref<Engine::Text> description;
        Engine::Ref<Engine::Text> author;
        Engine::Ref<Engine::Text> supportURL;
        Engine::Ref<Engine::Text> meta;
        HALVORN_REFLECT(GUI, modHubBtnBar, Template, ModHubBtn, ModList, modDetail, modName, description, author,
                        supportURL, meta)
    };

    GUI gui;
    // The mod-hub web page the hub button opens (only http and https addresses are opened).
    std::string modHubURL = "https://example.com/halvorn/mods";

    HALVORN_REFLECT(ModHubUIManager, gui, modHubURL)

    ModHubUIManager();
    ~ModHubUIManager() override;

    void Start() override;
    void OnDestroy() override;

    // Lists the registered mod folders, then those switched off; runs once, when the asset loader is ready.
    void BuildList();
    // The "View" step of a row: shows the package description of the folder (full path ending in "/") when it
    // holds exactly one "*.modpackdata" file at its top, read from that very file.
    void ShowDescription(const std::string& folder);

    // The rows made, in list order (for tests and the screen).
    std::vector<Engine::Ref<Engine::Entity>> rows;

private:
    Engine::Routine LoadDescription(std::string folder, std::string file);

    bool built_ = false;
    bool subscribed_ = false;
    Engine::EventToken initializedToken_ = 0;
};

}  // namespace Halvorn::Core
