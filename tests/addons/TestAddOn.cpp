// A test add-on module: add-ons that note every call in a journal the tests read, and one that fails in
// every call.
#include "foundation/mods/AddOnInterface.h"

#include <stdexcept>
#include <string>

namespace {

std::string& Journal() {
    static std::string text;
    return text;
}

int& NextInstance() {
    static int n = 0;
    return n;
}

void Note(const std::string& entry) { Journal() += entry + ";"; }

// Both interfaces: the game makes one instance for the general calls and another for the vehicle calls.
class BothAddOn : public Halvorn::AddOn::IGeneralAddOn, public Halvorn::AddOn::IVehicleAddOn {
public:
    BothAddOn() : id_(++NextInstance()) { Note(Tag() + ".new"); }
    ~BothAddOn() override { Note(Tag() + ".delete"); }
    void OnInitialized() override { Note(Tag() + ".OnInitialized"); }
    void OnNewSceneLoaded(const std::string& scene) override { Note(Tag() + ".OnNewSceneLoaded(" + scene + ")"); }
    void OnVehicleLoaded(int instanceId) override {
        Note(Tag() + ".OnVehicleLoaded(" + std::to_string(instanceId) + ")");
        Halvorn::AddOn::Log("BothAddOn saw vehicle " + std::to_string(instanceId));
    }

private:
    std::string Tag() const { return "Both#" + std::to_string(id_); }
    int id_;
};

// Counts its frame calls.
class CountingAddOn : public Halvorn::AddOn::IGeneralAddOn {
public:
    void OnUpdate() override { Note("Counting.OnUpdate"); }
    void OnFixedUpdate() override { Note("Counting.OnFixedUpdate"); }
    void OnUpdateGUI() override { Note("Counting.OnUpdateGUI"); }
};

// Fails in every call.
class ThrowingAddOn : public Halvorn::AddOn::IGeneralAddOn, public Halvorn::AddOn::IVehicleAddOn {
public:
    void OnInitialized() override { throw std::runtime_error("Throwing add-on refuses to start"); }
    void OnUpdate() override { throw std::runtime_error("Throwing add-on fails its update"); }
    void OnFixedUpdate() override { throw std::runtime_error("Throwing add-on fails its physics step"); }
    void OnUpdateGUI() override { throw 42; }
    void OnNewSceneLoaded(const std::string&) override { throw std::runtime_error("no scenes please"); }
    void OnVehicleLoaded(int) override { throw std::runtime_error("Throwing add-on hates vehicles"); }
};

}  // namespace

HALVORN_ADDON_MODULE(HALVORN_ADDON_TYPE(BothAddOn), HALVORN_ADDON_TYPE(ThrowingAddOn), HALVORN_ADDON_TYPE(CountingAddOn))

// Read by the tests through the module's own handle.
extern "C" HALVORN_ADDON_EXPORT const char* HalvornTestAddOnJournal() { return Journal().c_str(); }
extern "C" HALVORN_ADDON_EXPORT void HalvornTestAddOnClear() {
    Journal().clear();
    NextInstance() = 0;
}
