/* The interface between the game and an add-on code module placed at the top of a mod folder. */
/*
 * An add-on module is a shared library ("*.so" on Linux) that exports one C function, HalvornAddOnTypes. The
 * game calls it once when it mounts the module and gets back the add-on types of the module: for each type its
 * name, the interfaces it implements (by name: "IGeneralAddOn", "IVehicleAddOn"), how to make and free an
 * instance, and its methods by name. The game makes one instance of a type for its "IGeneralAddOn" calls and
 * another for its "IVehicleAddOn" calls, and calls the methods at these moments:
 *
 *   IGeneralAddOn  "OnInitialized"     int (void* self)                  once, when the module is mounted
 *                  "OnUpdate"          int (void* self)                  every frame
 *                  "OnFixedUpdate"     int (void* self)                  every physics step
 *                  "OnUpdateGUI"       int (void* self)                  whenever the immediate GUI is drawn
 *                  "OnNewSceneLoaded"  int (void* self, const char* scene name)   after every scene load
 *   IVehicleAddOn  "OnVehicleLoaded"   int (void* self, int instance id of the vehicle's entity)
 *                                                                        after every vehicle is assembled
 *
 * A method returns 0 when it ran and anything else when it failed; a failure of a general method is ignored,
 * a failure of "OnVehicleLoaded" is written to the game's log (with the module's lastError text when it has
 * one). A method a type does not list is simply not called. Every call comes from the game's main thread.
 *
 * Add-ons run inside the game with the game's rights: a crash in an add-on ends the game, and nothing stops an
 * add-on from doing what the player's account may do. Install only add-ons you trust.
 *
 * C++ authors derive from Halvorn::AddOn::IGeneralAddOn and/or IVehicleAddOn and list their classes with
 * HALVORN_ADDON_MODULE (at the end of this file); exceptions never leave the module.
 */
#ifndef HALVORN_ADDON_INTERFACE_H
#define HALVORN_ADDON_INTERFACE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Changes whenever the structures below change; the game refuses a module built for another version. */
#define HALVORN_ADDON_ABI_VERSION 1
/* The name of the one function a module exports. */
#define HALVORN_ADDON_ENTRY_NAME "HalvornAddOnTypes"

#if defined(_WIN32)
#define HALVORN_ADDON_EXPORT __declspec(dllexport)
#else
#define HALVORN_ADDON_EXPORT __attribute__((visibility("default")))
#endif

/* What the game offers an add-on. */
typedef struct HalvornAddOnHost {
    int abiVersion;
    /* Writes a line to the game's log (and its log file). */
    void (*log)(const char* message);
} HalvornAddOnHost;

/* Any method; the game casts it back to the signature its name has (see the table above). */
typedef void (*HalvornAddOnFunction)(void);

typedef struct HalvornAddOnMethod {
    const char* name;
    HalvornAddOnFunction function;
} HalvornAddOnMethod;

typedef struct HalvornAddOnType {
    const char* name;
    /* Names of the interfaces the type implements. */
    const char* const* interfaces;
    int interfaceCount;
    /* A new instance, or null when one cannot be made. */
    void* (*create)(void);
    /* Frees an instance made by create; may be null. */
    void (*destroy)(void* self);
    const HalvornAddOnMethod* methods;
    int methodCount;
} HalvornAddOnType;

typedef struct HalvornAddOnModule {
    /* HALVORN_ADDON_ABI_VERSION of the header the module was built with. */
    int abiVersion;
    const HalvornAddOnType* types;
    int typeCount;
    /* Text of the last failure of a method on the calling thread, or null; may itself be null. */
    const char* (*lastError)(void);
} HalvornAddOnModule;

/* The entry point. The host and the returned structures stay valid for as long as the module is loaded. */
typedef const HalvornAddOnModule* (*HalvornAddOnEntry)(const HalvornAddOnHost* host);

#ifdef __cplusplus
}  /* extern "C" */

#include <exception>
#include <string>
#include <type_traits>

