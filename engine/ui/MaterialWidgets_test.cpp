// The material-style widgets hold the texts localisation gives them and show them on the widgets below.
#include "engine/ui/MaterialWidgets.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Drives the material widgets on real entities and reads back both the stored text and the Text
// component that shows it. The runtime is reset before and after each test because entities live
// in shared state. No frame is run here, so label updates come from the setters themselves or from
// the listener a toggle widget attaches when it is enabled. Labels are assigned before the text
// setters, which write to a label at the moment of the call.
struct WidgetMaterialTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(WidgetMaterialTest, InputHintGoesToThePlaceholderWithoutEndingAnEdit) {
    Entity* e = Entity::Create("CameraHeight");
    auto* field = e->AddComponent<InputField>();
    auto* hint = Entity::Create("Placeholder", &e->transform())->AddComponent<Text>();
    // SetHintText casts the placeholder to Text before writing, so the hint has to be a Text
    // component to receive anything.
    field->placeholder = hint;
    auto* md = e->AddComponent<MD_Input>();
    int ended = 0;
    field->onEndEdit.Add([&](const std::string&) { ++ended; });
    // Editing must be under way here, otherwise the zero count of ended edits below would prove
    // nothing.
    field->ActivateInputField();

    md->SetHintText("Camera height");
    EXPECT_EQ(md->hintText(), "Camera height");
    EXPECT_EQ(hint->text, "Camera height");
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(ended, 0);

    TestSupport::LogCapture log;
    // With neither a reference nor an InputField on the entity, field() gives null and SetHintText
    // stops at its warning.
    Entity::Create("Bare")->AddComponent<MD_Input>()->SetHintText("x");
    EXPECT_TRUE(log.Contains("no input field"));
}

TEST_F(WidgetMaterialTest, SwitchAndCheckBoxLabelsFollowTheirToggle) {
    for (int kind = 0; kind < 2; ++kind) {
        Entity* e = Entity::Create(kind ? "PostProcessing" : "Vsync");
        // The toggle is added before the widget so that OnEnable can find it through GetComponent
        // and subscribe to it.
        auto* toggle = e->AddComponent<Toggle>();
        auto* label = Entity::Create("Label", &e->transform())->AddComponent<Text>();
        MD_Toggle* md = kind ? static_cast<MD_Toggle*>(e->AddComponent<MD_CheckBox>())
                             : static_cast<MD_Toggle*>(e->AddComponent<MD_Switch>());
        md->label = label;
        md->SetLabels("On", "Off");
        EXPECT_EQ(label->text, "On");

        // The click goes to the toggle, not the widget, so the new label text has to arrive
        // through onValueChanged.
        toggle->Click();
        EXPECT_FALSE(md->isOn());
        EXPECT_EQ(label->text, "Off");
        // SetIsOnWithoutNotify refreshes the label itself, so the text is right without relying on
        // the listener.
        md->SetIsOnWithoutNotify(true);
        EXPECT_EQ(label->text, "On");
        md->SetLabels("Ein", "Aus");
        EXPECT_EQ(md->currentLabel(), "Ein");
    }
}

TEST_F(WidgetMaterialTest, TabPageAndDropDownShowTheirTexts) {
    Entity* tab = Entity::Create("Graphics");
    auto* tabLabel = Entity::Create("Label", &tab->transform())->AddComponent<Text>();
    auto* page = tab->AddComponent<MD_TabPage>();
    page->label = tabLabel;
    page->SetTabName("Graphics");
    EXPECT_EQ(page->tabName(), "Graphics");
    EXPECT_EQ(tabLabel->text, "Graphics");

    Entity* dd = Entity::Create("Language");
    auto* dropdown = dd->AddComponent<Dropdown>();
    dropdown->AddOptions({"CN", "EN"});
    auto* buttonLabel = Entity::Create("Button", &dd->transform())->AddComponent<Text>();
    auto* md = dd->AddComponent<MD_DropDown>();
    md->buttonLabel = buttonLabel;
    md->SetButtonText("Language");
    // The dropdown reference was left unset, so target() falls back to the component on the same
    // entity.
    EXPECT_EQ(md->target(), dropdown);
    EXPECT_EQ(buttonLabel->text, "Language");
    EXPECT_EQ(md->buttonText(), "Language");
}
