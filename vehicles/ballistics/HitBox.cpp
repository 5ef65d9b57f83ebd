// The armour test and the hit reports of one armour box.
#include "vehicles/ballistics/HitBox.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/base/BasePlayerState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Halvorn::Core {

namespace {

// The ray behind a spaced plate looks this far for the plate it adds to.
constexpr float kSpacedLookBehind = 5.0f;

// Decides whether a shot gets through one plate and passes the outcome on to the vehicle's state
// and to the shooter. The Apply methods settle the outcome and end in DamageReport or
// BlockedReport, which skip a disabled box. Initialized has to run first, since it supplies the
// state that takes the hits and the layer on which the search behind a spaced plate finds boxes.
// Hit texts go the other way: PutInfoToHitInfo creates an entity of its own, whose routine loads a
// label and moves it on the canvas. Without the layer the mask is 0 and selects nothing.
int HitBoxMask() {
    const int layer = Engine::LayerMask::NameToLayer("HitBox");
    return layer < 0 ? 0 : 1 << layer;
}

}  // namespace

// Clamps the angle to 0..90 before taking the cosine. At 90 degrees the floor of 1e-6 applies, so
// a plate of 15 counts as 15 million, far above what a 16-bit penetration can reach.
double HitBox::ImpactCos(double angleDegrees) {
    const double a = std::clamp(angleDegrees, 0.0, 90.0) * std::numbers::pi / 180.0;
    return std::max(std::cos(a), 1e-6);
}

void HitBox::Initialized(BaseInitSystem* owner) {
    m_baseInitSystem = owner;
    // Read once and kept, so the owner must already have its state; one assigned later does not
    // reach this box.
    m_basePlayerState = owner ? owner->basePlayerState.get() : nullptr;
    if (!owner) Engine::Debug::LogWarning("HitBox '" + entity()->name + "': set up without an owner vehicle");
    if (auto* mesh = GetComponent<Engine::MeshCollider>()) {
        Engine::Entity* center = Engine::Entity::Create("Center", &transform());
        center->transform().SetPosition(mesh->bounds().center);
        CenterBound = center;
    }
    const int layer = Engine::LayerMask::NameToLayer("HitBox");
    if (layer >= 0) entity()->layer = layer;
    else Engine::Debug::LogError("HitBox: no physics layer is named 'HitBox'; shells will not see the armour");
    entity()->tag = "HitBox";
    // A box that was inactive until now becomes hittable here.
    entity()->SetActive(true);
}

float HitBox::ApplyPenetrateDamage(BaseFireSystem* attacker, const Engine::Vector3& direction,
                                   const Engine::Vector3& point, float angle, int penetration, int damage,
                                   std::int16_t caliber) {
    if (isFakeHitBox) return 0.0f;
    // The path through the tilted plate: 50 at 60 degrees gives 50 / 0.5 = 100.
    double effective = Armor / ImpactCos(angle);
    if (hitBoxType == HitBoxType::IntermittentArmor) {
        const Engine::Vector3 dir = Engine::Math::Normalized(direction);
        Engine::RaycastHit behind;
        HitBox* next = nullptr;
        // The ray starts 0.01 along the shot, so that it does not meet the surface just struck.
        // Only the first collider within reach is considered.
        if (Engine::Physics::Raycast(point + dir * 0.01f, dir, behind, kSpacedLookBehind, HitBoxMask()) &&
            behind.collider)
            next = behind.collider->GetComponent<HitBox>();
        // A soldier's hit zone behind the plate counts as nothing behind it.
        if (!next || next->hitBoxType == HitBoxType::IntermittentArmor) {
            // Stops the shot whatever its penetration, because a spaced plate protects only
            // together with a plain one.
            BlockedReport(Blocked::OnlySpaced, attacker, damage);
            return 0.0f;
        }
        // The second plate is weighed at its own impact angle, taken between the reversed shot and
        // its normal. Head-on, a spaced 10 before a 50 makes 60.
        effective += next->Armor / ImpactCos(Engine::Math::Angle(-dir, behind.normal));
    }
    // Rounded to a millionth so that cos(60) = 0.5000000000000001 still makes 50 count as exactly 100.
    effective = std::round(effective * 1e6) / 1e6;
    // Overmatch ignores penetration and angle: armour 30 yields to calibre 91 but not to 90. The
    // comparison below is strict too, so penetration equal to the effective thickness is stopped.
    const bool overmatch = hitBoxType == HitBoxType::Simple && 3 * Armor < caliber;
    if (effective < penetration || overmatch) {
        // The angle goes on in radians, 60 degrees as about 1.047. A disabled box drops the
        // report, yet the caller still gets the full damage as the sign of a pierce.
        DamageReport(damage, angle * std::numbers::pi_v<float> / 180.0f, attacker);
        return static_cast<float>(damage);
    }
    BlockedReport(Blocked::NotPierced, attacker, damage);
    return 0.0f;
}

