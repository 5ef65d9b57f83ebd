// A widget's keyed text: shows the loaded language's text for its key, again after every table load, and the
// game-wide look-up GetContent.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <string>

namespace Engine {
class MD_TabPage;
}  // namespace Engine

namespace Halvorn::Core {

// Which part of the widget on the same entity shows the text. The values are stored in content files.
enum class LocalizeComponentType {
    Text = 0,
    MD_Input = 1,
    MD_CheckBox = 2,
    MD_TabPage = 3,
    MD_Switch = 4,
    MD_DropDown = 5,
};

class uGUI_Localsize : public Engine::Component {
public:
    std::string Key;
    LocalizeComponentType ComponentType = LocalizeComponentType::Text;
    // The page whose name this sets, for MD_TabPage.
    Engine::Ref<Engine::MD_TabPage> tabPage;
    HALVORN_REFLECT(uGUI_Localsize, Key, ComponentType, tabPage)

    // The loaded table's text for the key, or the key itself when the table has none (also before any load).
    static std::string GetContent(const std::string& key);

    // Shows GetContent(Key) on the widget.
    void ApplyText();

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventToken token_ = 0;
    bool subscribed_ = false;
};

}  // namespace Halvorn::Core
