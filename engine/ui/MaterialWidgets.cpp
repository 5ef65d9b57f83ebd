// The material-style widgets' texts and how they follow the widgets they sit on.
#include "engine/ui/MaterialWidgets.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace Engine {

InputField* MD_Input::field() const {
    if (InputField* f = inputField.get()) return f;
    return GetComponent<InputField>();
}

void MD_Input::SetHintText(std::string_view hint) {
    hintText_ = std::string(hint);
    InputField* f = field();
    if (!f) {
        Debug::LogWarning("MD_Input on '" + entity()->name + "': no input field to show the hint in");
        return;
    }
    if (auto* text = dynamic_cast<Text*>(f->placeholder.get())) text->text = hintText_;
    // Only the shown label is refreshed: a language reload must not look like the player finishing an edit.
    f->ForceLabelUpdate();
}

Toggle* MD_Toggle::target() const {
    if (Toggle* t = toggle.get()) return t;
    return GetComponent<Toggle>();
}

bool MD_Toggle::isOn() const {
    const Toggle* t = target();
    return t && t->isOn();
}

void MD_Toggle::SetIsOn(bool on) {
    if (Toggle* t = target()) t->SetIsOn(on);
    RefreshLabel();
}

void MD_Toggle::SetIsOnWithoutNotify(bool on) {
    if (Toggle* t = target()) t->SetIsOnWithoutNotify(on);
    RefreshLabel();
}

void MD_Toggle::SetLabels(std::string_view onText, std::string_view offText) {
    onLabel_ = std::string(onText);
    offLabel_ = std::string(offText);
    RefreshLabel();
}

void MD_Toggle::RefreshLabel() {
    if (Text* l = label.get()) l->text = currentLabel();
}

void MD_Toggle::Follow() {
    Toggle* t = target();
    if (t == followed_.get() && (t == nullptr || token_ != 0)) return;
    StopFollowing();
    if (!t) return;
    followed_ = t;
    token_ = t->onValueChanged.Add([this](bool) { RefreshLabel(); });
}

void MD_Toggle::StopFollowing() {
    if (Toggle* t = followed_.get(); t && token_ != 0) t->onValueChanged.Remove(token_);
    followed_.reset();
    token_ = 0;
}

void MD_Toggle::OnEnable() {
    Follow();
    RefreshLabel();
}

// Content sets the toggle and label after the component was enabled; the first frame catches that.
void MD_Toggle::Start() { OnEnable(); }

void MD_Toggle::OnDisable() { StopFollowing(); }

void MD_TabPage::SetTabName(std::string_view name) {
    tabName_ = std::string(name);
    if (Text* l = label.get()) l->text = tabName_;
}

Dropdown* MD_DropDown::target() const {
    if (Dropdown* d = dropdown.get()) return d;
    return GetComponent<Dropdown>();
}

void MD_DropDown::SetButtonText(std::string_view text) {
    buttonText_ = std::string(text);
    if (Text* l = buttonLabel.get()) l->text = buttonText_;
}

}  // namespace Engine
