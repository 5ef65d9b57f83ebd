// Add-on code modules of the mod folders: their instances and the calls at the game's fixed moments.
#include "foundation/mods/ScriptableModManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "foundation/mods/AddOnInterface.h"
#include "foundation/mods/AddOnModule.h"
#include "foundation/state/StateLayers.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace Halvorn::Core {

using Engine::Debug;

// Turns the type tables of loaded modules into live instances and routes the engine's callbacks to
// them through events. Mount loads the paths in dllDirs, and MountModule creates one instance per
// supported interface, binds its methods by name and subscribes lambdas that hold a raw Instance
// pointer. General add-ons hang on the manager's own events, vehicle add-ons on this static one,
// which outlives any single manager. ReleaseAddOns therefore has to drop the subscriptions before
// it destroys the instances.
Engine::Event<int> ScriptableModManager::OnVehicleLoaded;

namespace {

using Call0 = int (*)(void*);
using CallText = int (*)(void*, const char*);
using CallInt = int (*)(void*, int);

// Lists longer than these are garbage, not a module's real tables.
constexpr int kMaxInterfaces = 64;
constexpr int kMaxMethods = 1024;

// A failure while walking a module's types; ends that module's walk.
struct WalkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The count and table are checked before the first read, so a bad list throws instead of being
// walked. A count of 0 with a null table is valid and gives false. The type's name goes into the
// message, so the caller must have ruled out a null name.
bool Implements(const HalvornAddOnType& t, const char* interfaceName) {
    if (t.interfaceCount < 0 || t.interfaceCount > kMaxInterfaces || (t.interfaceCount > 0 && !t.interfaces))
        throw WalkError(std::string("the add-on type ") + t.name + " has no usable interface list");
    for (int i = 0; i < t.interfaceCount; ++i)
        if (t.interfaces[i] && std::strcmp(t.interfaces[i], interfaceName) == 0) return true;
    return false;
}

// An absent method gives nullptr, which the caller stores as it is; Invoke later turns it into a
// failed call. With duplicate names the first entry wins.
HalvornAddOnFunction FindMethod(const HalvornAddOnType& t, const char* methodName) {
    if (t.methodCount < 0 || t.methodCount > kMaxMethods || (t.methodCount > 0 && !t.methods))
        throw WalkError(std::string("the add-on type ") + t.name + " has no usable method list");
    for (int i = 0; i < t.methodCount; ++i)
        if (t.methods[i].name && std::strcmp(t.methods[i].name, methodName) == 0) return t.methods[i].function;
    return nullptr;
}

// A method of an add-on; a missing one fails like any other failed call.
template <class Fn, class... Args>
int Invoke(HalvornAddOnFunction f, void* self, Args... args) {
    if (!f) return -1;
    try {
        // The table holds untyped function pointers, so the caller's Fn must match the method's
        // real signature: Call0, CallText or CallInt.
        return reinterpret_cast<Fn>(f)(self, args...);
    } catch (...) {
        // A module that lets an exception out of a C function; still only its call fails.
        return -1;
    }
}

}  // namespace

// One instance of an add-on type, with its methods bound by name.
struct ScriptableModManager::Instance {
    // Keeps the library open while type, self and the bound functions point into it. Members are
    // destroyed after the destructor's body, so destroy still runs with the module held.
    std::shared_ptr<AddOnModule> module;
    const HalvornAddOnType* type = nullptr;
    void* self = nullptr;
    HalvornAddOnFunction onInitialized = nullptr;
    HalvornAddOnFunction onUpdate = nullptr;
    HalvornAddOnFunction onFixedUpdate = nullptr;
    HalvornAddOnFunction onUpdateGUI = nullptr;
    HalvornAddOnFunction onNewSceneLoaded = nullptr;
    HalvornAddOnFunction onVehicleLoaded = nullptr;

    // Runs for a half-built instance too: if create returned null, self is null and destroy is
    // skipped. Exceptions are swallowed because one leaving a destructor would terminate the
    // program.
    ~Instance() {
        if (self && type && type->destroy) {
            try {
                type->destroy(self);
            } catch (...) {
            }
        }
    }
};

