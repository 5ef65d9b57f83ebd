// Choosing the language table from the settings and refreshing the localized widgets of every kind.
#include "foundation/localization/uGUI_Localization.h"

#include "engine/assets/TextAsset.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MaterialWidgets.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

std::shared_ptr<Engine::TextAsset> Table(const std::string& name, const std::string& text) {
    auto t = std::make_shared<Engine::TextAsset>();
    t->name = name;
    t->text = text;
    return t;
}

// Tables exist for Chinese, English and Russian only. Ukrainian is left out so that option 3 can
// stand for a missing table.
struct LocalizationTest : ::testing::Test {
    uGUI_Localization* localization = nullptr;

    void SetUp() override {
        Engine::Runtime::Reset();
        // The statics are cleared before the component is created, because its Awake claims
        // Instance. Clearing them afterwards would leave Instance null, and Choose would only log
        // a warning.
        uGUI_Localization::ResetStatics();
        uGUI_QualitySetting::ResetStatics();
        localization = Engine::Entity::Create("Localization")->AddComponent<uGUI_Localization>();
        localization->Languages = {Table("Lang_CN", "Start=开始\nTutorial=教程"),
                                   Table("Lang_EN", "Start=Start\nTutorial=Training ground"),
                                   Table("Lang_RU", "Start=Начать\nTutorial=Обучение")};
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        uGUI_Localization::ResetStatics();
        uGUI_QualitySetting::ResetStatics();
    }

    // Takes the path the settings take: the option is stored first, then ChangeLanguage makes the
    // Instance read it back. Option 2, for example, becomes "RU" and selects "Lang_RU".
    void Choose(int option) {
        uGUI_QualitySetting::graphic.langOption = option;
        uGUI_Localization::ChangeLanguage(-7);  // the argument plays no part
    }

    // Builds an entity with a widget of type W and a uGUI_Localsize beside it. Key and kind are
    // set only after the component has been added, so the text appears with a later load or
    // enable.
    template <class W>
    std::pair<W*, uGUI_Localsize*> Widget(const std::string& key, LocalizeComponentType kind) {
        Engine::Entity* e = Engine::Entity::Create(key);
        W* w = e->AddComponent<W>();
        auto* l = e->AddComponent<uGUI_Localsize>();
        l->Key = key;
        l->ComponentType = kind;
        return {w, l};
    }
};

}  // namespace

TEST_F(LocalizationTest, TheTableFollowsTheSettingsLanguageOption) {
    EXPECT_EQ(uGUI_Localization::Instance, localization);
    EXPECT_EQ(uGUI_Localization::curretLanguage, "EN");
    EXPECT_FALSE(uGUI_Localization::Loaded);
    EXPECT_EQ(uGUI_Localsize::GetContent("Start"), "Start") << "before any table the key shows";

    int loads = 0;
    uGUI_Localization::onLangLoaded.Add([&] { ++loads; });
    Choose(2);
    EXPECT_EQ(uGUI_Localization::curretLanguage, "RU");
    EXPECT_TRUE(uGUI_Localization::Loaded);
    EXPECT_EQ(uGUI_Localsize::GetContent("Start"), "Начать");
    EXPECT_EQ(uGUI_Localsize::GetContent("NoSuchKey"), "NoSuchKey");
    Choose(0);
    EXPECT_EQ(uGUI_Localsize::GetContent("Tutorial"), "教程");
    // An option that names no language keeps the language in use.
    Choose(9);
    EXPECT_EQ(uGUI_Localization::curretLanguage, "CN");
    EXPECT_EQ(uGUI_Localsize::GetContent("Start"), "开始");
    // The loads are options 2, 0 and 9. The unknown option keeps "CN" but still rebuilds that
    // table and raises the event again.
    EXPECT_EQ(loads, 3);
}

