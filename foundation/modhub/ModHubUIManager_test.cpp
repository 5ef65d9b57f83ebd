// The mod hub on a real mod folder: its rows, switches kept in the preferences for the next start, package
// descriptions read from each folder's own file, and the hub button.
#include "foundation/modhub/ModHubUIManager.h"

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Url.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/mods/ModActivationData.h"
#include "testing/foundation/ModTestFixture.h"

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Plays whole game starts over mod folders made on disk. A test first lays out the folders and
// saves the ignore list, since StartWithHub builds the panel by hand and runs the start that reads
// both. The test then checks the rows, clicks switches or calls View to fill the detail panel. The
// row helpers work through `hub`, which each StartWithHub sets anew, so after a second start they
// read the new panel. Settings pass from one start to the next through the preferences, not
// through the panel.
struct ModHubTest : ModTest::ModTestFixture {
    ModHubUIManager* hub = nullptr;

    Engine::Text* AddText(const char* name, Engine::Entity* parent) {
        return Engine::Entity::Create(name, &parent->transform())->AddComponent<Engine::Text>();
    }
    // The panel as the start screen carries it.
    ModHubUIManager* MakeHub() {
        Engine::Entity* root = Engine::Entity::Create("ModHub");
        Engine::Entity* bar = Engine::Entity::Create("ModHubBtnBar", &root->transform());
        auto* button = Engine::Entity::Create("ModHubBtn", &bar->transform())->AddComponent<Engine::Button>();
        Engine::Entity* list = Engine::Entity::Create("ModList", &root->transform());
        Engine::RectTransform::Of(list)->sizeDelta = {300.0f, 40.0f};
        Engine::Entity* row = Engine::Entity::Create("Template", &list->transform());
        // The height of 30 is what the list's final size is worked out from: two rows make 60.
        Engine::RectTransform::Of(row)->sizeDelta = {300.0f, 30.0f};
        Engine::Entity* toggle = Engine::Entity::Create("Toggle", &row->transform());
        toggle->AddComponent<Engine::Toggle>();
        AddText("Label", toggle);
        AddText("Date", row);
        Engine::Entity::Create("View", &row->transform())->AddComponent<Engine::Button>();
        Engine::Entity* detail = Engine::Entity::Create("ModDetail", &root->transform());
        // Hidden from the beginning, so finding it active later proves that a description was
        // really shown.
        detail->SetActive(false);

        // The component is added before its gui fields are filled. That works because StartWithHub
        // runs the first frame only after MakeHub has returned.
        hub = root->AddComponent<ModHubUIManager>();
        hub->gui.modHubBtnBar = bar;
        hub->gui.Template = row;
        hub->gui.ModHubBtn = button;
        hub->gui.ModList = Engine::RectTransform::Of(list);
        hub->gui.modDetail = detail;
        hub->gui.modName = AddText("Name", detail);
        hub->gui.description = AddText("Description", detail);
        hub->gui.author = AddText("Author", detail);
        hub->gui.supportURL = AddText("SupportURL", detail);
        hub->gui.meta = AddText("Meta", detail);
        return hub;
    }
    // A run of the game with the hub on its start screen.
    void StartWithHub() {
        Fresh();
        MakeHub();
        Engine::Runtime::Frame(1.0f / 60.0f);
        Start();
        RunUntilIdle();
    }
    void MakeDescription(const fs::path& file, const std::string& modName) {
        // The second literal needs its own delimiter x, because the text alert(1)" contains the
        // two characters that would end a plain raw string. The name is pasted in without
        // escaping, so it must not hold quotes or backslashes.
        MakeBundle(file, "info.modpackdata",
                   R"({"name":"Info","type":"ModPackageData","payload":{"modName":")" + modName +
                       R"x(","author":"Ann","supportURL":"javascript:alert(1)","modVersion":"2.1"}})x");
    }
    std::string Label(std::size_t row) const {
        return hub->rows[row]->Find("Toggle/Label")->GetComponent<Engine::Text>()->text;
    }
    Engine::Toggle* Switch(std::size_t row) const { return hub->rows[row]->Find("Toggle")->GetComponent<Engine::Toggle>(); }
    // Views a row's description and waits for its file to be read.
    void View(std::size_t row) {
        hub->rows[row]->Find("View")->GetComponent<Engine::Button>()->Click();
        // All 400 frames run, with at least 0.2 seconds of real sleep, and there is no early exit.
        // A test that expects nothing to appear therefore waits just as long as one that expects a
        // text.
        for (int i = 0; i < 400; ++i) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
};

}  // namespace

TEST_F(ModHubTest, ListsActiveFoldersThenSwitchedOffOnesAndFitsTheList) {
    for (const char* f : {"A Linux", "B Linux"}) fs::create_directories(mods() / f);
    ModActivationData off;
    // Of these three entries only B Linux may become a row. Gone Linux has no folder made for it,
    // and Installs must not be listed either.
    off.ModsIgnoreList = {ModDirOf("B Linux"), ModDirOf("Installs"), ModDirOf("Gone Linux")};
    off.OnSave();
    StartWithHub();
    ASSERT_EQ(hub->rows.size(), 2u);
    EXPECT_EQ(Label(0), "Name:A Linux");
    EXPECT_TRUE(Switch(0)->isOn());
    EXPECT_EQ(Label(1), "Name:B Linux");
    EXPECT_FALSE(Switch(1)->isOn());
    const std::string date = hub->rows[0]->Find("Date")->GetComponent<Engine::Text>()->text;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The size check below then asks for some date after the label without fixing which one.
    EXPECT_EQ(date.rfind("Install Date:", 0), 0u);
    EXPECT_GT(date.size(), std::string("Install Date:").size());
    EXPECT_FALSE(hub->gui.Template->activeSelf());
    // One row's height per row.
    EXPECT_EQ(hub->gui.ModList->sizeDelta.y, 60.0f);
    // MakeHub gave the list a size of 300 by 40, so neither checked value can be left over from
    // the setup.
    EXPECT_EQ(hub->gui.ModList->sizeDelta.x, 0.0f);
}

