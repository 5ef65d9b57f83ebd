// The settings window on a small real window resource and a real settings store: first run, every option
// reaching the engine, the language choice, the restart pop-up, camera heights and the gun-sight export.
#include "foundation/settings/uGUI_QualitySetting.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/FoundationTypes.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "foundation/sights/UserSightData.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Q = Engine::QualitySettings;

namespace {

// Builds the settings window from a JSON resource written to a temporary folder, works its widgets
// as a player would, and checks what reaches the engine settings, the live record and the store.
// The fixture resets the process-wide state, then StartServices makes the store, localization,
// shader and pop-up services, and StartWindow makes the window on top of them. A test that needs a
// preset record, platform or preference must set it before StartWindow, because the window reads
// them as it starts. Engine effects show at once, while a save takes some frames, so checks on
// saved data mostly follow FinishSaves.
const char* const kToggles[] = {"FullResoultion", "HighTextureQuality", "PostProcessing", "MotionBlur", "Shadow",
                                "VSync", "AdvanceTrack", "Antialiasing", "Blooming", "Anisotropic", "PlayBGM",
                                "DisableChat", "QuickMod", "HDR"};

// The window: root with the component, "Canvas" whose first child "Panel" holds every widget.
std::string WindowJson() {
    // Both strings grow in step: refs binds the component's fields to widgets by path, and widgets
    // holds the child entities themselves. For "Shadow", refs gains
    // ,"Shadow":"Canvas/Panel/Shadow:Toggle" and widgets gains an entity of that name with a
    // Toggle.
    std::string refs, widgets;
    // The one name serves as field name, entity name and path end, so it must match the reflected
    // field letter for letter, odd spellings included. An empty fields argument leaves the
    // "fields" key out altogether.
    auto add = [&](const std::string& name, const std::string& type, const std::string& fields) {
        refs += ",\"" + name + "\":\"Canvas/Panel/" + name + ":" + type + "\"";
        widgets += std::string(widgets.empty() ? "" : ",") + "{\"name\":\"" + name + "\",\"components\":[{\"type\":\"" +
                   type + "\"" + (fields.empty() ? "" : ",\"fields\":" + fields) + "}]}";
    };
    // All toggles start off in the resource, so one that is on later got its state from the
    // settings record.
    for (const char* t : kToggles) add(t, "Toggle", "{\"isOn\":false}");
    // The position in the list is the number that gets stored: choosing "Cartoon" saves
    // shaderOptions 1 and "Mobile" saves 2. Reordering the options would change what the tests
    // select.
    add("RendererType", "Dropdown", R"({"options":[{"text":"Desktop"},{"text":"Cartoon"},{"text":"Mobile"}]})");
    // The order must match the language numbers: langOption 2 is RU and 3 is UA.
    add("LangOption", "Dropdown", R"({"options":[{"text":"CN"},{"text":"EN"},{"text":"RU"},{"text":"UA"}]})");
    // Whole steps from 0 to 2 are levels, not metres; level 0 gives 30 m and level 2 gives 100 m.
    add("ShadowDistanceLevel", "Slider", R"({"minValue":0,"maxValue":2,"wholeNumbers":true})");
    // The distances the tests set, 8, 12.5 and 14, lie inside this range; a new test value should
    // too.
    add("CameraDistance", "Slider", R"({"minValue":5,"maxValue":20})");
    add("UIScale", "Slider", R"({"minValue":0.75,"maxValue":1.75})");
    add("ExportSight", "Button", "");
    add("ExportSightPath", "Text", "");
    add("cameraHeight", "InputField", "");
    // Every entry in refs begins with a comma, so substr(1) drops the first one to keep the JSON
    // valid. The nesting matters as well: panel() finds the panel as the first child of the first
    // child of the root.
    return "{\"type\":\"Template\",\"payload\":{\"name\":\"Settings\","
           "\"components\":[{\"type\":\"uGUI_QualitySetting\",\"fields\":{" + refs.substr(1) + "}}],"
           "\"children\":[{\"name\":\"Canvas\",\"children\":[{\"name\":\"Panel\","
           "\"children\":[" + widgets + "]}]}]}}";
}

// Makes a language table with the single key "Start", enough to tell from its text which language
// was loaded.
std::shared_ptr<Engine::TextAsset> Table(const std::string& code, const std::string& start) {
    auto t = std::make_shared<Engine::TextAsset>();
    t->name = "Lang_" + code;
    t->text = "Start=" + start + "\n";
    return t;
}

// Gives each test a fresh temporary folder and null service pointers. The services belong to their
// entity, not to the fixture, so the pointers must not be used once the runtime has been reset.
struct SettingsWindowTest : ::testing::Test {
    TestSupport::TempDir dir;
    CommonDataManager* store = nullptr;
    AssetShaderManager* shaders = nullptr;
    PopMessageManager* pop = nullptr;

