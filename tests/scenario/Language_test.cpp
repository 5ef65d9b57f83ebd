// The language of the start screen on the real start-up: from the device on a first run, from the settings
// screen afterwards, and kept from one run to the next; the settings screen's restart pop-up on the real content.
#include "tests/scenario/GameFixture.h"

#include "engine/platform/Preferences.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "foundation/startup/StartUp.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/CommonDataManager.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Both language and settings state live in statics, so they are cleared before and after each
// test, and the device language is pinned to English. Without that, the labels would depend on the
// machine or on the test that ran before. Restart then replays a second start inside one test.
struct LanguageTest : TestSupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        ResetLanguageAndSettings();
        Engine::DeviceLanguage::SetOverride(Engine::SystemLanguage::English);
        Engine::Screen::Reset();
    }
    void TearDown() override {
        // The base fixture is taken down first, the reverse of SetUp, so the statics are cleared
        // only after it has finished with the game.
        GameFixture::TearDown();
        ResetLanguageAndSettings();
        // An empty optional drops the override altogether, so the English or Ukrainian set by one
        // test does not carry over to the next.
        Engine::DeviceLanguage::SetOverride(std::nullopt);
        Engine::Screen::Reset();
    }
    static void ResetLanguageAndSettings() {
        uGUI_Localization::ResetStatics();
        uGUI_QualitySetting::ResetStatics();
    }

    StartUp* startUp() { return Engine::Entity::FindObjectOfType<StartUp>(true); }
    bool ReachButtons() {
        return ReachStartButtons(10.0f);
    }
    // The start screen's three button labels.
    std::vector<std::string> Labels() {
        // The result has three entries in a fixed order, which kEnglish and kRussian follow. A
        // label that is not found turns into "<missing>", so the comparison fails with a readable
        // difference instead of a null pointer being followed.
        std::vector<std::string> out;
        for (const char* b : {"Start", "Tutorial", "LanMode"}) {
            Engine::Entity* label = startUp()->StartupBtn->Find(std::string(b) + "/Label");
            out.push_back(label ? label->GetComponent<Engine::Text>()->text : "<missing>");
        }
        return out;
    }
    bool SavesDone() {
        // A manager that does not exist yet counts as not done. The test waits here before
        // Restart, because the second run can only find a choice that has reached the files.
        return RunUntil([] { return CommonDataManager::Instance && !CommonDataManager::Instance->isSaving; }, 2.0f);
    }
    // A second run on the same install folder: everything of this run is gone, the files stay.
    void Restart() {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        GameDataManager::ResetStatics();
        GameEventManager::ResetActions();
        // This leaves the device override alone, so after a restart the device still reports the
        // language the test gave it.
        ResetLanguageAndSettings();
        Engine::Preferences::SetFilePath(playerDir() + "/prefs.json");  // read again, as at a start
        OpenFirstScene();
    }
};

const std::vector<std::string> kEnglish{"Start", "Tutorial", "Network Game"};
const std::vector<std::string> kRussian{"Начать", "Обучение", "Сетевая игра"};

}  // namespace

TEST_F(LanguageTest, TheLanguageChosenInTheSettingsShowsOnTheStartScreenAndInTheNextRun) {
    TestSupport::LogCapture log;
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    EXPECT_EQ(Labels(), kEnglish);
    ASSERT_NE(uGUI_QualitySetting::Instance, nullptr);
    EXPECT_EQ(Engine::Screen::width(), 1440) << "first run: three quarters of the screen";

    uGUI_QualitySetting::Open();
    // Index 2 is the Russian entry. The same index is expected back from the dropdown after the
    // restart, next to the language code "RU".
    uGUI_QualitySetting::Instance->LangOption->Select(2);
    // No frame runs between the selection and this read, so the labels have to change within the
    // Select call itself.
    EXPECT_EQ(Labels(), kRussian);
    ASSERT_TRUE(SavesDone());
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);

    // The device still says English; the stored choice wins.
    Restart();
    ASSERT_TRUE(ReachButtons());
    EXPECT_EQ(Labels(), kRussian);
    EXPECT_EQ(uGUI_Localization::curretLanguage, "RU");
    EXPECT_EQ(uGUI_QualitySetting::Instance->LangOption->value(), 2);
    // The capture has been open since before the first run, so this covers both runs. Exceptions
    // count here too, and each message is reported separately.
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception) ADD_FAILURE() << e.message;
}

TEST_F(LanguageTest, AFirstRunFollowsTheDeviceLanguage) {
    // This replaces the English set in SetUp and has to come before the first scene opens, since
    // the start-up is what picks the language.
    Engine::DeviceLanguage::SetOverride(Engine::SystemLanguage::Ukrainian);
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Почати", "Навчання", "Мережева гра"}));
    // The choice is in force in memory as option 3, while the stored settings still hold -1.
    // Following the device therefore does not by itself write a choice to the store.
    EXPECT_EQ(uGUI_QualitySetting::graphic.langOption, 3);
    EXPECT_EQ(CommonDataManager::Instance->GetGraphicSetting().langOption, -1) << "stored with the next save";
}

TEST_F(LanguageTest, ANewShaderTargetAsksForARestartThroughTheServicePopup) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    ASSERT_NE(PopMessageManager::Instance, nullptr);
    ASSERT_NE(AssetShaderManager::Instance, nullptr);
    uGUI_QualitySetting::Open();
    // Index 1 selects the cartoon shader. The target changes at once, and the popup only asks for
    // the restart that goes with it.
    uGUI_QualitySetting::Instance->RendererType->Select(1);
    EXPECT_EQ(AssetShaderManager::Instance->targetShader, TargetShader::Cartoon);
    PopMessageManager* pop = PopMessageManager::Instance;
    ASSERT_TRUE(pop->popBar->activeInHierarchy());
    EXPECT_EQ(pop->popText->text, "Require Restart Game");
    EXPECT_EQ(pop->popCancel->entity()->Find("Label")->GetComponent<Engine::Text>()->text, "Cancel");
    // Cancel must close the popup and must not ask the runtime to quit, which is why both are
    // checked after the click.
    pop->popCancel->Click();
    EXPECT_FALSE(pop->popBar->activeSelf());
    EXPECT_FALSE(Engine::Runtime::quitRequested());
}
