// What each shell kind does when it starts, flies and hits: the armour-piercing and high-explosive rules, the
// blast, craters, building hits, and the flight of guided missiles and bombs.
#include "vehicles/ballistics/BulletData.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/ballistics/ShellTargets.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/terrain/TerrainManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Halvorn::Core {

namespace {

// Supplies the behaviour behind a fired shell: a kind is copied with Clone, then its hooks are
// called as the shell starts, steps and strikes. Armour hits end in calls on a HitBox, which
// settles the result; a high-explosive hit that fails to pierce turns into ApplySplashDamage,
// which searches the physics world for hit boxes itself. Guided missiles and bombs move and turn
// the shell's transform in OnUpdated and keep flight state in the kind object, so two shells in
// flight must not share one.
int MaskOf(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        const int layer = Engine::LayerMask::NameToLayer(n);
        // A name without a layer gives a negative index and is left out, since shifting by it
        // would be undefined. Layers 8 and 10 give 256 + 1024 = 1280.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

// Distance from p to the nearest point of the collider's world bounding box.
float BoundsDistance(const Engine::Collider& c, const Engine::Vector3& p) {
    const Engine::Bounds b = c.bounds();
    // Clamping per axis leaves a point inside the box where it is, so the distance is then 0. The
    // box is axis-aligned, so a tilted plate can count as nearer than its real surface.
    const Engine::Vector3 nearest = glm::clamp(p, b.min(), b.max());
    return Engine::Math::Distance(p, nearest);
}

int BuildingHit(Engine::Component* building, int damage) {
    // The damage is returned even when there is no building or no handler is set, so the result
    // does not prove that anything was harmed.
    if (building && ShellTargets::ApplyAmmoHit) ShellTargets::ApplyAmmoHit(*building, damage);
    return damage;
}

}  // namespace

// --- BulletData: the base does nothing -------------------------------------------------------------------

void BulletData::CopyTo(BulletData& to) const {
    // Each Clone depends on this list: a new field of the base must be added here, or shells fly
    // with its default. Flight state such as the missile's speed and target or the bomb's fall
    // time is not copied by any Clone, so each copy starts fresh.
    to.name = name;
    to.bulletVFX = bulletVFX;
    to.penetration = penetration;
    to.damage = damage;
    to.velocity = velocity;
    to.gravityDamper = gravityDamper;
    to.fireRecoil = fireRecoil;
    to.caliber = caliber;
}

// Each derived kind overrides this to build its own type; an inherited Clone would return the
// parent kind and lose the overridden rules.
std::shared_ptr<BulletData> BulletData::Clone() const {
    auto copy = std::make_shared<BulletData>();
    CopyTo(*copy);
    return copy;
}

float BulletData::ApplyDamage(HitBox*, BaseFireSystem*, const Engine::Vector3&, const Engine::Vector3&, float, float) {
    return 0.0f;
}
void BulletData::ApplySplashDamage(BaseFireSystem*, const Engine::Vector3&, const Engine::Vector3&, float, float) {}
float BulletData::OnHitGround(TerrainManager*, const Engine::Vector3&) { return 0.0f; }
int BulletData::OnHitBuilding(Engine::Component*) { return 0; }
bool BulletData::isRicochet(float, int) { return false; }
void BulletData::OnRicochet(HitBox*, BaseFireSystem*) {}
void BulletData::OnInitalized(Bullet*) {}
void BulletData::OnUpdated(Bullet*) {}
std::string BulletData::GetBulletStr() const { return ""; }

// --- Armour-piercing and shaped charge -------------------------------------------------------------------

std::shared_ptr<BulletData> PenetrateBullet::Clone() const {
    auto copy = std::make_shared<PenetrateBullet>();
    CopyTo(*copy);
    copy->normalizeAngle = normalizeAngle;
    return copy;
}

float PenetrateBullet::ApplyDamage(HitBox* box, BaseFireSystem* attacker, const Engine::Vector3& direction,
                                   const Engine::Vector3& point, float angle, float distance) {
    if (!box) return 0.0f;
    // One roll serves both penetration and damage, so a shell that reaches deeper also hurts more.
    const float r = Engine::Random::Range(0.95f, 1.05f);
    // The shell loses 0.05 per metre flown, without a floor: far enough out only overmatch still pierces.
    const float pen = distance > 0.0f ? penetration * r - 0.05f * distance : penetration * r;
    // An impact at 30 degrees with normalizeAngle 5 counts as 25; one at 3 counts as 0, not -2.
    // Shaped charges inherit this step, although their ricochet test ignores normalizeAngle.
    const float effectiveAngle = std::clamp(angle - static_cast<float>(normalizeAngle), 0.0f, 90.0f);
    const int dealt = static_cast<int>(r * damage);
    return box->ApplyPenetrateDamage(attacker, direction, point, effectiveAngle, static_cast<int>(pen), dealt,
                                     caliber);
}

float PenetrateBullet::OnHitGround(TerrainManager* terrain, const Engine::Vector3& point) {
    const float size = caliber * 0.05f;
    if (terrain) terrain->DestroyTerrain(point, size);
    return size;
}

int PenetrateBullet::OnHitBuilding(Engine::Component* building) { return BuildingHit(building, damage); }

bool PenetrateBullet::isRicochet(float angle, int armour) {
    // Both limits are strict. With normalizeAngle 5, 80 degrees leaves exactly 75 and does not
    // glance. Against armour 30 a calibre of 88 can glance, while 90 is three times the plate and
    // cannot.
    return angle - static_cast<float>(normalizeAngle) > 75.0f && caliber < 3 * armour;
}

void PenetrateBullet::OnRicochet(HitBox* box, BaseFireSystem* attacker) {
    if (box) box->ApplyRicochet(attacker, damage);
}

std::shared_ptr<BulletData> HEATBullet::Clone() const {
    auto copy = std::make_shared<HEATBullet>();
    CopyTo(*copy);
    copy->normalizeAngle = normalizeAngle;
    return copy;
}

// Without the normalisation this glances sooner than armour-piercing: 76 degrees is enough here,
// where a normalizeAngle of 5 would need more than 80.
bool HEATBullet::isRicochet(float angle, int armour) { return angle > 75.0f && caliber < 3 * armour; }

// --- High explosive --------------------------------------------------------------------------------------

void ExplosionBullet::CopyTo(ExplosionBullet& to) const {
    // This hides the base CopyTo rather than overriding it, so the base fields need the explicit
    // call. The missile and the bomb clone through it too.
    BulletData::CopyTo(to);
    to.ExplosionRange = ExplosionRange;
}

std::shared_ptr<BulletData> ExplosionBullet::Clone() const {
    auto copy = std::make_shared<ExplosionBullet>();
    CopyTo(*copy);
    return copy;
}

float ExplosionBullet::ApplyDamage(HitBox* box, BaseFireSystem* attacker, const Engine::Vector3& direction,
                                   const Engine::Vector3& point, float angle, float distance) {
    if (!box) return 0.0f;
    const double c = HitBox::ImpactCos(angle);
    // A tenth of the calibre is taken off the armour before the slope is applied: calibre 105
    // against armour 50 leaves 39.5 at a cosine of 1, so penetration 40 pierces and 39 does not.
    // Only Simple boxes can be pierced this way.
    if ((box->Armor - 0.1 * caliber) / c < penetration && box->hitBoxType == HitBox::HitBoxType::Simple) {
        const float r = Engine::Random::Range(0.75f, 1.25f);
        box->ApplyExplosionDamage(attacker, static_cast<int>(r * damage));
        return r * damage;
    }
    // Not through: the direct hit becomes a blast.
    ApplySplashDamage(attacker, direction, point, angle, distance);
    return 0.0f;
}

void ExplosionBullet::ApplySplashDamage(BaseFireSystem* attacker, const Engine::Vector3&,
                                        const Engine::Vector3& point, float angle, float) {
    // The falloff below divides by the range, so zero must leave here; the negated test also turns
    // away a NaN.
    if (!(ExplosionRange > 0.0f)) return;
    std::vector<Engine::Collider*> found = Engine::Physics::OverlapSphere(point, ExplosionRange, MaskOf({"HitBox"}));
    std::vector<std::pair<float, Engine::Collider*>> byDistance;
    byDistance.reserve(found.size());
    for (Engine::Collider* c : found)
        if (c) byDistance.emplace_back(BoundsDistance(*c, point), c);
    // Nearest first is what makes the loop work: spaced plates must be counted before the plates
    // behind them, and the first plain plate found stands for its whole vehicle. Equal distances
    // keep the order of the physics query.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    double spaced = 1.0;  // each spaced plate in the way makes the rest of the blast weaker
    std::vector<Engine::Transform*> struck;
    // The angle is that of the shell's impact, not of each plate. Even a head-on burst is judged
    // at 45 degrees, which makes plates count about 1.41 times as thick.
    const double cosA = HitBox::ImpactCos(std::clamp(angle, 45.0f, 90.0f));
    for (const auto& [d, collider] : byDistance) {
        Engine::Transform* root = collider->transform().root();
        // Boxes under the same root belong to one vehicle, which takes the blast once. Checking
        // this first also means that spaced plates of a vehicle already struck no longer weaken
        // the blast.
        if (std::find(struck.begin(), struck.end(), root) != struck.end()) continue;
        HitBox* box = collider->GetComponent<HitBox>();
        if (!box) continue;
        if (box->hitBoxType == HitBox::HitBoxType::IntermittentArmor) {
            // The factor compounds and stays for vehicles farther out: two spaced plates give
            // 1.5625. The vehicle is not marked as struck, so its next plain plate still takes the
            // blast.
            spaced *= 1.25;
            continue;
        }
        // All in double: a share taken in single precision loses a point at exact values (3 m of a 10 m blast).
        const double falloff = std::clamp(1.0 - static_cast<double>(d) / ExplosionRange, 0.0, 1.0);
        // The lower bound matters for thin plates: armour 15 with calibre 105 and penetration 20
        // gives 4.5 / 0.707 - 20, about -13.6, which would otherwise add damage.
        const double loss =
            std::clamp(spaced * ((box->Armor - 0.1 * caliber) / cosA - penetration) * 1.3, 0.0, double(damage));
        // The factor 0.5 caps a blast at half the damage, even at distance 0: 400 gives at most
        // 200. A result of zero is still reported to the box and uses up the vehicle's turn.
        const double dealt = std::clamp(falloff * damage * 0.5 - loss, 0.0, double(damage));
        box->ApplyExplosionDamage(attacker, static_cast<int>(dealt));
        struck.push_back(root);
    }
}

float ExplosionBullet::OnHitGround(TerrainManager* terrain, const Engine::Vector3& point) {
    const float size = ExplosionRange * 0.25f;
    if (terrain) terrain->DestroyTerrain(point, size);
    return size;
}

int ExplosionBullet::OnHitBuilding(Engine::Component* building) { return BuildingHit(building, damage); }

// --- Guided missile --------------------------------------------------------------------------------------

std::shared_ptr<BulletData> ATGMBullet::Clone() const {
    auto copy = std::make_shared<ATGMBullet>();
    CopyTo(*copy);
    // The sight is carried over, so it may be set on the kind before the shell takes its copy.
    copy->maxRotateDegree = maxRotateDegree;
    copy->isAutoGuided = isAutoGuided;
    copy->aimEntity = aimEntity;
    return copy;
}

void ATGMBullet::SetAimStartPoint(Engine::Transform* sight) { aimEntity = sight ? sight->entity() : nullptr; }

Engine::Transform* ATGMBullet::aimStartPoint() const {
    Engine::Entity* e = aimEntity.get();
    return e ? &e->transform() : nullptr;
}

void ATGMBullet::OnInitalized(Bullet* shell) {
    // Launch is at half speed; OnUpdated closes the gap to full velocity.
    currentVelocity = velocity * 0.5f;
    // Without a sight from the weapon the missile follows the line it was fired along.
    if (!aimStartPoint() && shell && shell->fireOwner) SetAimStartPoint(&shell->fireOwner->transform());
    if (!aimStartPoint() && shell) SetAimStartPoint(&shell->transform());
}

void ATGMBullet::OnUpdated(Bullet* shell) {
    if (!shell) return;
    Engine::Transform& t = shell->transform();
    const float dt = Engine::Time::fixedDeltaTime();
    Engine::Transform* sight = aimStartPoint();
    // A zero destination means that none is fixed yet. An auto-guided missile therefore takes its
    // point in the first step that has a sight and keeps it, while the other kind renews it every
    // step.
    if (sight && (!isAutoGuided || destination == Engine::Vector3(0.0f))) {
        const Engine::Vector3 aimFrom = sight->position();
        const Engine::Vector3 aimDir = sight->forward();
        const float d = Engine::Math::Distance(aimFrom, t.position());
        Engine::RaycastHit hit;
        const bool found = Engine::Physics::Raycast(aimFrom, aimDir, hit, 5000.0f,
                                                    MaskOf({"HitBox", "Building", "Terrian"}));
        // A negative dot product means the sighted point already lies behind the missile, which
        // would make it turn back. The substitute lies on the sight line a quarter second of
        // flight ahead: 50 m at 200 m/s.
        if (!found || glm::dot(hit.point - t.position(), aimDir) < 0.0f)
            destination = aimFrom + aimDir * (d + currentVelocity * 0.25f);
        else destination = hit.point;
    }
    const Engine::Vector3 toTarget = destination - t.position();
    // No point fixed yet (the sight went before the first step): fly straight on.
    if (destination != Engine::Vector3(0.0f) && Engine::Math::Magnitude(toTarget) > 1e-6f)
        t.SetRotation(Engine::Math::RotateTowards(t.rotation(), Engine::Math::LookRotation(toTarget), maxRotateDegree * dt));
    // With steps of 0.02 s a fifth of the gap closes each time: 100, 120, 136 towards 200. The
    // move below uses the heading just turned to.
    currentVelocity = Engine::Math::Lerp(currentVelocity, velocity, dt * 10.0f);
    t.SetPosition(t.position() + t.forward() * currentVelocity * dt);
}

// --- Bomb ------------------------------------------------------------------------------------------------

std::shared_ptr<BulletData> Bomb::Clone() const {
    auto copy = std::make_shared<Bomb>();
    CopyTo(*copy);
    copy->drag = drag;
    copy->defaultVelocity = defaultVelocity;
    return copy;
}

void Bomb::OnUpdated(Bullet* shell) {
    if (!shell) return;
    Engine::Transform& tr = shell->transform();
    const float dt = Engine::Time::fixedDeltaTime();
    t += dt;
    // Drag slows only the inherited velocity, not the fall. At 0.25 and 0.02 s steps it takes 0.5
    // percent per step.
    defaultVelocity -= defaultVelocity * drag * dt;
    // The fall speed comes from the total time, 9.8 m/s after one second, and adds up to about 5.0
    // m over 50 steps of 0.02 s.
    tr.SetPosition(tr.position() + (defaultVelocity + Engine::Vector3(0, -1, 0) * gravityDamper * t) * dt);
    // Looking straight down needs an up vector that is not vertical, or the rotation would be
    // undefined.
    tr.SetRotation(Engine::Math::LookRotation(Engine::Vector3(0, -1, 0), Engine::Vector3(0, 0, 1)));
}

}  // namespace Halvorn::Core