    // The data folder is one level below the temporary folder; the "saves" and "mods" folders the
    // tests look at are its neighbours, not its children.
    std::string dataDir() const { return (dir / "halvorn_Data").string(); }

    // Settings, localization, screen and quality state is static and would carry over from one
    // test to the next, so it is reset before anything is made. The types are registered here
    // because the window resource names its components by type.
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::RegisterEngineTypes();
        RegisterFoundationTypes();
        uGUI_QualitySetting::ResetStatics();
        uGUI_Localization::ResetStatics();
        StoreCipherSettings::Reset();
        Q::Reset();
        Engine::Screen::Reset();
        // The default platform for the tests. It leaves vertical sync alone, so tests about sync
        // or other platforms switch it themselves.
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        // A fixed device language keeps the results from depending on the machine that runs the
        // tests.
        Engine::DeviceLanguage::SetOverride(Engine::SystemLanguage::English);
        TestSupport::WriteFile(dir / "halvorn_Data/Resources/UI/Settings.json", WindowJson());
        Engine::Paths::SetDataPath(dataDir());
        Engine::Resources::SetDataPath(dataDir());
        // A preferences file in the new folder means no "Resolution" key exists yet, which is what
        // makes a start count as the first run.
        Engine::Preferences::SetFilePath((dir / "prefs.json").string());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        uGUI_QualitySetting::ResetStatics();
        uGUI_Localization::ResetStatics();
        Q::Reset();
        // Undoes the 60 frames per second that the iPhone test leaves behind.
        Engine::Application::SetTargetFrameRate(-1);
        Engine::Screen::Reset();
        Engine::DeviceLanguage::SetOverride(std::nullopt);
        // Moves the preferences off this test's file, so that later use does not touch prefs.json.
        Engine::Preferences::SetFilePath((dir / "unused-prefs.json").string());
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // The services the window works with, started like the service set's.
    void StartServices() {
        Engine::Entity* services = Engine::Entity::Create("RuntimeSupport");
        store = services->AddComponent<CommonDataManager>();
        auto* localization = services->AddComponent<uGUI_Localization>();
        // The tables stand in the same order as the options of LangOption, so index 3 is Ukrainian
        // in both.
        localization->Languages = {Table("CN", "开始"), Table("EN", "Start"), Table("RU", "Начать"), Table("UA", "Почати")};
        shaders = services->AddComponent<AssetShaderManager>();
        // The pop-up's bar, text and buttons are built and bound by hand here, since no resource
        // supplies them.
        Engine::Entity* bar = Engine::Entity::Create("PopBar", &services->transform());
        pop = services->AddComponent<PopMessageManager>();
        pop->popBar = bar;
        pop->popText = Engine::Entity::Create("Text", &bar->transform())->AddComponent<Engine::Text>();
        pop->popConfirm = Engine::Entity::Create("Confirm", &bar->transform())->AddComponent<Engine::Button>();
        pop->popCancel = Engine::Entity::Create("Cancel", &bar->transform())->AddComponent<Engine::Button>();
        // Lets the services run a frame before the window exists. Tests that preset the record
        // change store->commonData after this call and before StartWindow.
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    // Services, then the window as start-up makes it, its first frame, and the player opening it.
    uGUI_QualitySetting* StartWindow(bool open = true) {
        // A test may have started the services already to edit the record. Making a second set
        // would replace the store pointer and lose that edit.
        if (!store) StartServices();
        uGUI_QualitySetting::Init();
        // The frame must come before Open: Init leaves the panel hidden, and the window gets its
        // first frame in that state, as at start-up.
        Engine::Runtime::Frame(1.0f / 60.0f);
        if (open) uGUI_QualitySetting::Open();
        return uGUI_QualitySetting::Instance;
    }
    // Runs frames until the store has finished saving, at most 30, which is half a second of game
    // time. A failed ASSERT returns from this helper only; the calling test carries on but is
    // marked as failed.
    void FinishSaves() {
        for (int i = 0; i < 30 && store->isSaving; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        ASSERT_FALSE(store->isSaving);
    }
    // The store's record, as opposed to the live uGUI_QualitySetting::graphic. The two can differ:
    // a language taken from the device is in the live record before it is in this one.
    const GraphicSetting& stored() const { return store->commonData.graphicSetting; }
    // Needs the window to exist, and depends on Canvas and Panel being first children in
    // WindowJson.
    static Engine::Entity* panel() {
        return uGUI_QualitySetting::Settings->transform().GetChild(0)->GetChild(0)->entity();
    }
};

}  // namespace

TEST_F(SettingsWindowTest, InitMakesOneHiddenWindowThatOpenShowsAndKeepsAcrossScenes) {
    int initialized = 0;
    // Subscribed before StartWindow, because the event is raised while the window starts and a
    // later listener would miss it.
    uGUI_QualitySetting::OnInitialized.Add([&] { ++initialized; });
    uGUI_QualitySetting* window = StartWindow(false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->entity(), uGUI_QualitySetting::Settings.get());
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(window->entity()->scene(), Engine::SceneManager::PersistentScene());

    uGUI_QualitySetting::Open();
    EXPECT_TRUE(panel()->activeSelf());
    // A second Init reuses the window but still hides the panel, even though Open had just shown
    // it.
    uGUI_QualitySetting::Init();
    EXPECT_EQ(uGUI_QualitySetting::Instance, window) << "made once";
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(Engine::Entity::FindObjectsOfType<uGUI_QualitySetting>(true).size(), 1u);
}

TEST_F(SettingsWindowTest, AMissingWindowResourceIsReported) {
    // Has to come before Init, which loads the resource; SetUp has already written the file.
    fs::remove(dir / "halvorn_Data/Resources/UI/Settings.json");
    TestSupport::LogCapture log;
    StartServices();
    // Calls Init directly, because StartWindow would go on to Open the window that could not be
    // made.
    uGUI_QualitySetting::Init();
    EXPECT_EQ(uGUI_QualitySetting::Instance, nullptr);
    EXPECT_TRUE(log.Contains("UI/Settings"));
}

TEST_F(SettingsWindowTest, TheFirstRunRendersAtThreeQuartersOfTheScreen) {
    ASSERT_FALSE(Engine::Preferences::HasKey("Resolution"));
    StartWindow();
    // The stored choice is 0 for reduced, while the stored size stays the full 1920 by 1080. Only
    // the rendered size is scaled: 1920 * 0.75 = 1440 and 1080 * 0.75 = 810. Keeping the full size
    // is what lets the toggle return to it.
    EXPECT_EQ(Engine::Preferences::GetInt("Resolution", -1), 0);
    EXPECT_EQ(Engine::Preferences::GetInt("ScreenWidth"), 1920);
    EXPECT_EQ(Engine::Preferences::GetInt("ScreenHeight"), 1080);
    EXPECT_EQ(Engine::Screen::width(), 1440);
    EXPECT_EQ(Engine::Screen::height(), 810);
    EXPECT_TRUE(Engine::Screen::fullScreen());
    EXPECT_FALSE(uGUI_QualitySetting::graphic.isFullResoultion);

    // Full resolution renders at the stored size, off again at three quarters of it.
    uGUI_QualitySetting::Instance->FullResoultion->Click();
    EXPECT_EQ(Engine::Screen::width(), 1920);
    EXPECT_EQ(Engine::Screen::height(), 1080);
    FinishSaves();
    EXPECT_TRUE(stored().isFullResoultion);
    uGUI_QualitySetting::Instance->FullResoultion->Click();
    EXPECT_EQ(Engine::Screen::width(), 1440);
    FinishSaves();
    EXPECT_FALSE(stored().isFullResoultion);
}

TEST_F(SettingsWindowTest, ALaterStartKeepsTheStoredScreenSize) {
    // Written before the window starts, so it finds an earlier choice and keeps 1366 by 768
    // instead of recording the current screen size.
    Engine::Preferences::SetInt("Resolution", 0);
    Engine::Preferences::SetInt("ScreenWidth", 1366);
    Engine::Preferences::SetInt("ScreenHeight", 768);
    StartWindow();
    EXPECT_EQ(Engine::Screen::width(), 1025);  // 1024.5 rounded
    // 768 * 0.75 is exactly 576, so only the width shows the rounding.
    EXPECT_EQ(Engine::Screen::height(), 576);
}

TEST_F(SettingsWindowTest, WidgetsShowTheStoredSettingsWithoutSavingThem) {
    StartServices();
    GraphicSetting g;
    g.isShadow = true;
    g.isHDTexture = false;
    g.shaderOptions = 1;
    g.langOption = 2;
    g.shadowDistanceLevel = 2;
    g.playerCameraDistance = 14.0f;
    // Replaces the whole record before the window reads it. Fields not set above keep their
    // defaults, which is why AdvanceTrack is expected to be on.
    store->commonData.graphicSetting = g;
    uGUI_QualitySetting* w = StartWindow();
    // Extra frames give a save set off by filling in the widgets time to reach the disk, so that
    // the check for common.json means something.
    Engine::Runtime::RunFrames(5);
    EXPECT_TRUE(w->Shadow->isOn());
    EXPECT_FALSE(w->HighTextureQuality->isOn());
    EXPECT_TRUE(w->AdvanceTrack->isOn());
    EXPECT_EQ(w->RendererType->value(), 1);
    EXPECT_EQ(w->LangOption->value(), 2);
    EXPECT_FLOAT_EQ(w->ShadowDistanceLevel->value(), 2.0f);
    EXPECT_FLOAT_EQ(w->CameraDistance->value(), 14.0f);
    EXPECT_FALSE(fs::exists(dir / "saves/common.json")) << "showing a value is not a change";
}

TEST_F(SettingsWindowTest, EachOptionReachesTheEngineAndIsSaved) {
    // Set before the start because the Linux default would leave the sync count untouched and the
    // "sync every frame" step could not pass.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::WindowsPlayer);
    uGUI_QualitySetting* w = StartWindow();
    // The state before any change: full-size textures, no shadows, sync count 2 and 50 m. The
    // steps below are clicks that flip these, so a changed default would turn their meaning round.
    EXPECT_EQ(Q::masterTextureLimit(), 0);
    EXPECT_EQ(Q::shadows(), Q::ShadowQuality::Disable);
    EXPECT_EQ(Q::vSyncCount(), 2);
    EXPECT_FLOAT_EQ(Q::shadowDistance(), 50.0f);

    // One change and its two proofs: act works the widget, applied asks the engine, and saved
    // inspects a record and is used for both the stored and the live one.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> applied;
        std::function<bool(const GraphicSetting&)> saved;
    };
    // The steps share one window and build on each other. Where applied just returns true, the
    // step checks only that the choice is recorded.
    const Step steps[] = {
        {"half-size textures", [&] { w->HighTextureQuality->Click(); }, [] { return Q::masterTextureLimit() == 1; },
         [](const GraphicSetting& g) { return !g.isHDTexture; }},
        {"shadows", [&] { w->Shadow->Click(); }, [] { return Q::shadows() == Q::ShadowQuality::All; },
         [](const GraphicSetting& g) { return g.isShadow; }},
        {"sync every frame", [&] { w->VSync->Click(); }, [] { return Q::vSyncCount() == 1; },
         [](const GraphicSetting& g) { return g.isHighFrameRate; }},
        {"anisotropic", [&] { w->Anisotropic->Click(); },
         [] { return Q::anisotropicFiltering() == Q::AnisotropicFiltering::ForceEnable; },
         [](const GraphicSetting& g) { return g.isAnisotropic; }},
        {"shadow distance 30 m", [&] { w->ShadowDistanceLevel->SetValue(0.0f); },
         [] { return Q::shadowDistance() == 30.0f; },
         [](const GraphicSetting& g) { return g.shadowDistanceLevel == 0; }},
        {"shadow distance 100 m", [&] { w->ShadowDistanceLevel->SetValue(2.0f); },
         [] { return Q::shadowDistance() == 100.0f; },
         [](const GraphicSetting& g) { return g.shadowDistanceLevel == 2; }},
        {"cartoon shaders", [&] { w->RendererType->Select(1); },
         [&] { return shaders->targetShader == TargetShader::Cartoon; },
         [](const GraphicSetting& g) { return g.shaderOptions == 1; }},
        {"camera distance", [&] { w->CameraDistance->SetValue(12.5f); }, [] { return true; },
         [](const GraphicSetting& g) { return g.playerCameraDistance == 12.5f; }},
        {"interface scale", [&] { w->UIScale->SetValue(1.5f); }, [] { return true; },
         [](const GraphicSetting& g) { return g.uiScale == 1.5f; }},
        {"battle music off", [&] { w->PlayBGM->Click(); }, [] { return true; },
         [](const GraphicSetting& g) { return !g.isPlayBGM; }},
        {"chat off", [&] { w->DisableChat->Click(); }, [] { return true; },
         [](const GraphicSetting& g) { return g.isDisableChat; }},
        {"quick mods", [&] { w->QuickMod->Click(); }, [] { return true; },
         [](const GraphicSetting& g) { return g.isQuickMod; }},
        {"plain tracks", [&] { w->AdvanceTrack->Click(); }, [] { return true; },
         [](const GraphicSetting& g) { return !g.isAdvanceTrack; }},
        {"post-processing", [&] { w->PostProcessing->Click(); }, [] { return true; },
         [](const GraphicSetting& g) { return g.isPostProcess; }},
        {"HDR", [&] { w->HDR->Click(); }, [] { return true; }, [](const GraphicSetting& g) { return g.isHDR; }},
    };
    // applied is checked before FinishSaves on purpose: the engine must change at once, not when
    // the save ends. The live record is checked too, since saving reads the store's record back
    // into it.
    for (const auto& s : steps) {
        s.act();
        EXPECT_TRUE(s.applied()) << s.what;
        FinishSaves();
        EXPECT_TRUE(s.saved(stored())) << s.what;
        EXPECT_TRUE(s.saved(uGUI_QualitySetting::graphic)) << s.what;
    }
    // Switching filtering off again waits for the next start.
    w->Anisotropic->Click();
    EXPECT_EQ(Q::anisotropicFiltering(), Q::AnisotropicFiltering::ForceEnable);
}

TEST_F(SettingsWindowTest, SlidersTellTheirListenersAndLevelsOutsideTheTableLeaveTheDistance) {
    uGUI_QualitySetting* w = StartWindow();
    float distance = 0.0f, scale = 0.0f;
    // Added after the start, so these listeners sit on the live record while the two changes below
    // each save it and read it back. If that read replaced the listener lists, the later
    // HasSubscribers check would fail.
    uGUI_QualitySetting::graphic.onCameraDistanceChanged.Add([&](float v) { distance = v; });
    uGUI_QualitySetting::graphic.onUIScaleChanged.Add([&](float v) { scale = v; });
    w->CameraDistance->SetValue(8.0f);
    w->UIScale->SetValue(1.0f);
    EXPECT_FLOAT_EQ(distance, 8.0f);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_TRUE(uGUI_QualitySetting::graphic.onCameraDistanceChanged.HasSubscribers()) << "reading keeps listeners";

    // 77 is none of the distances the levels give, so it survives only if ReadSetting leaves the
    // distance alone. Level 7 goes straight into the record because the slider ends at 2.
    Q::SetShadowDistance(77.0f);
    store->commonData.graphicSetting.shadowDistanceLevel = 7;
    w->ReadSetting();
    EXPECT_FLOAT_EQ(Q::shadowDistance(), 77.0f);
}

TEST_F(SettingsWindowTest, TheLinuxPlayerLeavesVerticalSyncAloneAndIPhonesRunAtSixty) {
    Q::SetVSyncCount(0);
    uGUI_QualitySetting* w = StartWindow();
    // This switches the option on, which on Windows sets the count to 1; here it must stay at the
    // 0 set above.
    w->VSync->Click();
    EXPECT_EQ(Q::vSyncCount(), 0);
    EXPECT_NE(Engine::Application::targetFrameRate(), 60);
    // Changing the platform under a running window is enough, because ReadSetting applies the
    // settings again for the platform of the moment.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::IPhonePlayer);
    w->ReadSetting();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
}

TEST_F(SettingsWindowTest, OnAndroidTheFivePostProcessingChoicesAreHiddenAndOff) {
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
    StartServices();
    GraphicSetting& g = store->commonData.graphicSetting;
    // All five are on in the store, so finding them off in the live record proves that the
    // platform, not a default, turned them off.
    g.isAntialiasing = g.isMotionBlur = g.isPostProcess = g.isBlooming = g.isHDR = true;
    uGUI_QualitySetting* w = StartWindow();
    const GraphicSetting& live = uGUI_QualitySetting::graphic;
    EXPECT_FALSE(live.isAntialiasing || live.isMotionBlur || live.isPostProcess || live.isBlooming || live.isHDR);
    for (auto* t :
         {w->Antialiasing.get(), w->MotionBlur.get(), w->PostProcessing.get(), w->Blooming.get(), w->HDR.get()})
        EXPECT_FALSE(t->entity()->activeSelf()) << t->entity()->name;
    // The control case: an option outside the five keeps its widget.
    EXPECT_TRUE(w->Shadow->entity()->activeSelf());
}

TEST_F(SettingsWindowTest, TheDeviceLanguageChoosesTheTableAndIsStoredWithTheNextSave) {
    Engine::DeviceLanguage::SetOverride(Engine::SystemLanguage::Ukrainian);
    uGUI_QualitySetting* w = StartWindow();
    EXPECT_EQ(uGUI_Localization::curretLanguage, "UA");
    EXPECT_EQ(uGUI_Localization::LanguageKey.at("Start"), "Почати");
    // The stored -1 means no language chosen yet; the live record resolves it to 3, the place of
    // UA in the list.
    EXPECT_EQ(uGUI_QualitySetting::graphic.langOption, 3);
    EXPECT_EQ(w->LangOption->value(), 3);
    EXPECT_EQ(stored().langOption, -1) << "not saved until something changes";
    // Any change saves the whole live record, so a click on shadows also stores the language found
    // at the start.
    w->Shadow->Click();
    FinishSaves();
    EXPECT_EQ(stored().langOption, 3);

    // The player's own choice wins over the device's from then on.
    w->LangOption->Select(2);
    EXPECT_EQ(uGUI_Localization::curretLanguage, "RU");
    FinishSaves();
    EXPECT_EQ(stored().langOption, 2);
}

TEST_F(SettingsWindowTest, EverySaveReloadsTheLanguageTable) {
    StartWindow();
    int loads = 0;
    // Added after the start so that the load made while opening the window is not counted. No
    // frames run between the clicks, so each reload has to happen within the click itself.
    uGUI_Localization::onLangLoaded.Add([&] { ++loads; });
    uGUI_QualitySetting::Instance->Shadow->Click();
    uGUI_QualitySetting::Instance->Blooming->Click();
    EXPECT_EQ(loads, 2);
}

TEST_F(SettingsWindowTest, ANewShaderTargetAsksForARestart) {
    uGUI_QualitySetting* w = StartWindow();
    w->RendererType->Select(2);
    // The target changes as soon as it is selected; the pop-up only asks about the restart.
    EXPECT_EQ(shaders->targetShader, TargetShader::Mobile);
    ASSERT_TRUE(pop->popBar->activeSelf());
    EXPECT_EQ(pop->popText->text, "Require Restart Game");
    EXPECT_TRUE(pop->popCancel->entity()->activeSelf());
    pop->popCancel->Click();
    EXPECT_FALSE(Engine::Runtime::quitRequested());
    FinishSaves();
    EXPECT_EQ(stored().shaderOptions, 2) << "cancel keeps the choice for the next start";

    // Choosing another target raises the question again, and this time Confirm requests the quit.
    w->RendererType->Select(0);
    pop->popConfirm->Click();
    EXPECT_TRUE(Engine::Runtime::quitRequested());
}

TEST_F(SettingsWindowTest, CameraHeightsAreKeptPerVehicle) {
    uGUI_QualitySetting* w = StartWindow();
    int changed = 0;
    uGUI_QualitySetting::OnCameraHeightChanged.Add([&] { ++changed; });
    // Setting the text raises nothing by itself. Activating and then deactivating the field ends
    // an edit, which is what hands the text to the window.
    auto edit = [&](const std::string& text) {
        w->cameraHeight->SetTextWithoutNotify(text);
        w->cameraHeight->ActivateInputField();
        w->cameraHeight->DeactivateInputField();
    };
    edit("2.5");
    EXPECT_TRUE(store->GetCameraHeightList().empty()) << "no vehicle shown";

    // The camera height needs only the vehicle's name, so the missing sight does not matter here.
    uGUI_QualitySetting::CurrentSightData = {"Tiger I", nullptr};
    edit("2.5");
    // The second number replaces the first for the same vehicle: one entry remains, at 3.0, though
    // both edits raise the event.
    edit("3");
    TestSupport::LogCapture log;
    // Text that is not a number, the empty string included, logs an error, keeps the height at 3.0
    // and raises no event.
    edit("high");
    edit("");
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 2);
    ASSERT_EQ(store->GetCameraHeightList().size(), 1u);
    EXPECT_EQ(store->GetCameraHeightList()[0].vehicleName, "Tiger I");
    EXPECT_FLOAT_EQ(store->GetCameraHeightList()[0].height, 3.0f);
    EXPECT_EQ(changed, 2);
    FinishSaves();
    EXPECT_TRUE(fs::exists(dir / "saves/common.json"));
}

