// Evaluation of an action's bindings, its phases, and the player's overrides.
#include "engine/input/InputAction.h"
#include "engine/core/StringUtil.h"

#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputRebindingOperation.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine {

namespace {


}  // namespace

// Walks the ';' list one entry at a time, ignoring case: "Pad;Keys" is compared as "Pad", then as
// "Keys". The last entry has no separator, so substr takes the whole rest and the loop ends there.
bool InputBinding::InGroup(std::string_view scheme) const {
    std::string_view rest = groups;
    while (!rest.empty()) {
        auto semi = rest.find(';');
        if (EqualsIgnoreCaseAscii(rest.substr(0, semi), scheme)) return true;
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return false;
}

// The alive flag is shared with the asset that owns the action, which sets it to false in its
// destructor. Code that calls handlers checks it to learn whether the action still exists.
InputAction::InputAction(InputActionMap* map, std::shared_ptr<bool> alive) : map_(map), alive_(std::move(alive)) {}

InputAction::~InputAction() = default;

std::string InputAction::fullName() const { return (map_ ? map_->name() + "/" : std::string()) + name_; }

void InputAction::Log(const std::string& message) const {
    Debug::LogWarning("Input action \"" + fullName() + "\": " + message);
}

// Turns the stored texts into processors, controls and composite roles, stopping at the first bad
// one. It needs the complete binding list, since each part is checked against the composite before
// it.
bool InputAction::Load(std::string& error) {
    if (!InputProcessor::ParseList(processorText_, processors_, error)) return false;
    // resolved_ runs parallel to bindings_, with the same index in both. Evaluate and the override
    // methods rely on the two having equal length.
    resolved_.assign(bindings_.size(), Resolved{});
    for (int i = 0; i < static_cast<int>(bindings_.size()); ++i) {
        const InputBinding& b = bindings_[i];
        Resolved& r = resolved_[i];
        const std::string where = "binding " + std::to_string(i);
        if (!InputProcessor::ParseList(b.processors, r.processors, error)) {
            error = where + ": " + error;
            return false;
        }
        if (b.isComposite) {
            if (EqualsIgnoreCaseAscii(b.path, "1DAxis")) r.composite = Composite::Axis1D;
            else if (EqualsIgnoreCaseAscii(b.path, "2DVector")) r.composite = Composite::Vector2D;
            else {
                error = where + ": unknown composite \"" + b.path + "\"";
                return false;
            }
            // A composite's path is its kind and not a control, so it must not reach ResolvePath;
            // its control stays null.
            continue;
        }
        if (b.isPartOfComposite) {
            // Steps back over sibling parts to the entry that owns them. That entry has a lower
            // index, so its composite kind is already resolved. If it is a plain binding its kind
            // is None, no role matches and the part is refused.
            int owner = i - 1;
            while (owner >= 0 && bindings_[owner].isPartOfComposite) --owner;
            const Composite c = owner >= 0 ? resolved_[owner].composite : Composite::None;
            const std::string& role = b.name;
            if (c == Composite::Axis1D && EqualsIgnoreCaseAscii(role, "negative")) r.part = Part::Negative;
            else if (c == Composite::Axis1D && EqualsIgnoreCaseAscii(role, "positive")) r.part = Part::Positive;
            else if (c == Composite::Vector2D && EqualsIgnoreCaseAscii(role, "up")) r.part = Part::Up;
            else if (c == Composite::Vector2D && EqualsIgnoreCaseAscii(role, "down")) r.part = Part::Down;
            else if (c == Composite::Vector2D && EqualsIgnoreCaseAscii(role, "left")) r.part = Part::Left;
            else if (c == Composite::Vector2D && EqualsIgnoreCaseAscii(role, "right")) r.part = Part::Right;
            else {
                error = where + ": \"" + role + "\" is not a part of " +
                        (owner >= 0 ? "the composite \"" + bindings_[owner].path + "\"" : std::string("any composite"));
                return false;
            }
        }
        // Plain bindings and parts both end here, and a path without a control fails the whole
        // load. The stored path is used; a player's override is applied later through
        // ApplyBindingOverride.
        if (!ResolvePath(i, b.path)) {
            error = where + ": \"" + b.path + "\" names no control";
            return false;
        }
    }
    return true;
}

bool InputAction::ResolvePath(int index, const std::string& path) {
    const InputControl* c = InputControl::Find(path);
    if (!c) return false;
    resolved_[index].control = c;
    return true;
}

// With no mask set every binding acts, and a binding without groups acts under every mask.
bool InputAction::ActsUnderMask(const InputBinding& b) const {
    const auto& mask = map_->asset()->bindingMask();
    return !mask || b.groups.empty() || b.InGroup(*mask);
}

// Reads each acting binding, with a composite counting as one, and keeps the one with the greatest
// magnitude. The comparison is strict, so on a tie the earlier binding wins.
InputAction::Evaluation InputAction::Evaluate() const {
    Evaluation best;
    // Starting below zero lets a binding at rest still be chosen, so the result knows whether the
    // action carries a vector even when nothing is pressed.
    best.magnitude = -1.0f;
    const int n = static_cast<int>(bindings_.size());
    for (int i = 0; i < n; ++i) {
        const InputBinding& b = bindings_[i];
        const Resolved& r = resolved_[i];
        // Parts are read inside their composite's turn below, and the mask is tested on the
        // composite alone.
        if (b.isPartOfComposite || !ActsUnderMask(b)) continue;
        Evaluation e;
        if (b.isComposite) {
            // Each role takes the strongest of its parts; the composite is driven by the strongest part overall.
            float role[7] = {};
            float strongest = 0.0f;
            for (int j = i + 1; j < n && bindings_[j].isPartOfComposite; ++j) {
                const Resolved& p = resolved_[j];
                if (!p.control) continue;
                const Vector2 v = InputProcessor::ApplyAll(p.processors, p.control->Read());
                // A one-component part counts with its sign. Since the role starts at 0 and takes
                // the maximum, a part reading -0.8 adds nothing.
                const float amount = p.control->kind == InputControlKind::Vector2 ? glm::length(v) : v.x;
                float& slot = role[static_cast<int>(p.part)];
                slot = std::max(slot, amount);
                if (amount > strongest) {
                    strongest = amount;
                    e.control = p.control;
                }
            }
            if (r.composite == Composite::Axis1D) {
                // Both directions held give 1 - 1 = 0, so the composite is then at rest.
                e.value = {role[static_cast<int>(Part::Positive)] - role[static_cast<int>(Part::Negative)], 0.0f};
            } else {
                e.value = {role[static_cast<int>(Part::Right)] - role[static_cast<int>(Part::Left)],
                           role[static_cast<int>(Part::Up)] - role[static_cast<int>(Part::Down)]};
                // Diagonal keys give a unit vector, not a longer one; analog sticks inside the circle pass as they are.
                if (glm::length(e.value) > 1.0f) e.value = glm::normalize(e.value);
                e.isVector = true;
            }
        } else {
            if (!r.control) continue;
            e.value = r.control->Read();
            e.isVector = r.control->kind == InputControlKind::Vector2;
            e.control = r.control;
        }
        e.value = InputProcessor::ApplyAll(r.processors, e.value);
        // The magnitude is taken after the binding's own processors but before the action's.
        // Processors on the action therefore change what ReadValue returns, not when the action
        // starts or is performed.
        e.magnitude = e.isVector ? glm::length(e.value) : std::abs(e.value.x);
        if (e.magnitude > best.magnitude) best = e;
    }
    // Still negative means that no binding acted, for instance because the mask excludes them all;
    // the result is then a plain zero.
    if (best.magnitude < 0.0f) return Evaluation{};
    // Opposite keys can cancel out after a driving control was noted, so the control is cleared
    // whenever the result is at rest.
    if (best.magnitude == 0.0f) best.control = nullptr;
    best.value = InputProcessor::ApplyAll(processors_, best.value);
    return best;
}

// Sets the phase before calling the handlers, so they already see it on the action. False means
// that the action was disabled or no longer exists, and the caller must return without touching a
// member.
bool InputAction::Raise(const Event<const InputActionContext&>& e, InputActionPhase phase) {
    phase_ = phase;
    InputActionContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.control = control_;
    ctx.time = Time::unscaledTime();
    // A handler may disable the action or destroy the whole asset; the caller stops then.
    const std::shared_ptr<bool> alive = alive_;
    e.Invoke(ctx);
    // The flag is read through the local copy, since the member may be gone along with the action.
    // It has to come first: enabled_ may only be read while the action exists.
    return *alive && enabled_;
}

// Stores the new value first, then moves the phase by magnitude, so handlers raised from here read
// this step's value. triggered_ is cleared at the top and so lasts for one step.
void InputAction::Update() {
    triggered_ = false;
    if (!enabled_) return;
    const Evaluation e = Evaluate();
    value_ = e.value;
    valueIsVector_ = e.isVector;
    control_ = e.control;
    const float m = e.magnitude;
    // Only the phase is held back while waiting for rest; value and control above are already up
    // to date. Once the magnitude reaches zero, the next push starts the action normally.
    if (waitForRest_) {
        if (m > 0.0f) return;
        waitForRest_ = false;
    }
    switch (phase_) {
        case InputActionPhase::Waiting:
            if (m <= 0.0f) break;
            // A push from 0 to 1 within one step raises started and performed together, while a
            // push to 0.3 raises only started. If the started handler disables the action,
            // performed must not follow.
            if (!Raise(started, InputActionPhase::Started)) return;
            if (m >= kPressPoint) {
                triggered_ = true;
                Raise(performed, InputActionPhase::Performed);
            }
            break;
        case InputActionPhase::Started:
            if (m >= kPressPoint) {
                triggered_ = true;
                Raise(performed, InputActionPhase::Performed);
            } else if (m <= 0.0f) {
                // The phase returns to Waiting only if the action outlived its handlers and is
                // still enabled; otherwise Disable has already set the phase, or there is nothing
                // left to write to.
                if (Raise(canceled, InputActionPhase::Canceled)) phase_ = InputActionPhase::Waiting;
            }
            break;
        case InputActionPhase::Performed:
            if (m <= 0.0f) {
                if (Raise(canceled, InputActionPhase::Canceled)) phase_ = InputActionPhase::Waiting;
            } else if (m < kReleasePoint) {
                phase_ = InputActionPhase::Started;
            }
            break;
        case InputActionPhase::Canceled:
            phase_ = InputActionPhase::Waiting;
            break;
        case InputActionPhase::Disabled:
            break;
    }
}

// Evaluates at once so that ReadValue is right before the first Update. Enabling an enabled action
// does nothing, so a press in progress is not restarted.
void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    triggered_ = false;
    const Evaluation e = Evaluate();
    value_ = e.value;
    valueIsVector_ = e.isVector;
    control_ = e.control;
    waitForRest_ = e.magnitude > 0.0f;
}

