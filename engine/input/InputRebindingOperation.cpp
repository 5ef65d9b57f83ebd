// Watching the devices for the control a binding should use.
#include "engine/input/InputRebindingOperation.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
const char* const kCancelPath = "<Keyboard>/escape";
}  // namespace

InputRebindingOperation::InputRebindingOperation(InputAction& action, int bindingIndex)
    : action_(&action), alive_(action.alive_), bindingIndex_(bindingIndex) {
    const InputBinding& b = action.bindings()[bindingIndex];
    expectedControlType_ = b.isPartOfComposite ? std::string("Button") : action.expectedControlType();
}

InputRebindingOperation::~InputRebindingOperation() {
    if (started_ && !completed_ && !canceled_) InputSystem::Unregister(this);
}

InputRebindingOperation& InputRebindingOperation::OnComplete(Callback cb) {
    onComplete_ = std::move(cb);
    return *this;
}

InputRebindingOperation& InputRebindingOperation::OnCancel(Callback cb) {
    onCancel_ = std::move(cb);
    return *this;
}

InputAction* InputRebindingOperation::action() const { return *alive_ ? action_ : nullptr; }

bool InputRebindingOperation::IsCandidate(std::size_t i) const {
    const InputControl& c = InputControl::All()[i];
    if (c.synthetic || c.pointerMovement) return false;
    if (c.kind == InputControlKind::Button) return true;
    return c.kind == InputControlKind::Axis && expectedControlType_.empty();
}

void InputRebindingOperation::Start() {
    if (started_) return;
    started_ = true;
    const auto& all = InputControl::All();
    armed_.assign(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) armed_[i] = all[i].Magnitude() < InputAction::kPressPoint;
    InputSystem::Register(this);
}

void InputRebindingOperation::Cancel() { Finish(false); }

void InputRebindingOperation::Finish(bool complete) {
    if (!started_ || completed_ || canceled_) return;
    (complete ? completed_ : canceled_) = true;
    InputSystem::Unregister(this);
    // A copy, because the callback may destroy this operation (and the callback stored in it).
    Callback cb = complete ? onComplete_ : onCancel_;
    if (cb) cb(*this);
}

void InputRebindingOperation::Update() {
    if (!*alive_) {
        Finish(false);
        return;
    }
    const auto& all = InputControl::All();
    const InputControl* cancel = InputControl::Find(kCancelPath);
    const InputControl* best = nullptr;
    float bestMagnitude = 0.0f;
    bool cancelPressed = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const InputControl& c = all[i];
        const float m = c.Magnitude();
        if (!armed_[i]) {
            armed_[i] = m < InputAction::kPressPoint;
            continue;
        }
        if (m < InputAction::kPressPoint) continue;
        if (&c == cancel) {
            cancelPressed = true;
            continue;
        }
        if (!IsCandidate(i)) continue;
        // Buttons win over axes (a stick pushed right is "right" rather than "x"); then the strongest, then the
        // first in the table.
        const bool better = !best || (c.kind == InputControlKind::Button && best->kind != InputControlKind::Button) ||
                            (c.kind == best->kind && m > bestMagnitude);
        if (better) {
            best = &c;
            bestMagnitude = m;
        }
    }
    if (cancelPressed) {
        Finish(false);
        return;
    }
    if (!best) return;
    if (!action_->ApplyBindingOverride(bindingIndex_, best->path)) {
        Finish(false);
        return;
    }
    selected_ = best->path;
    Finish(true);
}

}  // namespace Engine
