// A named group of actions inside an action asset ("Ground", "Aviation"), enabled and disabled together.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputAction;
class InputActionAsset;

class InputActionMap {
public:
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;
    ~InputActionMap();

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; }
    const std::vector<InputAction*>& actions() const { return actionPointers_; }
    // By name or id; null when there is none.
    InputAction* FindAction(std::string_view nameOrId) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool enabled() const;

private:
    friend class InputActionAsset;
    explicit InputActionMap(InputActionAsset* asset) : asset_(asset) {}

    InputActionAsset* asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputAction*> actionPointers_;
};

}  // namespace Engine
