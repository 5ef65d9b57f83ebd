// The material-style widgets of the settings screens: thin components over an input field, a toggle, a tab page
// and a drop-down that hold the texts the localisation sets on them.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <string_view>

namespace Engine {

// An input field with a hint shown while it is empty.
class MD_Input : public Component {
public:
    // The entity's own input field when unset.
    Ref<InputField> inputField;

    HALVORN_REFLECT(MD_Input, inputField, HALVORN_FIELD_AS("hintText", hintText_))

    InputField* field() const;
    const std::string& hintText() const { return hintText_; }
    // Puts the hint into the field's placeholder text and refreshes what the field shows, as losing focus would
    // (without ending an edit).
    void SetHintText(std::string_view hint);

private:
    std::string hintText_;
};

// A toggle whose label reads one text while on and another while off.
class MD_Toggle : public Component {
public:
    // The entity's own toggle when unset.
    Ref<Toggle> toggle;
    Ref<Text> label;

    HALVORN_REFLECT(MD_Toggle, toggle, label, HALVORN_FIELD_AS("onLabel", onLabel_),
                    HALVORN_FIELD_AS("offLabel", offLabel_))

    Toggle* target() const;
    bool isOn() const;
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    const std::string& onLabel() const { return onLabel_; }
    const std::string& offLabel() const { return offLabel_; }
    void SetLabels(std::string_view onText, std::string_view offText);
    // The text the label shows for the toggle's state.
    const std::string& currentLabel() const { return isOn() ? onLabel_ : offLabel_; }
    void RefreshLabel();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Follow();
    void StopFollowing();

    std::string onLabel_;
    std::string offLabel_;
    Ref<Toggle> followed_;
    EventToken token_ = 0;
};

class MD_CheckBox : public MD_Toggle {
public:
    HALVORN_REFLECT_DERIVED(MD_CheckBox, MD_Toggle)
};

class MD_Switch : public MD_Toggle {
public:
    HALVORN_REFLECT_DERIVED(MD_Switch, MD_Toggle)
};

// One page of a tabbed panel; its name shows on the tab.
class MD_TabPage : public Component {
public:
    Ref<Text> label;

    HALVORN_REFLECT(MD_TabPage, label, HALVORN_FIELD_AS("tabName", tabName_))

    const std::string& tabName() const { return tabName_; }
    void SetTabName(std::string_view name);

private:
    std::string tabName_;
};

// A drop-down whose button shows a fixed text (the setting's name) rather than the chosen option.
class MD_DropDown : public Component {
public:
    // The entity's own drop-down when unset.
    Ref<Dropdown> dropdown;
    Ref<Text> buttonLabel;

    HALVORN_REFLECT(MD_DropDown, dropdown, buttonLabel, HALVORN_FIELD_AS("buttonText", buttonText_))

    Dropdown* target() const;
    const std::string& buttonText() const { return buttonText_; }
    void SetButtonText(std::string_view text);

private:
    std::string buttonText_;
};

}  // namespace Engine
