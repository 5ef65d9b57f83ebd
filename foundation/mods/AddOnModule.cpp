// Add-on code modules opened with the platform's dynamic loader.
#include "foundation/mods/AddOnModule.h"

#include "engine/core/Log.h"
#include "foundation/mods/AddOnInterface.h"

#include <dlfcn.h>

namespace Halvorn::Core {

namespace {

// More types than this is not a module anyone wrote by hand; the count is more likely garbage.
constexpr int kMaxTypes = 4096;

void HostLog(const char* message) {
    if (message) Engine::Debug::Log(message);
}

// Modules receive the address of this object and may keep it for later log calls, so it has to
// live as long as the program.
const HalvornAddOnHost kHost = {HALVORN_ADDON_ABI_VERSION, &HostLog};

}  // namespace

const char* AddOnModule::FilePattern() {
#if defined(__APPLE__)
    return "*.dylib";
#else
    return "*.so";
#endif
}

std::shared_ptr<AddOnModule> AddOnModule::Load(const std::string& path, std::string& error) {
    // Local binding keeps one module's symbols from resolving another's.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : "cannot be loaded";
        return nullptr;
    }
    // From here on the module owns the handle, so each early return below closes the library
    // through the destructor.
    std::shared_ptr<AddOnModule> module(new AddOnModule());
    module->path_ = path;
    module->handle_ = handle;

    ::dlerror();
    void* symbol = ::dlsym(handle, HALVORN_ADDON_ENTRY_NAME);
    if (!symbol) {
        error = std::string("has no entry point ") + HALVORN_ADDON_ENTRY_NAME;
        return nullptr;
    }
    auto entry = reinterpret_cast<HalvornAddOnEntry>(symbol);
    const HalvornAddOnModule* info = nullptr;
    try {
        info = entry(&kHost);
    } catch (...) {
        error = std::string("its ") + HALVORN_ADDON_ENTRY_NAME + " failed";
        return nullptr;
    }
    if (!info) {
        error = std::string("its ") + HALVORN_ADDON_ENTRY_NAME + " gave no types";
        return nullptr;
    }
    // The version is tested before the other fields are read, because their layout is only known
    // when it matches.
    if (info->abiVersion != HALVORN_ADDON_ABI_VERSION) {
        error = "was built for add-on interface version " + std::to_string(info->abiVersion) + ", the game has " +
                std::to_string(HALVORN_ADDON_ABI_VERSION);
        return nullptr;
    }
    // A count of 0 with a null list is accepted. A count of -1 or 4097, or 3 types with a null
    // list, is refused.
    if (info->typeCount < 0 || info->typeCount > kMaxTypes || (info->typeCount > 0 && !info->types)) {
        error = "lists " + std::to_string(info->typeCount) + " add-on types without a usable list";
        return nullptr;
    }
    module->info_ = info;
    return module;
}

AddOnModule::~AddOnModule() {
    // The type table and its functions live in the library, so instances made through `create`
    // must be destroyed before the last shared_ptr goes.
    if (handle_) ::dlclose(handle_);
}

int AddOnModule::typeCount() const { return info_ ? info_->typeCount : 0; }

// There is no range check: `i` must be from 0 to typeCount() - 1, which also rules out a module
// without info.
const HalvornAddOnType& AddOnModule::type(int i) const { return info_->types[i]; }

std::string AddOnModule::LastError() const {
    if (!info_ || !info_->lastError) return "";
    try {
        const char* text = info_->lastError();
        // The text is copied because the pointer belongs to the module and its next failure may
        // change it.
        return text ? std::string(text) : std::string();
    } catch (...) {
        return "";
    }
}

}  // namespace Halvorn::Core
