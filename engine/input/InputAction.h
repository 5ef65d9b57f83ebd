// One action of an action asset: the bindings that drive it, its phase, the started / performed / canceled
// events and its current value, plus the player's binding overrides and interactive rebinding.
//
// Every action is a button: it starts when any of its controls moves off rest, is performed once one is pushed
// past the press point (0.5), and is canceled when all are back at rest. Actions that carry an axis or a vector
// (movement, camera, throttle) are read through ReadValue by callers that poll them each frame.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/InputProcessor.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputAction;
class InputActionMap;
class InputControl;
class InputRebindingOperation;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// One binding of an action. A composite ("1DAxis", "2DVector") is followed by its parts; bindings are addressed
// by their index within the action, the composite itself included.
struct InputBinding {
    // The composite's name, or a part's role as stored ("up", "Negative").
    std::string name;
    // A control path, or the composite's kind.
    std::string path;
    // The player's replacement path; empty when there is none.
    std::string overridePath;
    // Control schemes the binding belongs to, separated by ';'. Empty: it acts under every scheme.
    std::string groups;
    std::string processors;
    bool isComposite = false;
    bool isPartOfComposite = false;

    const std::string& effectivePath() const { return overridePath.empty() ? path : overridePath; }
    bool InGroup(std::string_view scheme) const;
};

// What the action's events receive.
struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    // The control that drives the action (null when none does).
    const InputControl* control = nullptr;
    // Unscaled seconds since start-up.
    float time = 0.0f;

    template <class T> T ReadValue() const;
};

class InputAction {
public:
    static constexpr float kPressPoint = 0.5f;
    // A pushed-through action falls back to started below this, so a trigger held near the press point does not
    // flicker between performed and started.
    static constexpr float kReleasePoint = 0.375f;

    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;
    ~InputAction();

    const std::string& name() const { return name_; }
    // Lower-case hyphenated GUID text; stored overrides refer to actions by it.
    const std::string& id() const { return id_; }
    // "Button" when the action wants button-like controls, else empty.
    const std::string& expectedControlType() const { return expectedControlType_; }
    InputActionMap* actionMap() const { return map_; }
    // "Ground/Move".
    std::string fullName() const;
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    bool enabled() const { return enabled_; }
    // An action enabled while one of its controls is held waits for that control to come back to rest before it
    // starts, so the click that spawned a vehicle does not also fire its gun. Its value reads at once.
    void Enable();
    // Disabling an action in progress cancels it.
    void Disable();
    InputActionPhase phase() const { return phase_; }
    // Performed in this frame's input step.
    bool triggered() const { return triggered_; }

    // The current value: float for one-component actions, Vector2 for two. A disabled action reads zero. A float
    // read of a two-component value gives its length; a Vector2 read of one component gives (value, 0).
    template <class T> T ReadValue() const;
    // The control that drives the action now, or null.
    const InputControl* activeControl() const { return control_; }

    Event<const InputActionContext&> started;
    Event<const InputActionContext&> performed;
    Event<const InputActionContext&> canceled;

    // Points one binding at another control. Refused, with a log line, for an index out of range, a composite
    // (its parts are rebound instead) or a path that names no control; the binding then keeps what it had.
    bool ApplyBindingOverride(int bindingIndex, const std::string& path);
    void RemoveBindingOverride(int bindingIndex);
    void RemoveAllBindingOverrides();
    // "W", "Left Button"; a composite shows its parts joined by '/' ("W/S/A/D").
    std::string GetBindingDisplayString(int bindingIndex) const;

    // An operation that waits for the player to press the control that binding `bindingIndex` should use.
    // Null, with a log line, for an index out of range or a composite. Configure it, then Start it.
    std::unique_ptr<InputRebindingOperation> PerformInteractiveRebinding(int bindingIndex);

private:
    friend class InputActionAsset;
    friend class InputSystem;
    friend class InputRebindingOperation;

    enum class Composite { None, Axis1D, Vector2D };
    enum class Part { None, Negative, Positive, Up, Down, Left, Right };
    struct Resolved {
        const InputControl* control = nullptr;
        std::vector<InputProcessor> processors;
        Composite composite = Composite::None;
        Part part = Part::None;
    };
    struct Evaluation {
        Vector2 value{0.0f};
        bool isVector = false;
        float magnitude = 0.0f;
        const InputControl* control = nullptr;
    };

    InputAction(InputActionMap* map, std::shared_ptr<bool> alive);
    // Fills the bindings' resolved data; false with the reason for bad content.
    bool Load(std::string& error);
    bool ResolvePath(int index, const std::string& path);
    Evaluation Evaluate() const;
    bool ActsUnderMask(const InputBinding& b) const;
    // One input step: evaluate, move the phase, raise events.
    void Update();
    bool Raise(const Event<const InputActionContext&>& e, InputActionPhase phase);
    void Log(const std::string& message) const;

    InputActionMap* map_;
    std::shared_ptr<bool> alive_;
    std::string name_;
    std::string id_;
    std::string expectedControlType_;
    std::string processorText_;
    std::vector<InputProcessor> processors_;
    std::vector<InputBinding> bindings_;
    std::vector<Resolved> resolved_;

    bool enabled_ = false;
    bool waitForRest_ = false;
    bool triggered_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_{0.0f};
    bool valueIsVector_ = false;
    const InputControl* control_ = nullptr;
};

template <> float InputAction::ReadValue<float>() const;
template <> Vector2 InputAction::ReadValue<Vector2>() const;
template <> float InputActionContext::ReadValue<float>() const;
template <> Vector2 InputActionContext::ReadValue<Vector2>() const;

}  // namespace Engine
