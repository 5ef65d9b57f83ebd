// The battle display of the vehicle test scene as the player sees it: notes and floating hit texts in the
// player's language, ammunition buttons side by side with a picture for every shell kind, a picture for the
// crosshair, the cruise step on the desktop, labels on the damage and kills box, and no text drawn over
// another, at the two usual screen sizes.
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "foundation/localization/TextHelper.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/touch/MouseLockModule.h"
#include "tests/scenario/VehicleTestSceneFixture.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/BulletVFX.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Halvorn::Core;

namespace {

// A screen rectangle in pixels.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const {
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0);
        const float h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0.5f && h > 0.5f;
    }
};

Box BoxOf(const Engine::RectTransform& r) {
    const auto c = r.GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

std::string Describe(const Box& b) {
    std::ostringstream s;
    s << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
    return s.str();
}

std::string PathOf(Engine::Entity* e, Engine::Entity* root) {
    std::string path = e->name;
    for (Engine::Transform* t = e->transform().parent(); t && t->entity() != root; t = t->parent())
        path = t->entity()->name + "/" + path;
    return path;
}

bool IsBelow(Engine::Entity* e, Engine::Entity* ancestor) {
    for (Engine::Transform* t = e->transform().parent(); t; t = t->parent())
        if (t->entity() == ancestor) return true;
    return false;
}

// Every key the battle display and the hit texts ask the language table for.
const char* const kDisplayKeys[] = {"OnReloading",  "FindNoTarget", "UseAutoAim", "UnuseAutoAim",     "FirendFire",
                                    "CausedDamage", "KillTank",     "NotBreakDown", "HitArmor",       "Ricochet",
                                    "HideUI",       "ShowUI",       "NotPierced", "OnRicochet",       "OnlyHitSpaceArmor",
                                    "InGodMode",    "HitFriend",    "AP",         "HE",               "DamageAndBlocked",
                                    "Kills"};

struct BattleDisplayTest : TestSupport::VehicleTestSceneFixture {
    void TearDown() override {
        VehicleTestSceneFixture::TearDown();
        Engine::Screen::Reset();
    }

    static void Press(Engine::Key key) {
        Engine::Keyboard::current().FeedKeyDown(key);
        Frame();
        Engine::Keyboard::current().FeedKeyUp(key);
        Frame();
    }

    PlayerState* State() const { return Player()->vehicleComponents.playerState.get(); }
    TankFire* Gun() const { return Player()->vehicleComponents.mainTankFire(); }

    bool Assembled() const {
        if (!manager || !manager->playerVehicle || manager->botVehicles.size() != 3) return false;
        const auto& c = Player()->vehicleComponents;
        if (!c.playerState || !c.playerState->uiRoot || !c.mainTankFire() || c.mainTankFire()->AmmoInfos.empty())
            return false;
        for (const auto& b : manager->botVehicles)
            if (!b || !b->vehicleComponents.identity || !dynamic_cast<BotModule*>(b->vehicleComponents.basePlayerState.get()))
                return false;
        return MouseLockModule::isLock();
    }

    // Opens the scene at the given screen size and waits for the player's vehicle, its display and the bots.
    void OpenScene(int width, int height) {
        Engine::Screen::SetResolution(width, height, false);
        ASSERT_NO_FATAL_FAILURE(OpenVehicleTestScene(
            [&] { return Assembled(); }, [] { return std::string("the vehicle test scene did not come up"); }));
        Step(10);  // the layout settles
    }

    static std::string Table(const std::string& key) {
        auto it = uGUI_Localization::LanguageKey.find(key);
        return it == uGUI_Localization::LanguageKey.end() ? "<no " + key + " in the table>" : it->second;
    }

    // The texts of the hit labels made since the last call.
    std::vector<std::string> TakeHitTexts() {
        std::vector<std::string> out;
        for (HitBoxInfoOut* info : Engine::Entity::FindObjectsOfType<HitBoxInfoOut>()) {
            out.push_back(info->value);
            Engine::Destroy(info->entity());
        }
        Frame();
        return out;
    }

    // Active texts of the display that show something, with their screen rectangles.
    std::vector<std::pair<Engine::Text*, Box>> ShownTexts() const {
        std::vector<std::pair<Engine::Text*, Box>> out;
        Engine::Entity* root = State()->uiRoot.get();
        for (Engine::Text* t : root->GetComponentsInChildren<Engine::Text>(false)) {
            if (t->text.empty() || !t->entity()->activeInHierarchy()) continue;
            if (auto* r = Engine::RectTransform::Of(t->entity())) out.emplace_back(t, BoxOf(*r));
        }
        return out;
    }

    // No two texts of the display share screen space, nor does a text lie over another's button.
    void ExpectNoTextOverlaps(const std::string& when) const {
        Engine::Entity* root = State()->uiRoot.get();
        Engine::Entity* reticle = root->Find("Sight/SightRect");
        const auto texts = ShownTexts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                Engine::Entity* a = texts[i].first->entity();
                Engine::Entity* b = texts[j].first->entity();
                if (IsBelow(a, b) || IsBelow(b, a)) continue;
                // The reticle lays out its own range marks.
                if (reticle && IsBelow(a, reticle) && IsBelow(b, reticle)) continue;
                EXPECT_FALSE(texts[i].second.Overlaps(texts[j].second))
                    << when << ": \"" << texts[i].first->text << "\" (" << PathOf(a, root) << " "
                    << Describe(texts[i].second) << ") lies over \"" << texts[j].first->text << "\" ("
                    << PathOf(b, root) << " " << Describe(texts[j].second) << ")";
            }
    }
};

}  // namespace

