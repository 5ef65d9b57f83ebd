// A set of action maps with its control schemes, read from the engine's action-asset text (JSON):
//
//   {"name": "Controls",
//    "controlSchemes": [{"name": "Keyboard", "devices": [{"device": "Keyboard"}, {"device": "Mouse"}]},
//                       {"name": "Joystick", "devices": [{"device": "Joystick", "optional": true}]}],
//    "maps": [{"name": "Ground", "id": "...", "actions": [
//      {"name": "Move", "id": "...", "processors": "", "expectedControlType": "", "bindings": [
//        {"composite": "2DVector", "name": "2D Vector", "groups": "Keyboard", "processors": "", "parts": [
//          {"part": "up", "path": "<Keyboard>/w"}, {"part": "down", "path": "<Keyboard>/s"},
//          {"part": "left", "path": "<Keyboard>/a"}, {"part": "right", "path": "<Keyboard>/d"}]},
//        {"path": "<Mouse>/leftButton", "groups": "Keyboard", "processors": "Scale(factor=2)"}]}]}]}
//
// A composite takes the index before its parts; parts share the composite's groups. Composites are "1DAxis"
// (parts negative, positive) and "2DVector" (up, down, left, right; the vector never gets longer than 1); part
// roles are matched without regard to case and keep their stored spelling. A binding's groups name the control
// schemes it belongs to; with a binding mask set, only bindings of that scheme and bindings of no scheme act.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputAction;
class InputActionMap;

struct InputControlScheme {
    struct DeviceRequirement {
        // "Keyboard", "Mouse", "Gamepad", "Joystick".
        std::string device;
        bool optional = false;
    };
    std::string name;
    std::vector<DeviceRequirement> devices;
};

class InputActionAsset {
public:
    // The asset, or null with the reason in `error` (the text's field named) for text that does not read.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text, std::string& error);

    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;
    ~InputActionAsset();

    const std::string& name() const { return name_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    // -1 when there is none of that name.
    int FindControlSchemeIndex(std::string_view name) const;
    const std::vector<InputActionMap*>& actionMaps() const { return mapPointers_; }
    // By name or id. Not found: null, or std::runtime_error when asked to throw.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // By id, by "Map/Action", or by bare name (the first map that has it). Not found as above.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // Every action of every map, in order.
    const std::vector<InputAction*>& actions() const { return actions_; }

    void Enable();
    void Disable();
    bool enabled() const;

    // The control scheme whose bindings act, or none for all of them.
    const std::optional<std::string>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<std::string> scheme) { bindingMask_ = std::move(scheme); }

private:
    friend class InputSystem;
    InputActionAsset();

    std::shared_ptr<bool> alive_;
    std::string name_;
    std::vector<InputControlScheme> schemes_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputActionMap*> mapPointers_;
    std::vector<InputAction*> actions_;
    std::optional<std::string> bindingMask_;
};

}  // namespace Engine