namespace Halvorn::AddOn {

// Called once a module is mounted and then every frame, physics step, GUI pass and scene load.
class IGeneralAddOn {
public:
    virtual ~IGeneralAddOn() = default;
    virtual void OnInitialized() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdateGUI() {}
    virtual void OnNewSceneLoaded(const std::string& sceneName) {}
};

// Called after every vehicle has been assembled, with the instance id of the vehicle's entity.
class IVehicleAddOn {
public:
    virtual ~IVehicleAddOn() = default;
    virtual void OnVehicleLoaded(int instanceId) = 0;
};

namespace Detail {

inline const HalvornAddOnHost*& Host() {
    static const HalvornAddOnHost* host = nullptr;
    return host;
}

inline std::string& LastErrorText() {
    static thread_local std::string text;
    return text;
}

inline const char* LastError() { return LastErrorText().empty() ? nullptr : LastErrorText().c_str(); }

// Runs one method and turns an exception into a failure code with its text, so nothing crosses the C boundary.
template <class F>
int Guard(F&& f) noexcept {
    try {
        f();
        return 0;
    } catch (const std::exception& e) {
        try {
            LastErrorText() = e.what();
        } catch (...) {
        }
    } catch (...) {
        try {
            LastErrorText() = "an exception that is not a std::exception";
        } catch (...) {
        }
    }
    return 1;
}

template <class T>
void* Create() noexcept {
    try {
        return new T();
    } catch (...) {
        return nullptr;
    }
}

template <class T>
void Destroy(void* self) noexcept {
    try {
        delete static_cast<T*>(self);
    } catch (...) {
    }
}

template <class T> int CallInitialized(void* self) noexcept { return Guard([&] { static_cast<T*>(self)->OnInitialized(); }); }
template <class T> int CallUpdate(void* self) noexcept { return Guard([&] { static_cast<T*>(self)->OnUpdate(); }); }
template <class T> int CallFixedUpdate(void* self) noexcept { return Guard([&] { static_cast<T*>(self)->OnFixedUpdate(); }); }
template <class T> int CallUpdateGUI(void* self) noexcept { return Guard([&] { static_cast<T*>(self)->OnUpdateGUI(); }); }
template <class T>
int CallNewSceneLoaded(void* self, const char* scene) noexcept {
    return Guard([&] { static_cast<T*>(self)->OnNewSceneLoaded(std::string(scene ? scene : "")); });
}
template <class T>
int CallVehicleLoaded(void* self, int id) noexcept {
    return Guard([&] { static_cast<T*>(self)->OnVehicleLoaded(id); });
}

template <class T>
HalvornAddOnFunction Fn(T f) {
    return reinterpret_cast<HalvornAddOnFunction>(f);
}

#define HALVORN_ADDON_GENERAL_METHODS_(T)                           \
    {"OnInitialized", Fn(&CallInitialized<T>)}, {"OnUpdate", Fn(&CallUpdate<T>)}, \
        {"OnFixedUpdate", Fn(&CallFixedUpdate<T>)}, {"OnUpdateGUI", Fn(&CallUpdateGUI<T>)}, \
        {"OnNewSceneLoaded", Fn(&CallNewSceneLoaded<T>)}

// The type entry of a C++ add-on class T.
template <class T>
HalvornAddOnType TypeOf(const char* name) {
    constexpr bool general = std::is_base_of_v<IGeneralAddOn, T>;
    constexpr bool vehicle = std::is_base_of_v<IVehicleAddOn, T>;
    static_assert(general || vehicle, "an add-on class derives from IGeneralAddOn or IVehicleAddOn");
    static const char* const both[] = {"IGeneralAddOn", "IVehicleAddOn"};
    HalvornAddOnType t{};
    t.name = name;
    t.create = &Create<T>;
    t.destroy = &Destroy<T>;
    if constexpr (general && vehicle) {
        static const HalvornAddOnMethod methods[] = {HALVORN_ADDON_GENERAL_METHODS_(T),
                                                     {"OnVehicleLoaded", Fn(&CallVehicleLoaded<T>)}};
        t.interfaces = both;
        t.interfaceCount = 2;
        t.methods = methods;
        t.methodCount = 6;
    } else if constexpr (general) {
        static const HalvornAddOnMethod methods[] = {HALVORN_ADDON_GENERAL_METHODS_(T)};
        t.interfaces = both;
        t.interfaceCount = 1;
        t.methods = methods;
        t.methodCount = 5;
    } else {
        static const HalvornAddOnMethod methods[] = {{"OnVehicleLoaded", Fn(&CallVehicleLoaded<T>)}};
        t.interfaces = both + 1;
        t.interfaceCount = 1;
        t.methods = methods;
        t.methodCount = 1;
    }
    return t;
}

#undef HALVORN_ADDON_GENERAL_METHODS_

}  // namespace Detail

// Writes a line to the game's log; does nothing before the module is mounted.
inline void Log(const std::string& message) {
    const HalvornAddOnHost* host = Detail::Host();
    if (host && host->log) host->log(message.c_str());
}

}  // namespace Halvorn::AddOn

// Lists a module's add-on classes and exports the entry point, for example:
//   HALVORN_ADDON_MODULE(HALVORN_ADDON_TYPE(SpeedLogger), HALVORN_ADDON_TYPE(KillCounter))
#define HALVORN_ADDON_TYPE(T) ::Halvorn::AddOn::Detail::TypeOf<T>(#T)
#define HALVORN_ADDON_MODULE(...)                                                                           \
    extern "C" HALVORN_ADDON_EXPORT const HalvornAddOnModule* HalvornAddOnTypes(const HalvornAddOnHost* host) { \
        ::Halvorn::AddOn::Detail::Host() = host;                                                            \
        static const HalvornAddOnType types[] = {__VA_ARGS__};                                              \
        static const HalvornAddOnModule module = {HALVORN_ADDON_ABI_VERSION, types,                         \
                                                  static_cast<int>(sizeof(types) / sizeof(types[0])),       \
                                                  &::Halvorn::AddOn::Detail::LastError};                    \
        return &module;                                                                                     \
    }

#endif  /* __cplusplus */

#endif  /* HALVORN_ADDON_INTERFACE_H */