// The notes the gun and the vehicle write, and the texts that float over a hit box, come from the language
// table; the table of every language holds each of their keys.
TEST_F(BattleDisplayTest, NotesAndHitTextsAreTheLanguageTablesTexts) {
    ASSERT_NO_FATAL_FAILURE(OpenScene(1920, 1080));
    ASSERT_TRUE(uGUI_Localization::Loaded) << "the scene chose no language";
    PlayerState* state = State();
    TankFire* gun = Player()->vehicleComponents.mainTankFire();

    // Lock on (X): a target under the aim or none, either way a note in words.
    Press(Engine::Key::X);
    const std::string lock = state->LastGameNote();
    EXPECT_TRUE(lock == Table("UseAutoAim") || lock == Table("FindNoTarget")) << lock;

    // The display toggle (V) twice.
    Press(Engine::Key::V);
    EXPECT_EQ(state->LastGameNote(), Table("HideUI"));
    Press(Engine::Key::V);
    EXPECT_EQ(state->LastGameNote(), Table("ShowUI"));

    // Damage dealt: the text, then the number.
    gun->OnDamaged(114, Engine::Vector3(0.0f));
    EXPECT_EQ(state->LastGameNote(), Table("CausedDamage") + "114");

    // Hits on a bot's armour by the player's gun.
    TankInitSystem* bot = manager->botVehicles.front().get();
    HitBox* box = nullptr;
    for (HitBox* b : bot->entity()->GetComponentsInChildren<HitBox>(true))
        if (b->CheckIsActive() && b->Armor > 0) {
            box = b;
            break;
        }
    ASSERT_TRUE(box) << "the bot has no armour box";
    ASSERT_TRUE(gun->isShowHitDamage);
    TakeHitTexts();
    const Engine::Vector3 at = box->transform().position();

    box->ApplyPenetrateDamage(gun, Engine::Vector3(0.0f, 0.0f, 1.0f), at, 0.0f, 0, 100, 1);
    EXPECT_EQ(TakeHitTexts(), std::vector<std::string>{Table("NotPierced")});
    EXPECT_EQ(state->LastGameNote(), Table("NotBreakDown") + Table("HitArmor") + std::to_string(box->Armor));

    box->ApplyRicochet(gun, 100);
    EXPECT_EQ(TakeHitTexts(), std::vector<std::string>{Table("OnRicochet")});
    EXPECT_EQ(state->LastGameNote(), Table("Ricochet"));

    // Spaced armour with nothing behind it along the shot (straight up, out of the vehicle).
    const HitBox::HitBoxType kind = box->hitBoxType;
    box->hitBoxType = HitBox::HitBoxType::IntermittentArmor;
    box->ApplyPenetrateDamage(gun, Engine::Vector3(0.0f, 1.0f, 0.0f), at + Engine::Vector3(0.0f, 20.0f, 0.0f), 0.0f,
                              1000, 100, 1);
    box->hitBoxType = kind;
    EXPECT_EQ(TakeHitTexts(), std::vector<std::string>{Table("OnlyHitSpaceArmor")});

    box->BasePlayerStateGodModeCallBack(gun);
    EXPECT_EQ(TakeHitTexts(), std::vector<std::string>{Table("InGodMode")});
    box->BasePlayerStateHitFriendCallBack(gun);
    EXPECT_EQ(TakeHitTexts(), std::vector<std::string>{Table("HitFriend")});

    // Every language's table has every key the display asks for.
    for (const char* code : {"EN", "CN", "RU", "UA"}) {
        std::ifstream in(install / "halvorn_Data" / "Resources" / "Localization" / (std::string("Lang_") + code + ".txt"));
        ASSERT_TRUE(in) << code;
        Engine::TextAsset file;
        file.text.assign(std::istreambuf_iterator<char>(in), {});
        const auto table = TextHelper::TextAssetToDictionary(file);
        for (const char* key : kDisplayKeys) EXPECT_TRUE(table.count(key)) << "Lang_" << code << " lacks " << key;
    }
}

