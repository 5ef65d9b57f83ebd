// The value widgets: a notifying set tells listeners of a change once, a set without notify never does, and
// every widget's field list survives a trip through JSON.
#include "engine/ui/Selectable.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/MaterialWidgets.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircle.h"
#include "engine/ui/UILineRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Engine;

namespace {
// Resetting on both sides keeps entities from an earlier test out of this one and leaves none
// behind for the next.
struct WidgetValueTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(WidgetValueTest, NotifyingSetsReportChangesAndQuietSetsDoNot) {
    // Each widget holds a different type: a bool, a float, an index or a string. Wrapping its
    // calls in functions of int lets one loop put all of them through the same steps. Every case
    // must read 0 at the start and accept 0 and 1.
    struct Case {
        const char* name;
        // Builds the widget, counts its value-changed calls, and returns (notifying set, quiet set, read back).
        std::function<void(Entity*, int& calls, std::function<void(int)>& set, std::function<void(int)>& quiet,
                           std::function<int()>& read)>
            make;
    } cases[] = {
        {"toggle",
         [](Entity* e, int& calls, auto& set, auto& quiet, auto& read) {
             auto* t = e->AddComponent<Toggle>();
             // Forces the toggle off whatever its default, because the first set(1) has to be a
             // real change to be counted. It runs before the listener is added.
             t->SetIsOnWithoutNotify(false);
             // The counter belongs to one pass of the loop and is held by reference, so the widget
             // must not be set with notification after that pass ends.
             t->onValueChanged.Add([&calls](bool) { ++calls; });
             set = [t](int v) { t->SetIsOn(v != 0); };
             quiet = [t](int v) { t->SetIsOnWithoutNotify(v != 0); };
             read = [t] { return t->isOn() ? 1 : 0; };
         }},
        {"slider",
         [](Entity* e, int& calls, auto& set, auto& quiet, auto& read) {
             auto* s = e->AddComponent<Slider>();
             // The range becomes 0 to 10, so the 0 and 1 used by the loop pass through the
             // slider's clamping unaltered.
             s->maxValue = 10;
             s->onValueChanged.Add([&calls](float) { ++calls; });
             set = [s](int v) { s->SetValue(static_cast<float>(v)); };
             quiet = [s](int v) { s->SetValueWithoutNotify(static_cast<float>(v)); };
             // The cast cuts off any fraction, which loses nothing here because 0 and 1 are exact
             // as floats.
             read = [s] { return static_cast<int>(s->value()); };
         }},
        {"dropdown",
         [](Entity* e, int& calls, auto& set, auto& quiet, auto& read) {
             auto* d = e->AddComponent<Dropdown>();
             // The loop selects by index, so there must be at least two options; 0 is Low and 1 is
             // Medium.
             d->AddOptions({"Low", "Medium", "High"});
             d->onValueChanged.Add([&calls](int) { ++calls; });
             set = [d](int v) { d->SetValue(v); };
             quiet = [d](int v) { d->SetValueWithoutNotify(v); };
             read = [d] { return d->value(); };
         }},
        {"input field",
         [](Entity* e, int& calls, auto& set, auto& quiet, auto& read) {
             auto* f = e->AddComponent<InputField>();
             f->onValueChanged.Add([&calls](const std::string&) { ++calls; });
             // Zero is mapped to empty text rather than "0", so that an untouched, empty field
             // already counts as 0.
             set = [f](int v) { f->SetText(v ? std::to_string(v) : std::string()); };
             quiet = [f](int v) { f->SetTextWithoutNotify(v ? std::to_string(v) : std::string()); };
             // std::stoi throws on an empty string, so empty text is turned into 0 before it is
             // reached.
             read = [f] { return f->text().empty() ? 0 : std::stoi(f->text()); };
         }},
    };
    for (const auto& c : cases) {
        // A new entity for each case keeps the widgets apart, and the case name in every check
        // tells which one failed.
        Entity* e = Entity::Create(c.name);
        int calls = 0;
        std::function<void(int)> set, quiet;
        std::function<int()> read;
        // Fills the three functions, which are empty until now; calling one earlier would throw
        // std::bad_function_call.
        c.make(e, calls, set, quiet, read);

        set(1);
        EXPECT_EQ(read(), 1) << c.name;
        // Exactly one call: zero would mean a lost notification, two a doubled one.
        EXPECT_EQ(calls, 1) << c.name;
        set(1);  // no change, no call
        EXPECT_EQ(calls, 1) << c.name;
        quiet(0);
        // Read back as well as counted, since a quiet set that did nothing would also leave the
        // counter at 1.
        EXPECT_EQ(read(), 0) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
        set(1);
        // The quiet set must have replaced the value that changes are compared with. Had the
        // widget still compared with 1, this last set would look unchanged and the count would
        // stay at 1.
        EXPECT_EQ(calls, 2) << c.name;
    }
}

TEST_F(WidgetValueTest, FieldListsWriteAndReadBackThroughJson) {
    Entity* e = Entity::Create("Settings");
    auto* slider = e->AddComponent<Slider>();
    slider->minValue = 1;
    // The range has to be widened before the value is set: against the default maximum of 1, the 3
    // would be stored as 1.
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    slider->SetValueWithoutNotify(3);
    const std::string text = Json::ToJson(*slider);
    // The key is the reflected name "value", not the member name value_. The match also depends on
    // the writer putting no space after the colon and writing 3 without decimals.
    EXPECT_NE(text.find("\"value\":3"), std::string::npos) << text;

    auto* copy = Entity::Create("Copy")->AddComponent<Slider>();
    // An assertion rather than an expectation, because the checks below mean nothing if reading
    // failed.
    ASSERT_TRUE(Json::FromJsonOverwrite(text, *copy)) << text;
    // This proves the range arrived too: value() clamps on every read, so with the copy's default
    // maximum of 1 it would return 1.
    EXPECT_FLOAT_EQ(copy->value(), 3);
    // The default is false, so true can only have come from the text.
    EXPECT_TRUE(copy->wholeNumbers);

    // Every widget can be written (and so set from content).
    Entity* w = Entity::Create("All");
    // One key for each component is enough to show that its field list reaches the writer. The
    // values are mostly not checked, and renaming a listed field makes its line fail.
    EXPECT_NE(Json::ToJson(*w->AddComponent<RectTransform>()).find("anchorMin"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<Canvas>()).find("sortingOrder"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<CanvasScaler>()).find("referenceResolution"), std::string::npos);
    // Checks the default value along with the key, so changing the default font fails here.
    EXPECT_NE(Json::ToJson(*w->AddComponent<Text>()).find("\"font\":\"Arial.ttf\""), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<Image>()).find("fillAmount"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<RawImage>()).find("uvRect"), std::string::npos);
    // This field is declared in Selectable, so finding it shows that inherited fields are written
    // as well.
    EXPECT_NE(Json::ToJson(*w->AddComponent<Button>()).find("interactable"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<Toggle>()).find("isOn"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<ToggleGroup>()).find("allowSwitchOff"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<Dropdown>()).find("options"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<InputField>()).find("characterLimit"), std::string::npos);
    // The movement type is stored in content, whereas the listeners and the drag state are not in
    // the scroll rect's field list.
    EXPECT_NE(Json::ToJson(*w->AddComponent<ScrollRect>()).find("movementType"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<VerticalLayoutGroup>()).find("padding"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<HorizontalLayoutGroup>()).find("spacing"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<GridLayoutGroup>()).find("cellSize"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<LayoutElement>()).find("preferredWidth"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<ContentSizeFitter>()).find("verticalFit"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<UILineRenderer>()).find("lineList"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<UICircle>()).find("arcSteps"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<MD_Input>()).find("hintText"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<MD_Switch>()).find("offLabel"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<MD_CheckBox>()).find("onLabel"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<MD_TabPage>()).find("tabName"), std::string::npos);
    EXPECT_NE(Json::ToJson(*w->AddComponent<MD_DropDown>()).find("buttonText"), std::string::npos);
}
