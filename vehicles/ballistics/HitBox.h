// An armour box: one armour value on one collider of a vehicle. Shells ask it whether a shot pierces; it then
// reports the outcome to the vehicle's state (hit points) and to the shooter's weapon (blocked shots).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <cstdint>
#include <string>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class BaseFireSystem;
class BaseInitSystem;
class BasePlayerState;

class HitBox : public Engine::Component {
public:
    // IntermittentArmor: spaced armour, a thin outer plate whose protection adds that of the box behind it.
    enum class HitBoxType : int { Simple = 0, IntermittentArmor = 1 };

    HitBoxType hitBoxType = HitBoxType::Simple;
    // The child "Center" at the centre of a mesh collider's bounds, made at set-up.
    Engine::Ref<Engine::Entity> CenterBound;
    // Armour thickness, in the unit of the shells' penetration and calibre.
    int Armor = 90;
    // Takes hits but reports nothing: the network game's client copies.
    bool isFakeHitBox = false;

    HALVORN_REFLECT(HitBox, hitBoxType, CenterBound, Armor, isFakeHitBox)

    // Set up by the vehicle's assembly before the vehicle can be hit: keeps the owner and its state, and puts
    // the box on the "HitBox" layer and tag.
    void Initialized(BaseInitSystem* owner);
    BaseInitSystem* GetOwner() const { return m_baseInitSystem.get(); }
    bool CheckIsActive() const { return enabled(); }

    // The armour test of armour-piercing and shaped-charge shells. angle: degrees from the surface normal.
    // Returns damage when pierced, else 0.
    float ApplyPenetrateDamage(BaseFireSystem* attacker, const Engine::Vector3& direction,
                               const Engine::Vector3& point, float angle, int penetration, int damage,
                               std::int16_t caliber);
    // Blast and high-explosive damage; 0 counts as a hit that did not break through.
    void ApplyExplosionDamage(BaseFireSystem* attacker, int damage);
    // A shell bounced off this box.
    void ApplyRicochet(BaseFireSystem* attacker, int damage);

    // Texts for the state components: the damage always, the others only for weapons that show hit texts.
    void BasePlayerStateHittedCallBack(BaseFireSystem* attacker, int damage);
    void BasePlayerStateGodModeCallBack(BaseFireSystem* attacker);
    void BasePlayerStateHitFriendCallBack(BaseFireSystem* attacker);

    // A floating text at a world point; the rotation is not used.
    static void PutInfoToHitInfo(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                 const std::string& text);

    // Cosine of an impact angle in degrees, in double precision, kept above 0 so a grazing hit gives a very
    // thick (never infinite) plate.
    static double ImpactCos(double angleDegrees);

private:
    enum class Blocked { OnlySpaced, NotPierced, Ricochet };
    void DamageReport(int damage, float angleRadians, BaseFireSystem* attacker);
    // damage: what the stopped shot would have dealt (0 for a blast that did not get through).
    void BlockedReport(Blocked kind, BaseFireSystem* attacker, int damage);

    Engine::Ref<BasePlayerState> m_basePlayerState;
    Engine::Ref<BaseInitSystem> m_baseInitSystem;
};

// The short-lived floating text over a box ("- 120", "NotPierced"): where it stands and what it says.
class HitBoxInfoOut : public Engine::Component {
public:
    Engine::Vector3 target{0.0f};
    std::string value;

    // Loads the "HitInfo" label, puts it on the scene's hit-text canvas (sorting order 2) and lets it rise over
    // the world point until it goes 3.5 s later. No label or no such canvas: the text stays unshown.
    void Start() override;

    Engine::Entity* label() const { return hitInfo.get(); }
    const Engine::Vector3& offset() const { return Offset; }

private:
    Engine::Routine Show();
    Engine::Ref<Engine::Entity> hitInfo;
    Engine::Vector3 Offset{0.0f};
};

}  // namespace Halvorn::Core