TEST_F(LocalizationTest, AMissingTableShowsKeysLogsAnErrorAndRaisesNothing) {
    // A good table is loaded first, so the test shows that a failed load empties the look-up
    // instead of keeping the old texts. The listener is added afterwards and so does not count
    // this load.
    Choose(1);
    int loads = 0;
    uGUI_Localization::onLangLoaded.Add([&] { ++loads; });
    TestSupport::LogCapture log;
    Choose(3);  // no "Lang_UA" here
    EXPECT_EQ(uGUI_Localization::curretLanguage, "UA");
    EXPECT_EQ(uGUI_Localsize::GetContent("Start"), "Start");
    // The English text of "Start" equals its key, so the check above would pass with the old table
    // too; this one tells the two apart.
    EXPECT_TRUE(uGUI_Localization::LanguageKey.empty());
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Lang_UA"));

    // With no table at all the loaded flag stays down.
    uGUI_Localization::ResetStatics();
    // ResetStatics cleared Instance, so this component claims it although the fixture's one is
    // still alive. Its only table is a null pointer, which Initialize skips.
    auto* bare = Engine::Entity::Create("Bare")->AddComponent<uGUI_Localization>();
    bare->Languages = {nullptr};
    Choose(1);
    EXPECT_FALSE(uGUI_Localization::Loaded);
}

// The vehicle test scene's service set comes from a bundle packed from the data folder, whose tables keep their
// folder in their names.
TEST_F(LocalizationTest, ATablePackedWithItsFolderInItsNameIsFound) {
    // "Localization/Lang_EN" is cut to "Lang_EN" and matches. "Localization/XLang_RU" is cut to
    // "XLang_RU", which must not match "Lang_RU", as it would if only the end of the name were
    // compared.
    localization->Languages = {Table("Localization/Lang_CN", "Start=开始"), Table("Localization/Lang_EN", "Start=Go"),
                               Table("Localization/XLang_RU", "Start=Начать")};
    Choose(1);
    EXPECT_TRUE(uGUI_Localization::Loaded);
    EXPECT_EQ(uGUI_Localsize::GetContent("Start"), "Go");
    TestSupport::LogCapture log;
    Choose(2);  // only a table of another name ends in "Lang_RU"
    EXPECT_EQ(uGUI_Localsize::GetContent("Start"), "Start");
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 1);
}

TEST_F(LocalizationTest, DeviceLanguagesMapToOptions) {
    using L = Engine::SystemLanguage;
    // English, German and Unknown all take the default branch, so a device language without its
    // own option gets English.
    const std::pair<L, int> cases[] = {{L::Chinese, 0},   {L::ChineseSimplified, 0}, {L::ChineseTraditional, 0},
                                       {L::Russian, 2},   {L::Ukrainian, 3},         {L::English, 1},
                                       {L::German, 1},    {L::Unknown, 1}};
    for (auto [language, option] : cases)
        EXPECT_EQ(uGUI_Localization::DeviceLanguageOption(language), option) << Engine::SystemLanguageName(language);
}