// Defined here because instances_ holds unique_ptrs to Instance, which the header only declares;
// constructor and destructor need the complete type.
ScriptableModManager::ScriptableModManager() = default;

// After OnDestroy this finds empty lists and a cleared flag, so the second release changes
// nothing.
ScriptableModManager::~ScriptableModManager() { ReleaseAddOns(); }

std::string ScriptableModManager::GetTimeStamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast drops the fraction: 1700000000.9 seconds gives "1700000000".
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// Without this a scene load would remove the entity, and with it the mounted add-ons.
void ScriptableModManager::Start() { Engine::DontDestroyOnLoad(entity()); }

void ScriptableModManager::Update() {
    if (OnUpdated.HasSubscribers()) OnUpdated.Invoke();
}

void ScriptableModManager::FixedUpdate() {
    if (OnFixedUpdate.HasSubscribers()) OnFixedUpdate.Invoke();
}

void ScriptableModManager::OnGUI() {
    if (OnUpdateGUI.HasSubscribers()) OnUpdateGUI.Invoke();
}

void ScriptableModManager::OnDestroy() { ReleaseAddOns(); }

void ScriptableModManager::Mount() {
    if (mounted_) return;
    // Set before any loading, and not reset by ReleaseAddOns, so a later call does nothing even if
    // every module failed.
    mounted_ = true;
    // The scene event belongs to the engine, not to this object, so the handler holds a Ref and
    // tests it before touching members.
    Engine::Ref<ScriptableModManager> self(this);
    sceneToken_ = Engine::SceneManager::sceneLoaded().Add([self](const std::string& sceneName) {
        if (self && self->OnNewSceneLoaded.HasSubscribers()) self->OnNewSceneLoaded.Invoke(sceneName);
    });
    sceneSubscribed_ = true;

    for (const std::string& path : dllDirs) {
        // The try sits inside the loop so that a failure ends one module only. What that module
        // mounted before the failure stays: if the second of three types cannot be made, the first
        // keeps running and the third is not reached.
        try {
            std::string error;
            std::shared_ptr<AddOnModule> module = AddOnModule::Load(path, error);
            if (!module) {
                Debug::LogError("Add-on module " + path + " " + error);
                continue;
            }
            // Add-ons run with the game's rights; the log says which code was let in.
            Debug::Log("Add-on module loaded: " + path);
            MountModule(module);
        } catch (const std::exception& e) {
            Debug::LogError("Add-on module " + path + ": " + e.what());
        } catch (...) {
            Debug::LogError("Add-on module " + path + ": failed while its add-ons were mounted");
        }
    }
}

