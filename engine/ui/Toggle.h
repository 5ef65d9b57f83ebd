// An on/off switch with a check mark, optionally one of a group in which only one may be on.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether clicking the toggle that is on may leave the whole group off.
    bool allowSwitchOff = false;

    HALVORN_REFLECT(ToggleGroup, allowSwitchOff)

    // Toggles register themselves when enabled; the list keeps enabled members only.
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other member off because `on` has just been turned on.
    void NotifyToggleOn(Toggle* on, bool sendCallback = true);

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // The check mark: enabled while the toggle is on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    HALVORN_REFLECT_DERIVED(Toggle, Selectable, HALVORN_FIELD_AS("isOn", isOn_), graphic, group)

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear of a change, and the group turns the others off.
    void SetIsOn(bool on);
    // Sets the state (and the check mark) without telling listeners; the group still keeps one on.
    void SetIsOnWithoutNotify(bool on);
    // Moves the toggle to another group (or none).
    void SetGroup(ToggleGroup* g);

    // Flips the toggle as a left click would; nothing happens when it is not interactable or not active.
    void Click();
    void OnPointerClick(PointerEventData& e) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = true;
    Ref<ToggleGroup> registeredWith_;
};

}  // namespace Engine
