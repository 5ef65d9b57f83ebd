// The first scene's component: turns the bare engine into a running game. It shows the version, creates the
// service set that lives for the whole run, opens the settings, starts the asset loader (mod-folder scan and
// bundle manifest), waits until every queued request is served, then shows the start buttons and offers the
// account log-in. While it lives it shows bundle tips and error lines.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <deque>
#include <mutex>
#include <string>

namespace Engine {
class Button;
class Entity;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

class AccountManagerUI;

class StartUp : public Engine::Component {
public:
    Engine::Ref<Engine::Entity> StartupBtn;
    Engine::Ref<Engine::Entity> LoadingBtn;
    Engine::Ref<Engine::Button> LanMode;
    Engine::Ref<Engine::Text> versionText;
    Engine::Ref<Engine::Text> loadingText;
    Engine::Ref<Engine::Text> errorText;
    Engine::Ref<Engine::Text> assetBundleTipText;
    Engine::Ref<Engine::Entity> assetBundleBar;
    Engine::Ref<Engine::Entity> loadingBar;
    Engine::Ref<Engine::Entity> workShopBar;
    Engine::Ref<Engine::Entity> producerBar;
    Engine::Ref<AccountManagerUI> accountManagerUI;
    HALVORN_REFLECT(StartUp, StartupBtn, LoadingBtn, LanMode, versionText, loadingText, errorText, assetBundleTipText,
                    assetBundleBar, loadingBar, workShopBar, producerBar, accountManagerUI)

    // Raised once, when the start buttons appear.
    Engine::Event<> OnStartUp;
    // Raised once after the mod-vehicle cache step.
    static Engine::Event<> OnVehicleCacheLoaded;

    float lastUpdateABTipTime = 0.0f;
    float lastUpdatedErrorTime = 0.0f;

    // The start button: to the garage map.
    void StartUpAction();
    // The tutorial button: to the tutorial map.
    void StartUpTutorial();

    // Error lines waiting to be shown.
    std::size_t pendingErrors() const;
    bool startButtonsShown() const { return startButtonsShown_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUpRoutine();
    void OnLogMessage(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    void ShowStartButtons();

    mutable std::mutex errorMutex_;
    std::deque<std::string> ErrorQueue;
    Engine::EventToken logToken_ = 0;
    bool subscribed_ = false;
    bool startButtonsShown_ = false;
};

}  // namespace Halvorn::Core