TEST_F(ModHubTest, SwitchesAreKeptInThePreferencesAndTakeEffectAtTheNextStart) {
    for (const char* f : {"A Linux", "B Linux"}) fs::create_directories(mods() / f);
    ModActivationData off;
    off.ModsIgnoreList = {ModDirOf("B Linux")};
    off.OnSave();
    StartWithHub();
    Switch(0)->Click();  // A off
    Switch(1)->Click();  // B on
    // The list began with B alone. Switching A off adds it and switching B on removes it, so
    // comparing the whole text also catches a stale or doubled entry.
    EXPECT_EQ(Engine::Preferences::GetString("ModActivationData"),
              "{\"ModsIgnoreList\":[\"" + ModDirOf("A Linux") + "\"]}");
    // This run keeps what it loaded.
    EXPECT_EQ(AssetBundleManager::modDirs, std::vector<std::string>{ModDirOf("A Linux")});

    StartWithHub();
    EXPECT_EQ(AssetBundleManager::modDirs, std::vector<std::string>{ModDirOf("B Linux")});
    ASSERT_EQ(hub->rows.size(), 2u);
    // The order has turned round because active folders come first, and B is now the active one.
    EXPECT_EQ(Label(0), "Name:B Linux");
    EXPECT_EQ(Label(1), "Name:A Linux");
    EXPECT_FALSE(Switch(1)->isOn());
}

TEST_F(ModHubTest, EachFolderShowsItsOwnDescriptionEvenWhenSwitchedOff) {
    Engine::Url::ClearOpened();
    MakeDescription(mods() / "A Linux/info.modpackdata", "Pack A");
    TestSupport::WriteFile(mods() / "A Linux/readme.txt", "hello");
    MakeDescription(mods() / "B Linux/info.modpackdata", "Pack B");
    ModActivationData off;
    off.ModsIgnoreList = {ModDirOf("B Linux")};
    off.OnSave();
    StartWithHub();
    ASSERT_EQ(hub->rows.size(), 2u);

    // The switched-off folder is viewed first. Viewing A afterwards must replace the texts of B in
    // the same panel.
    View(1);
    ASSERT_TRUE(hub->gui.modDetail->activeSelf());
    EXPECT_EQ(hub->gui.modName->text, "Pack B");
    View(0);
    EXPECT_EQ(hub->gui.modName->text, "Pack A");
    EXPECT_EQ(hub->gui.author->text, "Ann");
    // The payload written by MakeDescription has no description, so this is a default text, as are
    // the Tested and Build values in the meta line.
    EXPECT_EQ(hub->gui.description->text, "The Description of the mod");
    // Shown as it is and never opened.
    EXPECT_EQ(hub->gui.supportURL->text, "javascript:alert(1)");
    EXPECT_EQ(hub->gui.meta->text, "Version : 2.1 Tested: 2018.1.1 Vista Build: Default Files: info.modpackdata readme.txt ");
    EXPECT_TRUE(Engine::Url::Opened().empty());
}

TEST_F(ModHubTest, NoSingleDescriptionOrABadOneShowsNothing) {
    MakeDescription(mods() / "Two Linux/one.modpackdata", "One");
    MakeDescription(mods() / "Two Linux/two.modpackdata", "Two");
    MakeBundle(mods() / "Odd Linux/odd.modpackdata", "odd.modpackdata", R"({"name":"T","type":"Text","payload":"?"})");
    StartWithHub();
    ASSERT_EQ(hub->rows.size(), 2u);
    // Capturing begins after the start, so only messages caused by the two views are counted.
    TestSupport::LogCapture log;
    View(0);  // "Odd Linux"
    EXPECT_FALSE(hub->gui.modDetail->activeSelf());
    EXPECT_TRUE(log.Contains("Illegal Mod"));
    View(1);  // "Two Linux"
    EXPECT_FALSE(hub->gui.modDetail->activeSelf());
    // Still one message, the one from Odd Linux: a folder with two descriptions shows nothing and
    // does not log this text.
    EXPECT_EQ(log.Count("Illegal Mod"), 1);
}

TEST_F(ModHubTest, TheHubButtonOpensTheModHubPage) {
    Engine::Url::ClearOpened();
    StartWithHub();
    hub->gui.ModHubBtn->Click();
    // Comparing the whole list also proves that one click opens the page once.
    EXPECT_EQ(Engine::Url::Opened(), std::vector<std::string>{hub->modHubURL});
}

TEST_F(ModHubTest, OnIPhoneTheHubBarIsHidden) {
    // Platform and streaming path have to be set before StartWithHub, which builds and runs the
    // hub. The Tanks folder must not turn into a row.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::IPhonePlayer);
    Engine::Paths::SetStreamingAssetsPath((install / "streaming").string());
    fs::create_directories(install / "streaming/extra/Tanks");
    StartWithHub();
    EXPECT_FALSE(hub->gui.modHubBtnBar->activeSelf());
    EXPECT_TRUE(hub->rows.empty());
}