// Compares no armour: the amount passed in is taken as what got through, and zero alone makes it a
// blocked hit.
void HitBox::ApplyExplosionDamage(BaseFireSystem* attacker, int damage) {
    if (isFakeHitBox) return;
    if (damage != 0) DamageReport(damage, 0.0f, attacker);
    else BlockedReport(Blocked::NotPierced, attacker, 0);
}

void HitBox::ApplyRicochet(BaseFireSystem* attacker, int damage) {
    if (isFakeHitBox) return;
    BlockedReport(Blocked::Ricochet, attacker, damage);
}

void HitBox::DamageReport(int damage, float angleRadians, BaseFireSystem* attacker) {
    if (isFakeHitBox || !CheckIsActive()) return;
    if (!m_basePlayerState) {
        Engine::Debug::LogWarning("HitBox '" + entity()->name + "': hit before its vehicle set it up");
        return;
    }
    // The box passes itself along, so the state can tell which plate was struck.
    m_basePlayerState->ApplyHitBoxDamage(damage, angleRadians, attacker, this);
}

void HitBox::BlockedReport(Blocked kind, BaseFireSystem* attacker, int damage) {
    if (!CheckIsActive()) return;
    // Indexed by the value of Blocked, so the order must match that enum.
    static const char* const kTexts[] = {"OnlyHitSpaceArmor", "NotPierced", "OnRicochet"};
    if (attacker && attacker->isShowHitDamage)
        PutInfoToHitInfo(transform().position(), transform().rotation(),
                         uGUI_Localsize::GetContent(kTexts[static_cast<int>(kind)]));
    // Without a state the vehicle's part is skipped, but the shooter below is still told. A shot
    // stopped by spaced armour alone differs from a plain block only in its text.
    if (m_basePlayerState) {
        if (kind == Blocked::Ricochet) m_basePlayerState->OnRicochet(attacker, this);
        else m_basePlayerState->OnNotBreakDown(attacker, this);
        m_basePlayerState->OnArmourBlockedDamage(damage);
    }
    if (attacker) {
        // Reports this plate's own armour, not the effective sum: a slat of 10 before a 50 reports
        // 10.
        if (kind == Blocked::Ricochet) attacker->Ricochet();
        else attacker->NotPierced(Armor);
    }
}

void HitBox::BasePlayerStateHittedCallBack(BaseFireSystem*, int damage) {
    PutInfoToHitInfo(transform().position(), transform().rotation(), "- " + std::to_string(damage));
}

void HitBox::BasePlayerStateGodModeCallBack(BaseFireSystem* attacker) {
    if (attacker && attacker->isShowHitDamage)
        PutInfoToHitInfo(transform().position(), transform().rotation(), uGUI_Localsize::GetContent("InGodMode"));
}

void HitBox::BasePlayerStateHitFriendCallBack(BaseFireSystem* attacker) {
    if (attacker && attacker->isShowHitDamage)
        PutInfoToHitInfo(transform().position(), transform().rotation(), uGUI_Localsize::GetContent("HitFriend"));
}