void InputAction::Disable() {
    if (!enabled_) return;
    // Only an action that has raised started owes its listeners a canceled; one that is waiting is
    // disabled silently.
    const bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    // The state is cleared before canceled is raised, so its handlers read zero and find no active
    // control.
    enabled_ = false;
    triggered_ = false;
    waitForRest_ = false;
    value_ = Vector2(0.0f);
    control_ = nullptr;
    if (inProgress) {
        InputActionContext ctx;
        ctx.action = this;
        ctx.phase = InputActionPhase::Canceled;
        ctx.time = Time::unscaledTime();
        const std::shared_ptr<bool> alive = alive_;
        phase_ = InputActionPhase::Canceled;
        canceled.Invoke(ctx);
        // The handler may have destroyed the asset, and this action with it.
        if (!*alive) return;
    }
    // A handler may also have enabled the action again; the phase that Enable set must then stand.
    if (!enabled_) phase_ = InputActionPhase::Disabled;
}

template <> float InputAction::ReadValue<float>() const {
    if (!enabled_) return 0.0f;
    // The length drops the direction, while a one-component value keeps its sign: a 1DAxis pushed
    // to negative reads -1.
    return valueIsVector_ ? glm::length(value_) : value_.x;
}

template <> Vector2 InputAction::ReadValue<Vector2>() const { return enabled_ ? value_ : Vector2(0.0f); }

