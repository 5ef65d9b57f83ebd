// Every hub of game-wide state the game registers goes back to its program-start value on one reset, as a server
// hosting its next match in the same process needs; a hub registered without a row here fails, naming it.
#include "battles/bots/SimpleBotLogic.h"
#include "battles/manager/OfflineGameManager.h"
#include "battles/results/BattleRewardManager.h"
#include "battles/ui/BattleMainUIModule.h"
#include "engine/assets/LoaderPool.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameState.h"
#include "engine/core/MainThread.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/platform/Url.h"
#include "engine/render/Application.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TerrainSeams.h"
#include "engine/assets/Texture.h"
#include "engine/render/TextureRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentSet.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiRecorder.h"
#include "engine/ui/Screen.h"
#include "foundation/ads/ADUtility.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/controls/DragCustom.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/service/SupportDevManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/startup/StartUp.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/touch/MobileCameraBar.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletSound.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/look/CrewVoiceManager.h"
#include "vehicles/look/LODManger.h"
#include "vehicles/player/PlayerState.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

using namespace Engine;
namespace HC = Halvorn::Core;

namespace {

// Empty component for rows that need a component on an entity: one to start a routine from, one to
// be counted by ComponentSet.
struct Host : Component {};

// A routine that has no end of its own, so a count of zero after the reset means that the reset
// dropped it and not that it finished. Each wait of 100 s is also far longer than the 0.1 s frame
// the clock's row runs.
Routine Forever() {
    for (;;) co_await WaitForSeconds(100.0f);
}

// What each row's set-up leaves behind for its check.
struct Scratch {
    // Atomic because the loader's job writes it while the test's thread reads it.
    std::atomic<bool> loadFinished{false};
    // Set by the closure the main thread row posts, so it turns true as soon as anything drains
    // the queue with that closure still in it.
    bool postedRan = false;
    // Tells whether the row's own draw function answered the last draw. The check clears it before
    // each draw.
    bool fixedDrawAsked = false;
    // The reset does not touch this struct, so the reference reads as empty afterwards because its
    // entity is gone, not because somebody cleared it.
    Ref<Entity> sceneEntity;
    // Version read just after the two tiles were stitched. The check looks for a different number,
    // so it does not depend on what a reset counts to.
    unsigned seamsVersion = 0;
    // Shared ownership keeps the row's renderer alive past the reset. Its address therefore cannot
    // be reused by a new backend, and comparing addresses stays meaningful.
    std::shared_ptr<NullRenderer> renderer;
};

// One hub's entry in the table. The reset test calls change once, then isDefault twice: it must be
// false right after the change and true after the reset. A check therefore has to give the same
// answer when repeated, unless readTwice is off. Where a check joins several values with "and",
// one moved value makes it false, while after the reset each of them must be back.
struct Row {
    // Compared as text with the names from GameState::Names, so it must match the registered name
    // exactly, including the "Engine::" prefix where the hub has one.
    const char* name;
    // Moves the hub off its program-start value (and checks it moved).
    std::function<void(Scratch&)> change;
    // True when the hub is back at its program-start value.
    std::function<bool(Scratch&)> isDefault;
    // False where reading the hub uses up what the change left (running posted work).
    bool readTwice = true;
};

// Leaves the new entity in the world on purpose: the rows that use it rely on the reset to remove
// it and do not destroy it themselves.
Host* NewHost(const char* name) { return Entity::Create(name)->AddComponent<Host>(); }

// The table is built on the first call and shared by both tests. Its lambdas keep no state between
// runs, as what they leave for their checks goes into the Scratch passed in. Order matters at both
// ends: the clock's row first, the main thread's last.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // The world. The clock comes first: its change runs a frame, which would run what the others leave.
        {"Engine::Time",
         [](Scratch&) {
             // With the scale at 0.5 the check is already false. The frame below also moves the
             // elapsed time and the frame count, so the reset has three values to bring back.
             Time::SetTimeScale(0.5f);
             Runtime::Frame(0.1f);
         },
         [](Scratch&) { return Time::timeAsDouble() == 0.0 && Time::frameCount() == 0 && Time::timeScale() == 1.0f; }},
        {"Engine::LoaderPool",
         [](Scratch& s) {
             // The job holds a reference to the Scratch, so it must end before the test returns.
             // The check covers this: loadFinished is true after the reset only if the job has run
             // to its end by then.
             LoaderPool::Run([&s] {
                 // Holds the flag back long enough for the check right after the change to read
                 // false. Without the pause a quick loader thread could finish first, and the row
                 // would seem not to have moved the hub.
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                 s.loadFinished = true;
             });
         },
         [](Scratch& s) { return s.loadFinished.load(); }},
        {"Engine::Routines", [](Scratch&) { NewHost("routine host")->StartRoutine(Forever()); },
         [](Scratch&) { return Routines::Count() == 0; }},
        {"Engine::SceneManager", [](Scratch& s) { s.sceneEntity = Ref<Entity>(Entity::Create("scene entity")); },
         [](Scratch& s) { return !s.sceneEntity; }},
        {"Engine::PendingDestroys", [](Scratch&) { Destroy(Entity::Create("destroyed later"), 100.0f); },
         [](Scratch&) { return PendingDestroyCount() == 0; }},
        {"Engine::ComponentSet", [](Scratch&) { NewHost("component"); },
         [](Scratch&) { return ComponentSet::Count() == 0; }},
        {"Engine::Runtime", [](Scratch&) { Runtime::Quit(3); },
         [](Scratch&) { return !Runtime::quitRequested() && Runtime::exitCode() == 0; }},
        // The engine's hubs.
        {"Engine::Screen", [](Scratch&) { Screen::SetResolution(640, 480, false); },
         [](Scratch&) { return Screen::width() != 640 && Screen::fullScreen(); }},
        {"Engine::GuiRecorder",
         [](Scratch&) {
             GuiCall call;
             call.text = "left over";
             // The check looks for an empty list of calls, so one submitted call is enough to move
             // this hub.
             GuiRecorder::Default().Submit(call);
         },
         [](Scratch&) { return GuiRecorder::Default().calls().empty(); }},
        {"Engine::AdvertService",
         [](Scratch&) {
             AdvertService::Initialize("1234567", true);
             // Without this the service would still be waiting in the queue when the check asks
             // whether it is initialized. Draining also runs whatever earlier rows have posted.
             MainThread::Drain();  // the service starts on the main thread
             AdvertService::SetPlacement("video", true);
         },
         [](Scratch&) { return !AdvertService::IsInitialized() && !AdvertService::IsReady("video"); }},
        {"Engine::AnalyticsService", [](Scratch&) { AnalyticsService::CustomEvent("left over"); },
         [](Scratch&) { return AnalyticsService::Events().empty(); }},
        {"Engine::AudioRecorder",
         [](Scratch&) {
             auto* source = Entity::Create("speaker")->AddComponent<AudioSource>();
             // Stopping a source that was never played is enough, since the stop itself is
             // recorded as an event.
             AudioRecorder::Default().Stop(*source);
         },
         [](Scratch&) { return AudioRecorder::Events().empty(); }},
        {"Engine::AudioListener",
         [](Scratch&) {
             AudioListener::SetVolume(0.25f);
             AudioListener::SetPause(true);
         },
         [](Scratch&) { return AudioListener::volume() == 1.0f && !AudioListener::pause(); }},
        {"Engine::PhysicsWorld",
         [](Scratch&) {
             // A pull of -1 fails the check's "below -9" test, while program-start gravity passes
             // it. The threshold spares the row from naming the exact default.
             Physics::SetGravity(Vector3(0.0f, -1.0f, 0.0f));
             Physics::queriesHitTriggers = true;
         },
         [](Scratch&) { return Physics::gravity().y < -9.0f && !Physics::queriesHitTriggers; }},
        {"Engine::LayerMask", [](Scratch&) { LayerMask::SetLayerName(30, "Left Over"); },
         [](Scratch&) { return LayerMask::NameToLayer("Left Over") == -1; }},
        {"Engine::NavMesh",
         [](Scratch&) {
             NavMeshBuildSource floor;
             // A flat square of 40 by 40 units at height 0, centred on the origin.
             floor.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
             // Two triangles share the diagonal from corner 0 to corner 2. Both are wound so that
             // the cross product of their edges points up: for 0, 2, 1 the edges are (40, 0, 40)
             // and (40, 0, 0), which gives (0, 1600, 0). Swapping two indices would turn that
             // triangle to face down.
             floor.indices = {0, 2, 1, 0, 3, 2};
             NavMesh::Bake({floor});
         },
         [](Scratch&) { return !NavMesh::IsBuilt(); }},
        {"Engine::ScreenCapture", [](Scratch&) { ScreenCapture::CaptureScreenshot("left-over.png"); },
         [](Scratch&) { return ScreenCapture::pendingCount() == 0; }},
        {"Engine::RenderPipeline",
         [](Scratch& s) {
             // Kept in the Scratch as well as handed to the pipeline, because the check needs this
             // address after the pipeline has let go of it.
             s.renderer = std::make_shared<NullRenderer>();
             RenderPipeline::SetBackend(s.renderer);
         },
         [](Scratch& s) { return &RenderPipeline::backend() != s.renderer.get(); }},
        {"Engine::TextureRegistry",
         [](Scratch&) { TextureRegistry::Register("left over", std::make_shared<Texture>()); },
         [](Scratch&) { return TextureRegistry::Find("left over") == nullptr; }},
        {"Engine::QualitySettings",
         [](Scratch&) {
             QualitySettings::SetMasterTextureLimit(2);
             QualitySettings::SetShadowDistance(20.0f);
         },
         [](Scratch&) {
             return QualitySettings::masterTextureLimit() == 0 && QualitySettings::shadowDistance() == 150.0f;
         }},
        {"Engine::RenderSettings", [](Scratch&) { RenderSettings::fog = true; },
         [](Scratch&) { return !RenderSettings::fog; }},
        {"Engine::TerrainSeams",
         [](Scratch& s) {
             auto* a = Entity::Create("tile a")->AddComponent<Terrain>();
             auto* b = Entity::Create("tile b")->AddComponent<Terrain>();
             TerrainSeams::SetNeighbors(*a, b, nullptr, nullptr, nullptr);
             // Read after SetNeighbors, so that a version change made by the stitching itself
             // cannot pass for the reset's.
             s.seamsVersion = TerrainSeams::version();
         },
         // The tiles go with the world; a new version tells every stitched tile to forget its seams.
         [](Scratch& s) { return TerrainSeams::version() != s.seamsVersion; }},
        {"Engine::InputSystem", [](Scratch&) { Keyboard::current().FeedKeyDown(Key::W); },
         [](Scratch&) { return !Keyboard::current().isPressed(Key::W); }},
        {"Engine::Cursor",
         [](Scratch&) {
             Cursor::SetLockState(CursorLockMode::Locked);
             Cursor::SetVisible(false);
         },
         [](Scratch&) { return Cursor::lockState() == CursorLockMode::None && Cursor::visible(); }},
        {"Engine::Url", [](Scratch&) { Url::Open("https://example.org/left-over"); },
         [](Scratch&) { return Url::Opened().empty(); }},
        {"Engine::GUI", [](Scratch&) { GUI::color = Color::Yellow(); },
         [](Scratch&) { return GUI::color == Color::White(); }},
        {"Engine::EventSystem", [](Scratch&) { EventSystem::Current().PointerDown(7, Vector2(10.0f, 10.0f)); },
         [](Scratch&) { return EventSystem::Current().Pointer(7) == nullptr; }},
        {"Engine::Application", [](Scratch&) { Application::SetTargetFrameRate(30); },
         [](Scratch&) { return Application::targetFrameRate() == -1; }},
        // The foundation's hubs.
        {"AssetBundleManager",
         [](Scratch&) {
             HC::AssetBundleManager::vehicleABVariant = "left over";
             // The variant goes back to a fixed name and the folder list to empty, so the reset
             // must handle both.
             HC::AssetBundleManager::modDirs.push_back("left over");
         },
         [](Scratch&) {
             return HC::AssetBundleManager::vehicleABVariant == "clientextramesh" &&
                    HC::AssetBundleManager::modDirs.empty();
         }},
        {"GameDataManager", [](Scratch&) { HC::GameDataManager::OfflineMode = false; },
         [](Scratch&) { return HC::GameDataManager::OfflineMode; }},
        {"GameEventManager", [](Scratch&) { HC::GameEventManager::onPlayerVehicleDestroyed.Add([] {}); },
         [](Scratch&) { return !HC::GameEventManager::onPlayerVehicleDestroyed.HasSubscribers(); }},
        {"uGUI_Localization", [](Scratch&) { HC::uGUI_Localization::curretLanguage = "RU"; },
         [](Scratch&) { return HC::uGUI_Localization::curretLanguage == "EN"; }},
        {"uGUI_QualitySetting", [](Scratch&) { HC::uGUI_QualitySetting::OnCameraHeightChanged.Add([] {}); },
         [](Scratch&) { return !HC::uGUI_QualitySetting::OnCameraHeightChanged.HasSubscribers(); }},
        {"PoolManager", [](Scratch&) { HC::PoolManager::caches.push_back(std::make_shared<HC::PoolManager::Cache>()); },
         [](Scratch&) { return HC::PoolManager::caches.empty(); }},
        {"ADUtility", [](Scratch&) { HC::ADUtility::isBlockAD = true; },
         [](Scratch&) { return !HC::ADUtility::isBlockAD; }},
        {"SupportDevManager", [](Scratch&) { HC::SupportDevManager::notifiedPlayer = true; },
         [](Scratch&) { return !HC::SupportDevManager::notifiedPlayer; }},
        {"MouseLockModule",
         [](Scratch&) {
             HC::MouseLockModule::isHideMode = true;
             HC::MouseLockModule::isForceShow = true;
         },
         [](Scratch&) { return !HC::MouseLockModule::isHideMode && !HC::MouseLockModule::isForceShow; }},
        {"uGUI_ControllorSetting", [](Scratch&) { HC::uGUI_ControllorSetting::controlSetting.NormalSensity = 4.0f; },
         [](Scratch&) { return HC::uGUI_ControllorSetting::controlSetting.NormalSensity == 1.0f; }},
        {"DragCustom", [](Scratch&) { HC::DragCustom::OnPlayerModifyPos.Add([] {}); },
         [](Scratch&) { return !HC::DragCustom::OnPlayerModifyPos.HasSubscribers(); }},
        {"MobileCameraBar",
         [](Scratch&) {
             // Two separate events, each given its own subscriber: clearing one of them alone
             // would still fail the check.
             HC::MobileCameraBar::vehicleCameraInput.Add([](Vector2) {});
             HC::MobileCameraBar::flightCameraInput.Add([](Vector2) {});
         },
         [](Scratch&) {
             return !HC::MobileCameraBar::vehicleCameraInput.HasSubscribers() &&
                    !HC::MobileCameraBar::flightCameraInput.HasSubscribers();
         }},
        {"ScriptableModManager", [](Scratch&) { HC::ScriptableModManager::OnVehicleLoaded.Add([](int) {}); },
         [](Scratch&) { return !HC::ScriptableModManager::OnVehicleLoaded.HasSubscribers(); }},
        {"StartUp", [](Scratch&) { HC::StartUp::OnVehicleCacheLoaded.Add([] {}); },
         [](Scratch&) { return !HC::StartUp::OnVehicleCacheLoaded.HasSubscribers(); }},
        // The vehicles' hubs.
        {"Identity", [](Scratch&) { HC::Identity::GlobalTeamList.push_back(nullptr); },
         [](Scratch&) { return HC::Identity::GlobalTeamList.empty(); }},
        {"CrewVoiceManager", [](Scratch&) { HC::CrewVoiceManager::lastTimePlay = 12.0f; },
         [](Scratch&) { return HC::CrewVoiceManager::lastTimePlay == 0.0f; }},
        {"LODManger", [](Scratch&) { HC::LODManger::isFree = false; }, [](Scratch&) { return HC::LODManger::isFree; }},
        {"Bullet", [](Scratch&) { HC::Bullet::OnHitTerrain.Add([](HC::TerrainManager*, Vector3, float) {}); },
         [](Scratch&) { return !HC::Bullet::OnHitTerrain.HasSubscribers(); }},
        {"SPGCamera", [](Scratch&) { HC::SPGCamera::CameraToggleGodView.Add([](bool) {}); },
         [](Scratch&) { return !HC::SPGCamera::CameraToggleGodView.HasSubscribers(); }},
        {"PlayerState", [](Scratch&) { HC::PlayerState::UIs.emplace_back(Entity::Create("battle UI")); },
         [](Scratch&) { return HC::PlayerState::UIs.empty(); }},
        {"BulletSound",
         [](Scratch&) {
             // The listener's entity goes with the world, so a plain test for null would pass even
             // if the hub kept its old reference. Asking WasSet instead demands that the reference
             // itself was cleared.
             HC::BulletSound::listener = Ref<AudioListener>(Entity::Create("ears")->AddComponent<AudioListener>());
         },
         // Found again in the next world, never kept from the last.
         [](Scratch&) { return !HC::BulletSound::listener.WasSet(); }},
        {"SimpleBotLogic", [](Scratch&) { HC::SimpleBotLogic::warnedNoPatrolPoints = true; },
         [](Scratch&) { return !HC::SimpleBotLogic::warnedNoPatrolPoints; }},
        {"PlayerGameData",
         [](Scratch&) {
             // Unlike the listener above, this is checked with a plain test for null, which also
             // holds once the camera has gone with the world.
             HC::PlayerGameData::playerCamera = Ref<Camera>(Entity::Create("player camera")->AddComponent<Camera>());
         },
         [](Scratch&) { return !HC::PlayerGameData::playerCamera; }},
        // The battles' hubs.
        {"BattleMainUIModule",
         [](Scratch&) {
             // Checked through WasSet too, so a reference left pointing at the destroyed screen
             // counts as kept state.
             HC::BattleMainUIModule::instance = Entity::Create("battle screen")->AddComponent<HC::BattleMainUIModule>();
         },
         // The next battle makes its own screen, never finds the last one's.
         [](Scratch&) { return !HC::BattleMainUIModule::instance.WasSet(); }},
        {"BattleRewardManager",
         [](Scratch&) { HC::BattleRewardManager::battleRewardQueue.push_back(nullptr); },
         [](Scratch&) { return HC::BattleRewardManager::battleRewardQueue.empty(); }},
        // A test's fixed drop draws never reach the next run.
        {"BattleRewardData",
         [](Scratch& s) {
             // Stands in for the random draw and returns the lower bound each time, so a draw from
             // 0 to 101 gives 0. It captures the Scratch by reference and must be out of the hub
             // before the test's Scratch goes.
             HC::BattleRewardData::randomRange = [&s](int min, int) {
                 s.fixedDrawAsked = true;
                 return min;
             };
         },
         [](Scratch& s) {
             // The check after the change has already left this true. Without clearing it, the
             // check after the reset would fail even with the default draw back in place.
             s.fixedDrawAsked = false;
             // The guard matters because calling an empty std::function throws. The result of the
             // draw is ignored; what counts is whether the row's function answered.
             if (HC::BattleRewardData::randomRange) HC::BattleRewardData::randomRange(0, 101);
             // An empty function does not count as the default: the reset has to put a working
             // draw back, not just remove the row's.
             return HC::BattleRewardData::randomRange && !s.fixedDrawAsked;
         }},
        {"OfflineGameManager",
         [](Scratch&) { HC::OfflineGameManager::runningMode = Ref<Entity>(Entity::Create("a mode")); },
         [](Scratch&) { return !HC::OfflineGameManager::runningMode.WasSet() && !HC::OfflineGameManager::_Instance.WasSet(); }},
        // Last: other rows run posted work (the advert service starts on the main thread).
        {"Engine::MainThread", [](Scratch& s) { MainThread::Post([&s] { s.postedRan = true; }); },
         [](Scratch& s) {
             // Runs whatever is still queued, so a closure that survived the reset would set
             // postedRan here. Used before the reset, the same call would run the closure and
             // empty the queue, leaving the reset nothing to drop; hence readTwice is false for
             // this row.
             MainThread::Drain();
             return !s.postedRan;
         },
         false},
    };
    return rows;
}

}  // namespace