TEST_F(LocalizationTest, EveryWidgetKindShowsTheTextAndFollowsLaterLoads) {
    auto [text, textL] = Widget<Engine::Text>("Start", LocalizeComponentType::Text);
    text->text = "as authored";

    auto [field, inputL] = Widget<Engine::InputField>("Tutorial", LocalizeComponentType::MD_Input);
    auto* hint = Engine::Entity::Create("Hint", &field->entity()->transform())->AddComponent<Engine::Text>();
    field->placeholder = hint;
    // The MD_ components are added after the uGUI_Localsize on the same entity, so they have to be
    // found when a table arrives and not when the localizer is created.
    auto* input = field->entity()->AddComponent<Engine::MD_Input>();

    auto [toggle, switchL] = Widget<Engine::Toggle>("Start", LocalizeComponentType::MD_Switch);
    auto* sw = toggle->entity()->AddComponent<Engine::MD_Switch>();
    auto [toggle2, checkL] = Widget<Engine::Toggle>("Tutorial", LocalizeComponentType::MD_CheckBox);
    auto* check = toggle2->entity()->AddComponent<Engine::MD_CheckBox>();

    auto [page, pageL] = Widget<Engine::MD_TabPage>("Start", LocalizeComponentType::MD_TabPage);
    // A tab page is reached through this reference; without it the localizer only warns.
    pageL->tabPage = page;

    auto [drop, dropL] = Widget<Engine::Dropdown>("Tutorial", LocalizeComponentType::MD_DropDown);
    auto* md = drop->entity()->AddComponent<Engine::MD_DropDown>();

    // Enabled before the first table: nothing changes until it arrives.
    EXPECT_EQ(text->text, "as authored");
    Choose(1);
    EXPECT_EQ(text->text, "Start");
    EXPECT_EQ(input->hintText(), "Training ground");
    EXPECT_EQ(hint->text, "Training ground");
    // A switch or check box has a label for each state, and both get the same text.
    EXPECT_EQ(sw->onLabel(), "Start");
    EXPECT_EQ(sw->offLabel(), "Start");
    EXPECT_EQ(check->offLabel(), "Training ground");
    EXPECT_EQ(page->tabName(), "Start");
    EXPECT_EQ(md->buttonText(), "Training ground");

    Choose(2);
    EXPECT_EQ(text->text, "Начать");
    EXPECT_EQ(hint->text, "Обучение");
    EXPECT_EQ(check->onLabel(), "Обучение");
    EXPECT_EQ(page->tabName(), "Начать");
    EXPECT_EQ(md->buttonText(), "Обучение");
}

TEST_F(LocalizationTest, ADisabledWidgetCatchesUpWhenEnabledAgain) {
    auto [text, l] = Widget<Engine::Text>("Start", LocalizeComponentType::Text);
    Choose(1);
    text->entity()->SetActive(false);
    Choose(2);
    // The Russian load passed the inactive widget by, so it still shows the English text; enabling
    // it brings in the current table.
    EXPECT_EQ(text->text, "Start");
    text->entity()->SetActive(true);
    EXPECT_EQ(text->text, "Начать");

    // A destroyed widget leaves nothing subscribed behind.
    const std::size_t before = uGUI_Localization::onLangLoaded.Count();
    Engine::DestroyImmediate(text->entity());
    // The widget held exactly one subscription. The load that follows raises the event once more,
    // which would call into the destroyed widget if the subscription were still there.
    EXPECT_EQ(uGUI_Localization::onLangLoaded.Count(), before - 1);
    Choose(0);
}

TEST_F(LocalizationTest, AWidgetOnTheWrongKindOfEntityOnlyWarns) {
    TestSupport::LogCapture log;
    // The first entity has no MD_DropDown component, and the second never gets its tabPage set.
    // Both must end in a warning, not an error.
    Widget<Engine::Text>("Start", LocalizeComponentType::MD_DropDown);
    Widget<Engine::Text>("Start", LocalizeComponentType::MD_TabPage);
    Choose(1);
    EXPECT_TRUE(log.Contains("has no MD_DropDown"));
    EXPECT_TRUE(log.Contains("no tab page is set"));
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
}

TEST_F(LocalizationTest, ASecondServiceSetDoesNotTakeOverTheTables) {
    auto* second = Engine::Entity::Create("Second")->AddComponent<uGUI_Localization>();
    EXPECT_EQ(uGUI_Localization::Instance, localization);
    // The second component never became Instance, so its OnDestroy leaves the pointer alone.
    // Destroying the first one clears it, and no other takes its place.
    Engine::DestroyImmediate(second->entity());
    EXPECT_EQ(uGUI_Localization::Instance, localization);
    Engine::DestroyImmediate(localization->entity());
    EXPECT_EQ(uGUI_Localization::Instance, nullptr);
    TestSupport::LogCapture log;
    Choose(1);
    EXPECT_TRUE(log.Contains("no language tables"));
}