template <> float InputActionContext::ReadValue<float>() const { return action ? action->ReadValue<float>() : 0.0f; }

template <> Vector2 InputActionContext::ReadValue<Vector2>() const {
    return action ? action->ReadValue<Vector2>() : Vector2(0.0f);
}

// All checks come before the first write, so a refused override leaves the binding as it was.
bool InputAction::ApplyBindingOverride(int bindingIndex, const std::string& path) {
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(bindings_.size())) {
        Log("no binding " + std::to_string(bindingIndex) + " (it has " + std::to_string(bindings_.size()) +
            "); the override \"" + path + "\" is ignored");
        return false;
    }
    if (bindings_[bindingIndex].isComposite) {
        Log("binding " + std::to_string(bindingIndex) + " is a composite, so only its parts take a control; the override \"" +
            path + "\" is ignored");
        return false;
    }
    const InputControl* c = InputControl::Find(path);
    if (!c) {
        Log("the override \"" + path + "\" of binding " + std::to_string(bindingIndex) +
            " names no control; the binding keeps " + bindings_[bindingIndex].effectivePath());
        return false;
    }
    // Stores the control's own path rather than the caller's text. The resolved control must
    // change along with it, because Evaluate reads only that; the binding's processors stay in
    // force.
    bindings_[bindingIndex].overridePath = c->path;
    resolved_[bindingIndex].control = c;
    return true;
}