// Compares the table with the registered names in both directions, without changing any hub. A row
// whose hub is gone, a hub without a row and a duplicate on either side each fail under their own
// message.
TEST(GameStateTest, EveryRegisteredHubHasARowAndEachOnlyOnce) {
    // Counts instead of a plain set, since a set would hide a hub that registers its reset twice.
    std::map<std::string, int> registered;
    for (const auto& name : GameState::Names()) ++registered[name];
    std::set<std::string> rows;
    for (const Row& r : Rows()) {
        // The insert reports false when the name is already there, which catches a second row for
        // the same hub.
        EXPECT_TRUE(rows.insert(r.name).second) << "two rows for " << r.name;
        // A map's count is 0 or 1, so this asks whether the name is registered. How often it is
        // registered is checked in the loop below.
        EXPECT_EQ(registered.count(r.name), 1u) << r.name << " has a row but no longer registers its reset";
    }
    for (const auto& [name, count] : registered) {
        EXPECT_EQ(count, 1) << name << " registers its reset " << count << " times";
        EXPECT_TRUE(rows.count(name)) << name << " registers its reset but has no row in this table";
    }
}

// Changes the whole table before a single reset, so a hub must also come back when the others are
// off their start values and resets could disturb one another.
TEST(GameStateTest, OneResetBringsEveryHubBackToProgramStart) {
    // Other tests may have run in this process before, and what they left would blur which state
    // comes from the rows.
    Runtime::Reset();
    // Lives until the end of the test because closures left in the loader, the main thread's queue
    // and the reward draw refer to it.
    Scratch scratch;
    for (const Row& r : Rows()) {
        r.change(scratch);
        if (r.readTwice) {
            // Guards against a row that proves nothing: if its change had no effect, the check
            // after the reset would pass whether or not the hub resets. An expectation, not an
            // assertion, lets the remaining rows run and be reported too.
            EXPECT_FALSE(r.isDefault(scratch)) << r.name << ": the row's change did not move the hub";
        }
    }
    // As the frame loop's own reset, the fixtures' and a server's before its next match.
    Runtime::Reset();
    // Goes in table order again, so the main thread's check, which drains the queue, comes after
    // the others.
    for (const Row& r : Rows()) EXPECT_TRUE(r.isDefault(scratch)) << r.name << " kept its state through the reset";
    // The checks themselves call into the hubs, for example to draw a reward or drain the queue,
    // so the state is put back once more for the next test, while the Scratch is still alive.
    Runtime::Reset();
}