void HitBox::PutInfoToHitInfo(const Engine::Vector3& position, const Engine::Quaternion&, const std::string& text) {
    // An entity apart from the box, so the text does not depend on the box staying alive.
    auto* info = Engine::Entity::Create("HitInfo")->AddComponent<HitBoxInfoOut>();
    info->target = position;
    info->value = text;
}

namespace {
// The hit-text canvas found last: every hit of a battle puts its text there, and walking the whole scene for it
// on each hit cost more than the text itself.
Engine::Ref<Engine::Canvas> gHitCanvas;

// The remembered canvas is tested again on each use, since it may have been hidden, given another
// sorting order or left in a scene that is no longer open.
bool IsHitCanvas(const Engine::Canvas* c) {
    if (!c || c->sortingOrder != 2 || !c->entity()->activeInHierarchy()) return false;
    const std::vector<Engine::Scene*> open = Engine::SceneManager::OpenScenes();
    return std::find(open.begin(), open.end(), c->entity()->scene()) != open.end();
}

// The first canvas of sorting order 2 in the open scenes; the one found before while it still is one.
Engine::Canvas* HitCanvas() {
    if (Engine::Canvas* known = gHitCanvas.get(); known && IsHitCanvas(known)) return known;
    // Cleared before the search, so that nothing stale remains if no canvas is found.
    gHitCanvas = nullptr;
    for (Engine::Canvas* c : Engine::Entity::FindObjectsOfType<Engine::Canvas>())
        if (c->sortingOrder == 2) {
            gHitCanvas = c;
            return c;
        }
    return nullptr;
}
}  // namespace

void HitBoxInfoOut::Start() { StartRoutine(Show()); }

Engine::Routine HitBoxInfoOut::Show() {
    auto request = Engine::Resources::LoadAsync("HitInfo");
    while (!request->isDone()) co_await Engine::NextFrame();
    // The cast gives null when the result is missing or is not a template; the check below handles
    // that together with a missing canvas.
    auto labelTemplate = std::dynamic_pointer_cast<Engine::EntityTemplate>(request->result());
    Engine::Canvas* canvas = HitCanvas();
    if (!labelTemplate || !canvas) {
        Engine::Destroy(entity());
        co_return;
    }
    Engine::Entity* label = labelTemplate->Instantiate();
    label->transform().SetPosition(target);
    label->transform().SetParent(&canvas->transform(), true);
    if (auto* text = label->GetComponentInChildren<Engine::Text>(true)) text->text = value;
    label->transform().SetAsLastSibling();
    hitInfo = label;
    Engine::Ref<Engine::Camera> camera = Engine::Camera::main();
    // The label hangs under the canvas and not under this entity, so each needs its own timed
    // removal.
    Engine::Destroy(label, 3.5f);
    Engine::Destroy(entity(), 3.5f);
    while (hitInfo && camera) {
        co_await Engine::WaitForEndOfFrame();
        // The label can be destroyed while the routine waits, so it is checked again before use.
        if (!hitInfo) break;
        // The text rises by a fixed share of the screen height per second, whatever the resolution.
        const float screenHeight = static_cast<float>(std::max(1, Engine::Screen::height()));
        // At a screen height of 720 the offset grows by 0.8 per second, at 1440 by 0.4. The floor
        // of 1 above keeps a height of 0 from dividing by zero.
        Offset += Engine::Vector3(0.0f, Engine::Time::deltaTime() * 0.8f * 720.0f / screenHeight, 0.0f);
        const Engine::Vector3 screen = camera->WorldToScreenPoint(target + Offset);
        // A negative depth means the point is behind the camera, where its projection would put
        // the text in a wrong place.
        hitInfo->SetActive(screen.z >= 0.0f);
        if (auto* rect = Engine::RectTransform::Of(hitInfo.get()))
            rect->SetPosition(Engine::Vector3(screen.x, screen.y, 0.0f));
    }
}

}  // namespace Halvorn::Core