void InputAction::RemoveBindingOverride(int bindingIndex) {
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(bindings_.size())) return;
    InputBinding& b = bindings_[bindingIndex];
    if (b.overridePath.empty()) return;
    b.overridePath.clear();
    // Looks the stored path up again, which undoes the swap made by ApplyBindingOverride. A
    // composite has no control to restore.
    if (!b.isComposite) resolved_[bindingIndex].control = InputControl::Find(b.path);
}

void InputAction::RemoveAllBindingOverrides() {
    for (int i = 0; i < static_cast<int>(bindings_.size()); ++i) RemoveBindingOverride(i);
}

// A composite is built by calling this for each part that follows it. Parts are not composites
// themselves, so the recursion goes one level deep. An index out of range gives an empty text.
std::string InputAction::GetBindingDisplayString(int bindingIndex) const {
    const int n = static_cast<int>(bindings_.size());
    if (bindingIndex < 0 || bindingIndex >= n) return {};
    if (bindings_[bindingIndex].isComposite) {
        std::string out;
        for (int j = bindingIndex + 1; j < n && bindings_[j].isPartOfComposite; ++j) {
            if (!out.empty()) out += "/";
            out += GetBindingDisplayString(j);
        }
        return out;
    }
    const InputControl* c = resolved_[bindingIndex].control;
    return c ? c->displayName : bindings_[bindingIndex].effectivePath();
}

// Only creates the operation, and the caller owns it. The index is checked here so that the
// operation begins with a binding that can take a control.
std::unique_ptr<InputRebindingOperation> InputAction::PerformInteractiveRebinding(int bindingIndex) {
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(bindings_.size())) {
        Log("cannot rebind binding " + std::to_string(bindingIndex) + ": it has " + std::to_string(bindings_.size()));
        return nullptr;
    }
    if (bindings_[bindingIndex].isComposite) {
        Log("cannot rebind binding " + std::to_string(bindingIndex) + " itself: it is a composite; rebind its parts");
        return nullptr;
    }
    return std::unique_ptr<InputRebindingOperation>(new InputRebindingOperation(*this, bindingIndex));
}

}  // namespace Engine
