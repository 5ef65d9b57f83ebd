// The mod hub panel: folder list, switches for the next start, package descriptions.
#include "foundation/modhub/ModHubUIManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/mods/ModActivationData.h"
#include "foundation/mods/ModPackageData.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace Halvorn::Core {

using Engine::Debug;

namespace {

std::string FolderName(const std::string& fullPath) {
    std::string s = fullPath;
    while (!s.empty() && s.back() == '/') s.pop_back();
    const std::size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string DateText(const std::optional<Engine::FileSystem::TimePoint>& t) {
    if (!t) return "";
    const std::time_t secs = std::chrono::system_clock::to_time_t(*t);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[32];
    return std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local) ? std::string(buf) : std::string();
}

template <class T>
T* Child(Engine::Entity* row, const char* path) {
    Engine::Entity* e = row->Find(path);
    return e ? e->GetComponent<T>() : nullptr;
}

void SetText(const Engine::Ref<Engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

ModHubUIManager::ModHubUIManager() = default;
ModHubUIManager::~ModHubUIManager() = default;

void ModHubUIManager::Start() {
    if (Engine::Platform::Current() == Engine::RuntimePlatform::IPhonePlayer) {
        if (gui.modHubBtnBar) gui.modHubBtnBar->SetActive(false);
        return;
    }
    if (gui.Template) gui.Template->SetActive(false);
    if (gui.ModHubBtn) {
        Engine::Ref<ModHubUIManager> self(this);
        gui.ModHubBtn->onClick.Add([self] {
            if (self) Engine::Url::Open(self->modHubURL);
        });
    }
    Engine::Ref<ModHubUIManager> self(this);
    initializedToken_ = AssetLoader::OnInitialized.Add([self] {
        if (self) self->BuildList();
    });
    subscribed_ = true;
}

void ModHubUIManager::OnDestroy() {
    if (subscribed_) AssetLoader::OnInitialized.Remove(initializedToken_);
    subscribed_ = false;
}

void ModHubUIManager::BuildList() {
    if (built_) return;
    built_ = true;
    if (!gui.Template) {
        Debug::LogError("The mod hub has no row template");
        return;
    }
    ModActivationData& activation = AssetBundleManager::activationData;
    std::vector<std::string> entries = AssetBundleManager::modDirs;
    entries.insert(entries.end(), activation.ModsIgnoreList.begin(), activation.ModsIgnoreList.end());

    Engine::Transform* parent = gui.Template->transform().parent();
    for (const std::string& entry : entries) {
        const std::string name = FolderName(entry);
        if (name == "Installs" || !Engine::FileSystem::DirectoryExists(entry)) continue;
        Engine::Entity* row = Engine::Instantiate(*gui.Template, parent);
        row->SetActive(true);
        rows.emplace_back(row);
        if (auto* label = Child<Engine::Text>(row, "Toggle/Label")) label->text = "Name:" + name;
        if (auto* date = Child<Engine::Text>(row, "Date"))
            date->text = "Install Date:" + DateText(Engine::FileSystem::GetLastWriteTime(entry));
        Engine::Ref<ModHubUIManager> self(this);
        if (auto* view = Child<Engine::Button>(row, "View"))
            view->onClick.Add([self, entry] {
                if (self) self->ShowDescription(entry);
            });
        if (auto* toggle = Child<Engine::Toggle>(row, "Toggle")) {
            const auto& list = activation.ModsIgnoreList;
            toggle->SetIsOnWithoutNotify(std::find(list.begin(), list.end(), entry) == list.end());
            // The scan reads the list only at start, so a switch takes effect at the next start.
            toggle->onValueChanged.Add([entry](bool on) {
                auto& ignored = AssetBundleManager::activationData.ModsIgnoreList;
                auto it = std::find(ignored.begin(), ignored.end(), entry);
                if (!on && it == ignored.end()) ignored.push_back(entry);
                if (on && it != ignored.end()) ignored.erase(it);
                AssetBundleManager::activationData.OnSave();
            });
        }
    }

    // One row's height per row shown, so the scroll area fits the list whatever height it started with.
    if (gui.ModList) {
        float rowHeight = gui.ModList->sizeDelta.y;
        if (auto* rt = gui.Template->GetComponent<Engine::RectTransform>()) rowHeight = rt->sizeDelta.y;
        gui.ModList->sizeDelta = Engine::Vector2(0.0f, rowHeight * static_cast<float>(rows.size()));
    }
}

void ModHubUIManager::ShowDescription(const std::string& folder) {
    const std::vector<std::string> files = Engine::FileSystem::GetFiles(folder, "*.modpackdata");
    if (files.size() != 1) {
        // None, or more than one to choose from: no description rather than a wrong one.
        if (gui.modDetail) gui.modDetail->SetActive(false);
        return;
    }
    StartRoutine(LoadDescription(folder, files.front()));
}

Engine::Routine ModHubUIManager::LoadDescription(std::string folder, std::string file) {
    // Read from the folder's own file rather than by bare name through the registered folders, so that a
    // switched-off folder, or two folders with files of one name, each show their own description.
    auto request = Engine::AssetBundle::LoadFromFileAsync(file);
    while (!request->isDone()) co_await Engine::NextFrame();
    std::shared_ptr<Engine::AssetBundle> bundle = request->result();
    std::shared_ptr<ModPackageData> data;
    if (bundle && !bundle->GetAllAssetNames().empty()) {
        auto assetRequest = bundle->LoadAssetAsync(bundle->GetAllAssetNames().front());
        while (!assetRequest->isDone()) co_await Engine::NextFrame();
        data = Engine::AssetCast<ModPackageData>(assetRequest->result());
    }
    if (bundle) bundle->Unload(false);
    if (!data) {
        if (gui.modDetail) gui.modDetail->SetActive(false);
        Debug::LogWarning("Illegal Mod");
        co_return;
    }
    if (gui.modDetail) gui.modDetail->SetActive(true);
    SetText(gui.modName, data->modName);
    SetText(gui.description, data->description);
    SetText(gui.author, data->author);
    // Only ever shown: a mod's own address is never opened by the game.
    SetText(gui.supportURL, data->supportURL);
    std::string names;
    for (const std::string& f : Engine::FileSystem::GetFiles(folder, "*")) names += FolderName(f) + " ";
    SetText(gui.meta, "Version : " + data->modVersion + " Tested: " + data->testedGameVersion +
                          " Build: " + data->buildTarget + " Files: " + names);
}

}  // namespace Halvorn::Core