void ScriptableModManager::MountModule(const std::shared_ptr<AddOnModule>& module) {
    for (int i = 0; i < module->typeCount(); ++i) {
        // Instances keep a pointer to this table entry, which stays valid because they also hold
        // the module.
        const HalvornAddOnType& type = module->type(i);
        // Checked first because the later messages append the name, and building a string from a
        // null pointer is undefined.
        if (!type.name) throw WalkError("add-on type " + std::to_string(i) + " has no name");
        if (!type.create) throw WalkError(std::string("the add-on type ") + type.name + " cannot be created");
        // Both lookups come before any create call, so a bad interface list leaves no instance of
        // this type behind. A type with neither interface is passed over without a log line.
        const bool general = Implements(type, "IGeneralAddOn");
        const bool vehicle = Implements(type, "IVehicleAddOn");

        auto make = [&]() {
            auto instance = std::make_unique<Instance>();
            instance->module = module;
            instance->type = &type;
            instance->self = type.create();
            if (!instance->self) throw WalkError(std::string("no instance of the add-on type ") + type.name + " could be made");
            return instance;
        };

        if (general) {
            std::unique_ptr<Instance> instance = make();
            // Methods are bound while the local pointer still owns the instance. If FindMethod
            // throws, the instance is destroyed and no event refers to it yet.
            instance->onInitialized = FindMethod(type, "OnInitialized");
            instance->onUpdate = FindMethod(type, "OnUpdate");
            instance->onFixedUpdate = FindMethod(type, "OnFixedUpdate");
            instance->onUpdateGUI = FindMethod(type, "OnUpdateGUI");
            instance->onNewSceneLoaded = FindMethod(type, "OnNewSceneLoaded");
            // The raw pointer survives growth of instances_, since the vector moves the
            // unique_ptrs and not the instances themselves.
            Instance* a = instance.get();
            instances_.push_back(std::move(instance));
            // Failures of the general calls are ignored: an add-on never disturbs the frame.
            Invoke<Call0>(a->onInitialized, a->self);
            // Subscribed only after OnInitialized has returned. Handlers are added even for
            // methods the type lacks; those calls just return -1.
            OnUpdated.Add([a] { Invoke<Call0>(a->onUpdate, a->self); });
            OnFixedUpdate.Add([a] { Invoke<Call0>(a->onFixedUpdate, a->self); });
            OnUpdateGUI.Add([a] { Invoke<Call0>(a->onUpdateGUI, a->self); });
            OnNewSceneLoaded.Add([a](const std::string& scene) { Invoke<CallText>(a->onNewSceneLoaded, a->self, scene.c_str()); });
        }
        // A type with both interfaces gets a second, separate object here, so state set on the
        // general one is not seen by this one. OnInitialized is not called on it.
        if (vehicle) {
            std::unique_ptr<Instance> instance = make();
            instance->onVehicleLoaded = FindMethod(type, "OnVehicleLoaded");
            Instance* a = instance.get();
            instances_.push_back(std::move(instance));
            // The token is kept because the event is static: release must remove just this
            // manager's handlers and leave the others in place.
            vehicleTokens_.push_back(OnVehicleLoaded.Add([a](int instanceId) {
                const int rc = Invoke<CallInt>(a->onVehicleLoaded, a->self, instanceId);
                if (rc == 0) return;
                std::string message;
                // A missing method is told apart by its null pointer, since Invoke gives -1 for it
                // without entering the module, and LastError would then say nothing about this
                // call.
                if (!a->onVehicleLoaded) message = std::string("The add-on ") + a->type->name + " has no method OnVehicleLoaded";
                else message = a->module->LastError();
                // A module that left no text still gets a useful line, such as one ending in
                // "failed with code 3".
                if (message.empty())
                    message = std::string("OnVehicleLoaded of the add-on ") + a->type->name + " failed with code " +
                              std::to_string(rc);
                Debug::LogError(message);
                Debug::LogError(std::string("  at ") + a->type->name + ".OnVehicleLoaded(" + std::to_string(instanceId) +
                                ") in " + a->module->path());
            }));
        }
    }
}

// Handlers go first and instances last, because the lambdas hold raw pointers to the instances.
// Running it again is harmless, as each step leaves its list or flag empty.
void ScriptableModManager::ReleaseAddOns() {
    for (Engine::EventToken t : vehicleTokens_) OnVehicleLoaded.Remove(t);
    vehicleTokens_.clear();
    // The flag, not the token's value, tells whether a handler was added; a manager that was not
    // mounted still has token 0.
    if (sceneSubscribed_) Engine::SceneManager::sceneLoaded().Remove(sceneToken_);
    sceneSubscribed_ = false;
    // Clear drops every handler on these public events, including those added by other code.
    OnUpdated.Clear();
    OnFixedUpdate.Clear();
    OnUpdateGUI.Clear();
    OnNewSceneLoaded.Clear();
    // Instances go before their modules are closed: each holds its module.
    instances_.clear();
}

namespace {
// The static event is not tied to a manager's lifetime, so its handlers are emptied through the
// game state registration.
const Engine::GameStateRegistrar kScriptableModManagerState{"ScriptableModManager", {kFoundationStateLayer, 0},
                                                            [] { ScriptableModManager::OnVehicleLoaded.Clear(); }};
}

}  // namespace Halvorn::Core
