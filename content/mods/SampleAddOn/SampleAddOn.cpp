// The sample mod's add-on module: writes a line to the game's log when it is mounted, when a scene has loaded
// and whenever a vehicle has been assembled. A starting point for add-on authors; build it against the game's
// sdk/AddOnInterface.h as a shared library and put it at the top of a mod folder.
#include "foundation/mods/AddOnInterface.h"

#include <string>

namespace {

class SampleAddOn : public Halvorn::AddOn::IGeneralAddOn, public Halvorn::AddOn::IVehicleAddOn {
public:
    void OnInitialized() override { Halvorn::AddOn::Log("Sample add-on mounted"); }
    void OnNewSceneLoaded(const std::string& sceneName) override {
        Halvorn::AddOn::Log("Sample add-on: scene " + sceneName + " loaded");
    }
    // The game makes a second instance of this class for the vehicle calls, so count here, not in OnUpdate.
    void OnVehicleLoaded(int instanceId) override {
        ++vehicles_;
        Halvorn::AddOn::Log("Sample add-on: vehicle " + std::to_string(instanceId) + " assembled (" +
                            std::to_string(vehicles_) + " so far)");
    }

private:
    int vehicles_ = 0;
};

}  // namespace

HALVORN_ADDON_MODULE(HALVORN_ADDON_TYPE(SampleAddOn))
