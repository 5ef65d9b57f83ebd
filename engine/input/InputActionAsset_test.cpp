// Reading action assets: what a good text gives, the look-ups, and how each kind of bad text is refused with the
// place of the fault named.
#include "engine/input/InputActionAsset.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Engine;

namespace {

std::string OneAction(const std::string& action) {
    return R"({"name": "T", "maps": [{"name": "M", "id": "m", "actions": [)" + action + "]}]}";
}

}  // namespace

TEST(InputActionAssetTest, AGoodTextGivesMapsActionsBindingsAndSchemes) {
    const std::string text = R"({"name": "Controls",
      "controlSchemes": [{"name": "Keyboard", "devices": [{"device": "Keyboard"}, {"device": "Mouse"}]},
                         {"name": "Joystick", "devices": [{"device": "Joystick", "optional": true}]}],
      "maps": [
        {"name": "Ground", "id": "AAAA-1", "actions": [
          {"name": "Move", "id": "bbbb-2", "expectedControlType": "Button", "bindings": [
            {"composite": "1DAxis", "name": "Keys", "groups": "Keyboard", "parts": [
              {"part": "Negative", "path": "<Keyboard>/a"}, {"part": "positive", "path": "<Keyboard>/d"}]},
            {"path": "<Joystick>/stick/x", "groups": "Joystick;Keyboard"}]}]},
        {"name": "Empty", "id": "cccc-3", "actions": []}]})";
    std::string error;
    auto asset = InputActionAsset::FromJson(text, error);
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(asset->name(), "Controls");
    ASSERT_EQ(asset->controlSchemes().size(), 2u);
    EXPECT_EQ(asset->controlSchemes()[0].devices.size(), 2u);
    EXPECT_FALSE(asset->controlSchemes()[0].devices[1].optional);
    EXPECT_TRUE(asset->controlSchemes()[1].devices[0].optional);
    EXPECT_EQ(asset->FindControlSchemeIndex("Joystick"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("GamePad"), -1);
    ASSERT_EQ(asset->actionMaps().size(), 2u);
    EXPECT_TRUE(asset->actionMaps()[1]->actions().empty());

    InputAction* move = asset->FindAction("Ground/Move");
    ASSERT_TRUE(move);
    EXPECT_EQ(asset->FindAction("BBBB-2"), move);  // ids match without regard to case
    EXPECT_EQ(asset->FindAction("Move"), move);
    EXPECT_EQ(asset->FindActionMap("aaaa-1"), asset->actionMaps()[0]);
    EXPECT_EQ(move->actionMap()->asset(), asset.get());
    EXPECT_EQ(move->fullName(), "Ground/Move");
    EXPECT_EQ(move->expectedControlType(), "Button");
    EXPECT_FALSE(asset->FindAction(""));
    EXPECT_FALSE(asset->FindAction("Ground/Nothing"));
    EXPECT_THROW(asset->FindAction("Nothing", true), std::runtime_error);
    EXPECT_THROW(asset->FindActionMap("Nothing", true), std::runtime_error);

    const auto& b = move->bindings();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_TRUE(b[0].isComposite);
    EXPECT_EQ(b[0].path, "1DAxis");
    EXPECT_EQ(b[0].name, "Keys");
    EXPECT_TRUE(b[1].isPartOfComposite);
    EXPECT_EQ(b[1].name, "Negative");  // the stored spelling is kept
    EXPECT_EQ(b[1].groups, "Keyboard");  // parts take the composite's schemes
    EXPECT_FALSE(b[3].isPartOfComposite);
    EXPECT_TRUE(b[3].InGroup("keyboard"));
    EXPECT_TRUE(b[3].InGroup("Joystick"));
    EXPECT_FALSE(b[3].InGroup("Joy"));
    EXPECT_EQ(asset->actions().size(), 1u);
}

TEST(InputActionAssetTest, BadTextIsRefusedWithThePlaceOfTheFault) {
    const struct {
        std::string text;
        std::string fragment;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "the action asset is not an object"},
        {R"({"maps": {}})", "\"maps\" is not a list"},
        {R"({"maps": [{"id": "x"}]})", "map 0: \"name\" is missing"},
        {R"({"controlSchemes": [{"name": "K", "devices": [{"device": 3}]}]})", "control scheme 0 device 0: \"device\" is not a text"},
        {OneAction(R"j({"name": "A", "bindings": [{"groups": "K"}]})j"), "action \"A\" binding entry 0: \"path\" is missing"},
        {OneAction(R"j({"name": "A", "bindings": [{"path": "<Keyboard>/nonsense"}]})j"), "action \"A\": binding 0: \"<Keyboard>/nonsense\" names no control"},
        {OneAction(R"j({"name": "A", "bindings": [{"composite": "3DCube", "parts": [{"part": "up", "path": "<Keyboard>/w"}]}]})j"), "unknown composite \"3DCube\""},
        {OneAction(R"j({"name": "A", "bindings": [{"composite": "1DAxis", "parts": [{"part": "up", "path": "<Keyboard>/w"}]}]})j"), "binding 1: \"up\" is not a part of the composite \"1DAxis\""},
        {OneAction(R"j({"name": "A", "bindings": [{"composite": "2DVector", "parts": []}]})j"), "the composite has no parts"},
        {OneAction(R"j({"name": "A", "processors": "Spin(rate=2)", "bindings": []})j"), "unknown processor \"Spin\""},
        {OneAction(R"j({"name": "A", "bindings": [{"path": "<Mouse>/delta", "processors": "ScaleVector2(x=fast)"}]})j"), "binding 0: processor \"ScaleVector2\": x is not a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputActionAsset::FromJson(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "error: " << error << "\nwanted: " << c.fragment;
    }
}
