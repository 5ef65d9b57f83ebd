// Input fields: content types filter what is typed, the limit counts characters, passwords are masked, the
// placeholder shows while empty, and editing ends on Enter or when another widget is pressed.
#include "engine/ui/InputField.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include "testing/engine/WidgetTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {
struct WidgetInputFieldTest : WidgetTestFixture {};
}  // namespace

// Each row runs through both ways in: Type, which filters after every character, and SetText,
// which filters the whole string once. Both must end with the same text.
TEST_F(WidgetInputFieldTest, ContentTypesFilterTypedAndSetText) {
    using C = InputField::ContentType;
    struct Case {
        C type;
        const char* typed;
        const char* expected;
    } cases[] = {
        {C::Standard, "Ab 1-.x", "Ab 1-.x"},
        {C::IntegerNumber, "-12-3.4a", "-1234"},
        {C::DecimalNumber, "-1.5.2x", "-1.52"},
        {C::Alphanumeric, "a_B 9!", "aB9"},
        {C::Pin, "12a34", "1234"},
        {C::Password, "s3cret!", "s3cret!"},
    };
    for (const auto& c : cases) {
        auto* f = Entity::Create("Field")->AddComponent<InputField>();
        // The content type is a plain field and setting it filters nothing, so it is chosen before
        // any text goes in.
        f->contentType = c.type;
        f->Type(c.typed);
        EXPECT_EQ(f->text(), c.expected) << c.typed;
        f->SetText(c.typed);
        EXPECT_EQ(f->text(), c.expected) << "set " << c.typed;
    }
}

TEST_F(WidgetInputFieldTest, TypingRespectsTheCharacterLimitAndErases) {
    auto* f = Entity::Create("Name")->AddComponent<InputField>();
    f->characterLimit = 4;
    std::vector<std::string> changes;
    f->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
    f->Type("Жук12");  // five characters, the first three of two bytes each
    EXPECT_EQ(f->text(), "Жук1");
    // The fifth character is refused by the limit and raises no event, which leaves four changes.
    EXPECT_EQ(changes.size(), 4u);
    // The first erase removes "1" and the second both bytes of "к". Each is a change of its own,
    // so the count rises from 4 to 6.
    f->Type("\b\b");
    EXPECT_EQ(f->text(), "Жу");
    f->SetTextWithoutNotify("abcdefgh");
    EXPECT_EQ(f->text(), "abcd");
    // Still 6: SetTextWithoutNotify filters and cuts like SetText but leaves the event out.
    EXPECT_EQ(changes.size(), 6u);

    f->readOnly = true;
    f->Type("zz");
    EXPECT_EQ(f->text(), "abcd");
}

TEST_F(WidgetInputFieldTest, LabelIsMaskedForPasswordsAndThePlaceholderShowsWhileEmpty) {
    Entity* e = Entity::Create("Password");
    auto* f = e->AddComponent<InputField>();
    auto* label = Entity::Create("Text", &e->transform())->AddComponent<Text>();
    auto* hint = Entity::Create("Placeholder", &e->transform())->AddComponent<Text>();
    f->textComponent = label;
    f->placeholder = hint;
    f->contentType = InputField::ContentType::Password;
    // Assigning the references and the content type runs no field code, so the label and the
    // placeholder have to be brought up to date by hand.
    f->ForceLabelUpdate();
    EXPECT_TRUE(hint->enabled());

    f->Type("пароль");
    EXPECT_EQ(label->text, "******");
    EXPECT_FALSE(hint->enabled());
    f->SetText("");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(WidgetInputFieldTest, EditingEndsOnEnterOrWhenAnotherWidgetIsPressed) {
    Entity* canvas = Entity::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto place = [&](const char* name, Vector2 pos) {
        Entity* e = Entity::Create(name, &canvas->transform());
        auto* rt = RectTransform::Of(e);
        // With the anchors and the pivot at zero, the position is the widget's lower left corner.
        // The field then spans 0 to 40 in height and the button 100 to 140, so the presses at 10
        // and 110 each meet one of them.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = {200, 40};
        e->AddComponent<Image>();
        return e;
    };
    auto* field = place("CameraHeight", {0, 0})->AddComponent<InputField>();
    place("Apply", {0, 100})->AddComponent<Button>();
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    EventSystem& es = EventSystem::Current();
    es.PointerDown(-1, {10, 10});
    es.PointerUp(-1, {10, 10});
    // The press selects the field, and OnSelect gives it focus.
    EXPECT_TRUE(field->isFocused());
    field->Type("12");
    es.PointerDown(-1, {10, 110});  // the button takes the selection
    es.PointerUp(-1, {10, 110});
    EXPECT_FALSE(field->isFocused());
    // Type takes the focus back by itself, appends "3" to the "12" still there, and the line break
    // then ends editing a second time.
    field->Type("3\n");
    // One entry per ended edit: "12" from losing the selection and "123" from the line break.
    EXPECT_EQ(ended, (std::vector<std::string>{"12", "123"}));
    EXPECT_FALSE(field->isFocused());
}
