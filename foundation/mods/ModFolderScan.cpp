// The mod-folder scan run once during start-up, before the bundle manifest loads.
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/mods/ModActivationData.h"
#include "foundation/mods/ModCacheManager.h"
#include "foundation/mods/ScriptableModManager.h"

namespace Halvorn::Core {

ModCacheManager AssetBundleManager::modCacheManager;

namespace {
ModActivationData gActivation;
}  // namespace

std::string AssetBundleManager::GetModDir() {
    using P = Engine::RuntimePlatform;
    switch (Engine::Platform::Current()) {
        // Every desktop player keeps its mods beside the game data.
        case P::WindowsPlayer:
        case P::WindowsEditor:
        case P::LinuxPlayer:
        case P::OSXPlayer: return Engine::Paths::DataPath() + "/../mods/";
        case P::IPhonePlayer: return Engine::Paths::StreamingAssetsPath() + "/extra/";
        case P::Android: return Engine::Paths::PersistentDataPath() + "/mods/";
        default: return "";
    }
}

void AssetBundleManager::Init(AssetLoader* loader) {
    MonoActiveObject = loader;
    modCacheManager.Init(loader);

    // The loading screen every scene request shows: made once, kept for the whole run, hidden while idle.
    if (!SceneLoadEffect) {
        if (auto screen = Engine::Resources::Load<Engine::EntityTemplate>("UI/LoadingEffect")) {
            Engine::Entity* effect = screen->Instantiate();
            Engine::DontDestroyOnLoad(effect);
            effect->SetActive(false);
            SceneLoadEffect = effect;
        }
    }

    gActivation = ModActivationData();
    gActivation.OnLoad();

    auto* scriptable = Engine::Entity::Create("ScriptableModManager")->AddComponent<ScriptableModManager>();

    const std::string modDir = GetModDir();
    if (modDir.empty()) return;
    Engine::FileSystem::CreateDirectory(modDir);
    for (const char* fixed : {"Installs", "User Sights", "External Data", "Decal Texture"})
        Engine::FileSystem::CreateDirectory(modDir + fixed);

    for (const std::string& dir : Engine::FileSystem::GetDirectories(modDir)) {
        auto slash = dir.find_last_of('/');
        std::string name = slash == std::string::npos ? dir : dir.substr(slash + 1);
        if (name.find("User Sights") != std::string::npos || name.find("Decal Texture") != std::string::npos ||
            name.find("Installs") != std::string::npos || name.find("External Data") != std::string::npos)
            continue;
        Engine::Debug::LogWarning("Mod folders are not read by this build yet: " + dir);
    }
    scriptable->Mount();
}

}  // namespace Halvorn::Core
