// Localized widget texts.
#include "foundation/localization/uGUI_Localsize.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/MaterialWidgets.h"
#include "engine/ui/Text.h"
#include "foundation/localization/uGUI_Localization.h"

namespace Halvorn::Core {

std::string uGUI_Localsize::GetContent(const std::string& key) {
    auto it = uGUI_Localization::LanguageKey.find(key);
    return it == uGUI_Localization::LanguageKey.end() ? key : it->second;
}

namespace {
// A widget set up with the wrong kind is a content mistake; say which entity, once per apply.
template <class T>
T* Widget(const uGUI_Localsize& self, const char* kind) {
    T* w = self.GetComponent<T>();
    if (!w)
        Engine::Debug::LogWarning("uGUI_Localsize on '" + self.entity()->name + "' (key \"" + self.Key +
                                  "\"): the entity has no " + kind);
    return w;
}
}  // namespace

void uGUI_Localsize::ApplyText() {
    const std::string text = GetContent(Key);
    switch (ComponentType) {
        case LocalizeComponentType::Text:
            if (auto* t = Widget<Engine::Text>(*this, "Text")) t->text = text;
            break;
        case LocalizeComponentType::MD_Input:
            if (auto* w = Widget<Engine::MD_Input>(*this, "MD_Input")) w->SetHintText(text);
            break;
        case LocalizeComponentType::MD_CheckBox:
        case LocalizeComponentType::MD_Switch:
            if (auto* w = Widget<Engine::MD_Toggle>(*this, "MD_CheckBox or MD_Switch")) w->SetLabels(text, text);
            break;
        case LocalizeComponentType::MD_TabPage:
            if (Engine::MD_TabPage* page = tabPage.get()) page->SetTabName(text);
            else
                Engine::Debug::LogWarning("uGUI_Localsize on '" + entity()->name + "' (key \"" + Key +
                                          "\"): no tab page is set");
            break;
        case LocalizeComponentType::MD_DropDown:
            if (auto* w = Widget<Engine::MD_DropDown>(*this, "MD_DropDown")) w->SetButtonText(text);
            break;
        default:
            Engine::Debug::LogWarning("uGUI_Localsize on '" + entity()->name + "': unknown component type " +
                                      std::to_string(static_cast<int>(ComponentType)));
            break;
    }
}

void uGUI_Localsize::OnEnable() {
    if (uGUI_Localization::Loaded) ApplyText();
    if (subscribed_) return;
    Engine::Ref<uGUI_Localsize> self(this);
    token_ = uGUI_Localization::onLangLoaded.Add([self] {
        if (self) self->ApplyText();
    });
    subscribed_ = true;
}

void uGUI_Localsize::OnDisable() {
    if (subscribed_) uGUI_Localization::onLangLoaded.Remove(token_);
    subscribed_ = false;
}

}  // namespace Halvorn::Core
