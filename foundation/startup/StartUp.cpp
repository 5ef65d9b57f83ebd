// The first scene's start-up sequence, bundle tips and error line.
#include "foundation/startup/StartUp.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Version.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/services/CommunityService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/account/AccountManagerUI.h"
#include "foundation/ads/ADUtility.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/startup/ITutorialSceneManager.h"
#include "foundation/state/StateLayers.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/mods/ModCacheManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/state/GameDataManager.h"

namespace Halvorn::Core {

using Engine::Debug;

// Static, so handlers can be added before a StartUp exists, and they stay when one is destroyed.
Engine::Event<> StartUp::OnVehicleCacheLoaded;

namespace {
// Does nothing for an entity that is unset or gone, so a scene may leave out a bar.
void Show(const Engine::Ref<Engine::Entity>& e, bool on) {
    if (e) e->SetActive(on);
}
}  // namespace

void StartUp::Start() {
    // The start buttons are the children "Start", "Tutorial" and "Settings" of StartupBtn.
    if (StartupBtn) {
        // The click handlers keep a Ref and test it, as a click may come after this component is
        // gone.
        Engine::Ref<StartUp> self(this);
        if (Engine::Entity* b = StartupBtn->Find("Start"))
            if (auto* button = b->GetComponent<Engine::Button>())
                button->onClick.Add([self] { if (self) self->StartUpAction(); });
        if (Engine::Entity* b = StartupBtn->Find("Tutorial"))
            if (auto* button = b->GetComponent<Engine::Button>())
                button->onClick.Add([self] { if (self) self->StartUpTutorial(); });
        // "Settings" opens the settings window, from which the control settings and the other small screens
        // are reached.
        if (Engine::Entity* b = StartupBtn->Find("Settings"))
            if (auto* button = b->GetComponent<Engine::Button>()) button->onClick.Add([] { uGUI_QualitySetting::Open(); });
    }
    StartRoutine(StartUpRoutine());
}

// Only stores the text; Update shows it later. The queue is shared with the log callback, so each
// access takes errorMutex_. Warnings and plain messages are dropped.
void StartUp::OnLogMessage(const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
    if (type != Engine::LogType::Error && type != Engine::LogType::Assert && type != Engine::LogType::Exception) return;
    std::lock_guard<std::mutex> lock(errorMutex_);
    ErrorQueue.push_back(condition + " \n " + stackTrace);
}

std::size_t StartUp::pendingErrors() const {
    std::lock_guard<std::mutex> lock(errorMutex_);
    return ErrorQueue.size();
}

// Runs the numbered steps over many frames. The log subscription comes first, so errors from later
// steps reach the error line, for instance a missing "RuntimeSupport".
Engine::Routine StartUp::StartUpRoutine() {
    // 1. Error catcher, community service, bars; this entity stays until a map has loaded through its buttons.
    logToken_ = Debug::Subscribe([this](const std::string& c, const std::string& st, Engine::LogType t) {
        // This callback holds a bare this, unlike the button handlers, so it must be unsubscribed
        // before the object goes; OnDestroy does that.
        OnLogMessage(c, st, t);
    });
    // Tells OnDestroy that logToken_ is valid, in case the component goes before this routine has
    // run.
    subscribed_ = true;
    Engine::CommunityService::Initialize();
    Show(loadingBar, true);
    Show(producerBar, true);
    Engine::DontDestroyOnLoad(transform().root()->entity());

    // 2-3. Version line and the first loading text.
    if (versionText)
        versionText->text = std::string("Core:") + GameDataManager::LocalVersion + " Engine:" + Engine::EngineVersion() +
                            " - Free";
    if (loadingText) loadingText->text = "Initial Game Engine. Please Wait.";

    // 4-5. The service set, kept for the whole run.
    auto request = Engine::Resources::LoadAsync("RuntimeSupport");
    while (!request->isDone()) co_await Engine::NextFrame();
    // Stays null when the template is missing. The sequence still goes on: step 8 logs its own
    // error and the start buttons appear.
    Engine::Entity* services = nullptr;
    if (auto tpl = Engine::AssetCast<Engine::EntityTemplate>(request->result())) {
        services = tpl->Instantiate();
        Engine::DontDestroyOnLoad(services);
    } else {
        Debug::LogError("The built-in resource \"RuntimeSupport\" is missing or is not a template");
    }
    co_await Engine::WaitForSeconds(0.5f);

    // 6. Settings: graphics applied, language chosen.
    uGUI_QualitySetting::Init();
    co_await Engine::WaitForSeconds(0.5f);

    // 7. Mod-vehicle cache.
    if (uGUI_QualitySetting::graphic.IsCompressVehicleMods()) AssetBundleManager::modCacheManager.LoadFile();
    // Raised whether or not the cache file was read, so a subscriber cannot take it as proof that
    // compression is on.
    if (OnVehicleCacheLoaded.HasSubscribers()) OnVehicleCacheLoaded.Invoke();

    // 8. The asset loader: mod-folder scan now, then the manifest and the queue routine.
    AssetLoader* loader = nullptr;
    if (services)
        if (Engine::Entity* child = services->Find("AssetLoader")) loader = child->GetComponent<AssetLoader>();
    if (loader) loader->Init();
    else Debug::LogError("The service set has no child \"AssetLoader\" with an AssetLoader");
    // Step 9 takes an empty queue for finished, so requests have to be queued by the end of this
    // second for the wait to see them.
    co_await Engine::WaitForSeconds(1.0f);

    // 9. Wait for every queued request.
    while (!AssetBundleManager::assetTaskQueue.empty()) {
        if (loadingText)
            loadingText->text = "Assets To Load: " + std::to_string(AssetBundleManager::assetTaskQueue.size());
        // Gives the frame back on each pass, so the queue can shrink between two looks at it.
        co_await Engine::WaitForEndOfFrame();
    }

    // 10. Start buttons.
    ShowStartButtons();
}

void StartUp::ShowStartButtons() {
    Show(LoadingBtn, false);
    Show(StartupBtn, true);
    Show(loadingBar, false);
    if (LanMode) LanMode->onClick.Add([] { Engine::SceneManager::LoadScene("Lobby"); });
    // Set before OnStartUp, so its handlers already find the flag true.
    startButtonsShown_ = true;
    OnStartUp.Invoke();
    AccountManagerUI::Init(accountManagerUI.get());
    auto p = Engine::Platform::Current();
    if (p != Engine::RuntimePlatform::WindowsPlayer && p != Engine::RuntimePlatform::WindowsEditor)
        Show(workShopBar, false);
}

// Runs two independent displays, tips and errors. Each shows one entry, moves its own deadline and
// looks again once that has passed. A tip taken at 10 s with a duration of 3 stays until after 13
// s. An empty queue hides the display without moving the deadline, so a new entry shows on the
// next update.
void StartUp::Update() {
    const float now = Engine::Time::time();
    if (now > lastUpdateABTipTime && assetBundleBar) {
        if (AssetBundleManager::tips.empty()) {
            if (assetBundleTipText) assetBundleTipText->text.clear();
            assetBundleBar->SetActive(false);
        } else {
            // Copied, because pop_front destroys the element that front() refers to.
            AssetBundleManager::ABTip tip = AssetBundleManager::tips.front();
            AssetBundleManager::tips.pop_front();
            if (assetBundleTipText) {
                assetBundleTipText->text = tip.tip;
                assetBundleTipText->color = tip.color;
            }
            assetBundleBar->SetActive(true);
            lastUpdateABTipTime = now + tip.duration;
        }
    }
    if (now > lastUpdatedErrorTime && errorText) {
        std::string line;
        bool have = false;
        {
            // The lock covers just the taking of the line. The entity calls below run without it,
            // so an error logged from them can enter OnLogMessage, which locks the same
            // non-recursive mutex, without a deadlock.
            std::lock_guard<std::mutex> lock(errorMutex_);
            if (!ErrorQueue.empty()) {
                line = std::move(ErrorQueue.front());
                ErrorQueue.pop_front();
                have = true;
            }
        }
        if (!have) {
            errorText->entity()->SetActive(false);
        } else {
            errorText->entity()->SetActive(true);
            errorText->text = line;
            // Each error stays for two seconds: one shown at 5 s gives way after 7 s.
            lastUpdatedErrorTime = now + 2.0f;
        }
    }
}

void StartUp::StartUpAction() {
    ADUtility::Initialize();
    auto map = MapDataManager::Instance ? MapDataManager::Instance->GetMapData("garage") : nullptr;
    // The start screen is destroyed from the callback, not here, so it stays up while the garage
    // is being requested.
    Engine::Ref<StartUp> self(this);
    StartRoutine(AssetBundleManager::RequestScene(map, nullptr, [self] {
        if (self) Engine::Destroy(self->entity());
    }));
}

void StartUp::StartUpTutorial() {
    // Set before the scene is requested, so the mark is already there while the map loads.
    if (CommonDataManager::Instance) CommonDataManager::Instance->SetEnterTutorial();
    auto map = MapDataManager::Instance ? MapDataManager::Instance->GetMapData("Tutorial") : nullptr;
    Engine::Ref<StartUp> self(this);
    StartRoutine(AssetBundleManager::RequestScene(map, nullptr, [self] {
        // Looked up in the callback because the tutorial manager comes with the map. If there is
        // none, the error is logged and the start screen still goes.
        if (auto* tutorial = Engine::Entity::FindObjectOfType<ITutorialSceneManager>()) tutorial->Initialize();
        else Engine::Debug::LogError("The map \"Tutorial\" has no tutorial scene manager");
        if (self) Engine::Destroy(self->entity());
    }));
}

void StartUp::OnDestroy() {
    if (subscribed_) Debug::Unsubscribe(logToken_);
    subscribed_ = false;
}

namespace {
// OnDestroy leaves the static event alone, so its handlers are cleared through this registered
// state entry.
const Engine::GameStateRegistrar kStartUpState{"StartUp", {kFoundationStateLayer, 0},
                                               [] { StartUp::OnVehicleCacheLoaded.Clear(); }};
}

}  // namespace Halvorn::Core
