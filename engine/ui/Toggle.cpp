// Toggle state, its check mark and the one-on rule of toggle groups.
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Engine {

// Keeps toggles and their groups in step. State changes pass through Toggle::Set, which registers
// with the group, may refuse to switch off the last active toggle, updates the check mark, lets
// the group switch the others off and finally tells listeners. The group switches members off
// through the same setters, so the two classes call each other. A toggle remembers in
// registeredWith_ which group lists it, since the public group field can be reassigned at any
// time.
void ToggleGroup::RegisterToggle(Toggle* t) {
    if (!t) return;
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == t; }))
        toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    // A separate list lets callers switch toggles off while looping: those calls come back into
    // RegisterToggle, which may change toggles_.
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff;
    // Set refuses to switch off the last active toggle while this is false, so the rule is lifted
    // for the loop and then restored.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // `on` is already registered and on, so at least two toggles are active whenever another is
    // switched off, and the last-toggle check in Set does not refuse.
    for (Toggle* t : ActiveToggles()) {
        if (t == on) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (ToggleGroup* g = group.get()) {
        g->RegisterToggle(this);
        registeredWith_ = g;
        // The last toggle on stays on unless the group allows none.
        if (!on && isOn_ && !g->allowSwitchOff && isActiveAndEnabled()) {
            // If this toggle alone is on, switching it off returns here with no change and no
            // callback.
            const auto active = g->ActiveToggles();
            if (active.size() == 1 && active.front() == this) return;
        }
    }
    // Setting the same state again neither tells listeners nor disturbs the group.
    if (isOn_ == on) return;
    // Stored before the group is told, because NotifyToggleOn counts on this toggle being among
    // the active ones.
    isOn_ = on;
    ShowState();
    if (on)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(this, notify);
    // Comes after the group's work, so listeners of the toggles switched off hear before this
    // one's.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaves the group that actually lists this toggle, which may differ from the group field.
    if (ToggleGroup* old = registeredWith_.get()) old->UnregisterToggle(this);
    registeredWith_.reset();
    group = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        registeredWith_ = g;
        // A toggle that joins while on wins over the members already on.
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Click() {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Click();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.get()) {
        // Start runs this a second time; RegisterToggle skips a toggle it already lists, so
        // repeating it adds no duplicate.
        g->RegisterToggle(this);
        registeredWith_ = g;
    }
    ShowState();
}

// Content sets the group after the toggle was enabled; the first frame catches that.
void Toggle::Start() { OnEnable(); }

void Toggle::OnDisable() {
    // The state itself is kept, so a toggle that was on is still on when enabled again.
    if (ToggleGroup* g = registeredWith_.get()) g->UnregisterToggle(this);
    registeredWith_.reset();
}

}  // namespace Engine