TEST_F(SettingsWindowTest, TheGunSightExportWritesOneFileInsideTheSightFolder) {
    uGUI_QualitySetting* w = StartWindow();
    const fs::path sights = dir / "mods/User Sights";
    TestSupport::LogCapture log;
    // With no vehicle set, the export stops with a message before it looks at any folder.
    w->ExportSight->Click();
    EXPECT_TRUE(log.Contains("no vehicle"));

    auto sight = std::make_shared<UserSightData>();
    sight->radialAngle = 120.0f;
    uGUI_QualitySetting::CurrentSightData = {"Tiger I", sight};
    // The export does not create "User Sights" itself: without the folder it logs a message and
    // the path text stays empty.
    w->ExportSight->Click();
    EXPECT_TRUE(log.Contains("does not exist"));
    EXPECT_TRUE(w->ExportSightPath->text.empty());

    fs::create_directories(sights);
    w->ExportSight->Click();
    const fs::path file = sights / "Tiger I.txt";
    ASSERT_TRUE(fs::exists(file));
    UserSightData read;
    ASSERT_TRUE(Engine::Json::FromJsonOverwrite(TestSupport::ReadFile(file), read));
    EXPECT_EQ(read.specificVehicle, "Tiger I");
    EXPECT_FLOAT_EQ(read.radialAngle, 120.0f);
    // The vehicle's name goes into the exported data only; the shared sight keeps its default, the
    // text "null".
    EXPECT_EQ(sight->specificVehicle, "null") << "the sight in use is left as it was";
    EXPECT_EQ(w->ExportSightPath->text,
              "Exported at " + fs::path(file).lexically_normal().generic_string());

    // A name from a mod cannot lead the file out of the folder.
    uGUI_QualitySetting::CurrentSightData = {"../../saves/common", sight};
    // Slashes in the name become underscores, giving ".._.._saves_common.txt". Left as they were,
    // the two ".." steps would climb from "mods/User Sights" to the temporary folder and end at
    // "saves/common.txt", which the last check rules out.
    w->ExportSight->Click();
    EXPECT_TRUE(fs::exists(sights / ".._.._saves_common.txt"));
    EXPECT_FALSE(fs::exists(dir / "saves/common.txt"));
}
