// Add-on code modules found in the mod folders: mounted once the scan has run, then called every frame, every
// physics step, every GUI pass, after every scene load and after every vehicle assembly.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class AddOnModule;

class ScriptableModManager : public Engine::Component {
public:
    ScriptableModManager();
    ~ScriptableModManager() override;

    // Full paths of the add-on modules of the registered mod folders, in scan order.
    std::vector<std::string> dllDirs;

    Engine::Event<> OnUpdated;
    Engine::Event<> OnFixedUpdate;
    Engine::Event<> OnUpdateGUI;
    // The loaded scene's name.
    Engine::Event<const std::string&> OnNewSceneLoaded;
    // Raised by the vehicle assembly at the end of every assembly, after the game-wide spawn event and before
    // the vehicle's own loaded callback, with the instance id of the vehicle's entity:
    // `ScriptableModManager::OnVehicleLoaded(vehicleEntity->GetInstanceID())`.
    static Engine::Event<int> OnVehicleLoaded;

    // Called once, as the mod-folder scan's last step: loads every module of dllDirs and mounts its add-ons.
    // A module that cannot be loaded is logged and the next one follows; nothing here throws.
    void Mount();
    bool mounted() const { return mounted_; }
    // How many add-on instances are mounted (two for a type with both interfaces).
    std::size_t instanceCount() const { return instances_.size(); }

    // The current time as whole seconds since 1970-01-01 00:00 UTC, in decimal; offered to add-ons.
    static std::string GetTimeStamp();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

    struct Instance;

private:
    void MountModule(const std::shared_ptr<AddOnModule>& module);
    void ReleaseAddOns();

    bool mounted_ = false;
    std::vector<std::unique_ptr<Instance>> instances_;
    std::vector<Engine::EventToken> vehicleTokens_;
    Engine::EventToken sceneToken_ = 0;
    bool sceneSubscribed_ = false;
};

}  // namespace Halvorn::Core