// Ammunition buttons stand side by side with their counts apart, every shell kind of the sample vehicles has
// a picture and so does every crosshair, the cruise step shows on the desktop, the damage and kills box is
// labelled, and no text of the display lies over another, at 1280 x 720 and at 1920 x 1080.
struct BattleDisplayLayoutTest : BattleDisplayTest, ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BattleDisplayLayoutTest, TheDisplayIsLaidOutWithPicturesAndLabels) {
    ASSERT_NO_FATAL_FAILURE(OpenScene(GetParam().first, GetParam().second));
    PlayerState* state = State();
    TankFire* gun = Gun();
    Engine::Entity* root = state->uiRoot.get();

    // One button per kind, apart from each other.
    ASSERT_EQ(gun->AmmoInfos.size(), gun->tankFireParams.bulletData.size());
    ASSERT_GE(gun->AmmoInfos.size(), 2u) << "the T-26 has two kinds of shell";
    std::vector<Box> buttons;
    for (const auto& count : gun->AmmoInfos) {
        ASSERT_TRUE(count);
        auto* button = Engine::RectTransform::Of(count->transform().parent()->entity());
        ASSERT_TRUE(button);
        buttons.push_back(BoxOf(*button));
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i].Overlaps(buttons[j]))
                << "ammunition buttons " << i << " " << Describe(buttons[i]) << " and " << j << " "
                << Describe(buttons[j]);

    // Pictures: the ammunition icons, the crosshairs and every shell kind of every sample vehicle.
    for (std::size_t i = 0; i < gun->AmmoTextures.size(); ++i) {
        Engine::Image* icon = gun->AmmoTextures[i].get();
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->sprite && icon->sprite->texture && icon->sprite->texture->width > 0)
            << "ammunition icon " << i;
    }
    ASSERT_FALSE(state->CrossHairList.empty());
    for (const auto& cross : state->CrossHairList)
        EXPECT_TRUE(cross.fireCrossImg && cross.fireCrossImg->sprite && cross.fireCrossImg->sprite->texture)
            << "a crosshair without a picture";
    std::vector<TankInitSystem*> vehicles{Player()};
    for (const auto& b : manager->botVehicles) vehicles.push_back(b.get());
    for (TankInitSystem* v : vehicles)
        for (const FireSystemConfigure& entry : v->vehicleComponents.fireSystemList) {
            if (!entry.tankFire) continue;
            for (const auto& kind : entry.tankFire->tankFireParams.bulletData) {
                ASSERT_TRUE(kind);
                EXPECT_TRUE(kind->bulletVFX && kind->bulletVFX->bulletSprite &&
                            kind->bulletVFX->bulletSprite->texture)
                    << v->VehicleName << ": shell " << kind->name << " has no picture";
            }
        }

    // Nothing over anything: at rest, with a note up and the counts reloading after a shot, and in the gun sight
    // with its range marks.
    ExpectNoTextOverlaps("at rest");
    state->UpdataGameNote(Table("CausedDamage") + "1140");
    gun->nowTime = 0.0f;
    Step(2);
    ExpectNoTextOverlaps("with a note");
    Press(Engine::Key::E);
    Step(10);
    ASSERT_TRUE(state->tankCamera && state->tankCamera->inZoomState) << "E opens the gun sight";
    ExpectNoTextOverlaps("in the gun sight");
    Press(Engine::Key::E);

    // The cruise step on the desktop: R steps it up, and the read-out shows.
    Engine::Text* gear = state->userUI.GearState.get();
    ASSERT_TRUE(gear);
    Press(Engine::Key::R);
    EXPECT_TRUE(gear->entity()->activeInHierarchy()) << "the cruise step is hidden on the desktop";
    EXPECT_EQ(gear->text, "Gear 1/3");
    Press(Engine::Key::F);

    // The damage and kills box names its two read-outs.
    for (const auto& [path, key] : {std::pair{"BottomInfo/DamageTool/Labels/DamageLabel", "DamageAndBlocked"},
                                    std::pair{"BottomInfo/DamageTool/Labels/DestroyLabel", "Kills"}}) {
        Engine::Entity* label = root->Find(path);
        ASSERT_TRUE(label) << path;
        auto* text = label->GetComponent<Engine::Text>();
        ASSERT_TRUE(text) << path;
        EXPECT_TRUE(label->activeInHierarchy()) << path;
        EXPECT_EQ(text->text, Table(key)) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, BattleDisplayLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
