// The drive of a ground vehicle: wheel set-up, engine and brake torques each physics step, wheel visuals each frame.
#include "vehicles/drive/TankTracksController.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Material.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

using Engine::Entity;
using Engine::Vector3;
using Engine::WheelCollider;

namespace {

// The template's wheel collider settings, read from one throw-away copy of the template.
struct WheelSettings {
    // Stays false when there is no template, no copy or no collider in it. SetupWheels then leaves
    // the new collider's own values alone instead of writing the zeros below over them.
    bool valid = false;
    float mass = 0, radius = 0, suspensionDistance = 0, forceAppPointDistance = 0;
    Vector3 center{0.0f};
    Engine::JointSpring suspensionSpring;
    Engine::WheelFrictionCurve forwardFriction, sidewaysFriction;
};

WheelSettings ReadTemplate(const Engine::EntityTemplate* templ) {
    WheelSettings s;
    if (!templ) return s;
    Entity* copy = templ->Instantiate();
    if (!copy) return s;
    // Switched off at once, so the copy takes no part in the scene while it is read. The search
    // below has to pass true, or it would skip the inactive copy.
    copy->SetActive(false);
    if (auto* c = copy->GetComponentInChildren<WheelCollider>(true)) {
        s.valid = true;
        s.mass = c->mass;
        s.radius = c->radius;
        s.suspensionDistance = c->suspensionDistance;
        s.forceAppPointDistance = c->forceAppPointDistance;
        s.center = c->center;
        s.suspensionSpring = c->suspensionSpring;
        s.forwardFriction = c->forwardFriction;
        s.sidewaysFriction = c->sidewaysFriction;
    }
    // The settings are already held by value in s, so the copy can go right away and no spare
    // wheel stays in the scene.
    Engine::DestroyImmediate(copy);
    return s;
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Wheel damping with the throttle released.
constexpr float kReleasedDamping = 100.0f;
// km/h past a speed limit at which the engine holds the wheels back as hard as with the throttle released.
constexpr float kGovernorBand = 1.0f;

}  // namespace

// The wheel lists, PtcParameter, colliderFromPrefab and COM must be filled in before this call, as
// the colliders are built from them here. isInited is set last; without a Rigidbody it stays
// false, and both FixedUpdate and Update then do nothing.
void TankTracksController::Init() {
    rigid = GetComponent<Engine::Rigidbody>();
    if (!rigid) {
        Engine::Debug::LogWarning("TankTracksController on \"" + entity()->name + "\": no Rigidbody, the drive stays off");
        return;
    }
    if (COM) rigid->SetCenterOfMass(COM->transform().localPosition());
    SetWheels();
    isInited = true;
}

void TankTracksController::SetWheels() {
    // The lists get one slot for each listed wheel, even for null ones and those past the
    // simulated limit. Index i therefore means the same wheel in both lists, and a slot that was
    // not built is known by its null col.
    leftWheelData.assign(leftWheels.size(), {});
    rightWheelData.assign(rightWheels.size(), {});
    leftTrackUpperWheelData.assign(leftUpperWheels.size(), {});
    rightTrackUpperWheelData.assign(rightUpperWheels.size(), {});

    const SteerData roadWheel{nullptr, true, false, 0.0f};
    auto setupSide = [&](const std::vector<Engine::Ref<Entity>>& wheels, const std::vector<Engine::Ref<Entity>>& bones,
                         std::vector<WheelDataExt>& out, const char* side) {
        // This only warns. With 12 wheels, slots 0 to 9 are built and 10 and 11 stay empty; with
        // two wheels, both are still built.
        if (wheels.size() < 3 || wheels.size() > static_cast<std::size_t>(kMaxSimulatedWheels))
            Engine::Debug::LogWarning("TankTracksController on \"" + entity()->name + "\": " + side + " side has " +
                                      std::to_string(wheels.size()) +
                                      " road wheels; three to ten are simulated, the rest are left out");
        for (std::size_t i = 0; i < wheels.size() && i < static_cast<std::size_t>(kMaxSimulatedWheels); ++i) {
            if (!wheels[i]) continue;
            // Bones are optional: a short or empty bone list gives null, and the wheel is then set
            // up without a rest point.
            Entity* bone = i < bones.size() ? bones[i].get() : nullptr;
            out[i] = SetupWheels(wheels[i], bone, nullptr, roadWheel);
        }
    };
    setupSide(leftWheels, leftTrackBones, leftWheelData, "left");
    setupSide(rightWheels, rightTrackBones, rightWheelData, "right");
    // Upper wheels get no collider. Their angles start at zero and are replaced by those of the
    // side's first road wheel in AlignSide.
    for (std::size_t i = 0; i < leftUpperWheels.size(); ++i) leftTrackUpperWheelData[i] = {leftUpperWheels[i], {}};
    for (std::size_t i = 0; i < rightUpperWheels.size(); ++i) rightTrackUpperWheelData[i] = {rightUpperWheels[i], {}};

    // Steerable wheels are given by name and looked up from the parent of
    // vehicleDynamicsTransform. Without that parent each name is logged and skipped.
    Engine::Transform* modelRoot = vehicleDynamicsTransform ? vehicleDynamicsTransform->transform().parent() : nullptr;
    for (const SteerableWheel& s : PtcParameter.steerableWheels) {
        for (const std::string& name : s.wheels) {
            Engine::Transform* found = modelRoot ? modelRoot->Find(name) : nullptr;
            if (!found) {
                Engine::Debug::LogWarning("TankTracksController on \"" + entity()->name + "\": steerable wheel \"" +
                                          name + "\" not found under the model root");
                continue;
            }
            steerWheelData.push_back(
                SetupWheels(found->entity(), found->entity(), s.steerData.wheelCollider.get(), s.steerData));
        }
    }
}

// Puts the collider on a new holder entity at the wheel's position and not on the visible wheel,
// so the visuals can be moved from the collider's pose without moving the collider itself. The
// result ties the two together for the physics step and the visual step.
TankTracksController::WheelDataExt TankTracksController::SetupWheels(Entity* wheel, Entity* bone,
                                                                     const Engine::EntityTemplate* templ,
                                                                     const SteerData& steer) {
    // A wheel's own template comes first; a null one falls back to the template shared by the road
    // wheels.
    WheelSettings settings = ReadTemplate(templ ? templ : colliderFromPrefab.get());
    // The flag limits this to one warning per drive instead of one per wheel.
    if (!settings.valid && !warnedWheels_) {
        warnedWheels_ = true;
        Engine::Debug::LogWarning("TankTracksController on \"" + entity()->name +
                                  "\": no wheel collider template, the wheels keep the engine's defaults");
    }
    Entity* holder = Entity::Create(wheel->name, &transform());
    holder->transform().SetPosition(wheel->transform().position());
    // The wheel's local rotation quaternion's y component, taken as degrees: about 0 for the usual wheel.
    holder->transform().SetLocalRotation(Engine::Math::Euler(0.0f, wheel->transform().localRotation().y, 0.0f));
    auto* col = holder->AddComponent<WheelCollider>();
    if (settings.valid) {
        col->mass = settings.mass;
        col->center = settings.center;
        col->radius = settings.radius;
        col->suspensionDistance = settings.suspensionDistance;
        col->suspensionSpring = settings.suspensionSpring;
        col->forwardFriction = settings.forwardFriction;
        col->sidewaysFriction = settings.sidewaysFriction;
        col->forceAppPointDistance = settings.forceAppPointDistance;
    }
    // Road wheels and steerable wheels both land in this list, which is how Braking reaches all of
    // them.
    allWheelColliders.emplace_back(col);

    WheelDataExt data;
    data.wheelTransform = wheel;
    // The spin is added to these starting angles, so the wheel keeps the orientation it has in the
    // model.
    data.wheelRotationAngles = wheel->transform().localEulerAngles();
    data.boneTransform = bone;
    if (bone) {
        Entity* rest = Entity::Create(wheel->name + "_Bone", &transform());
        // The rest point lies one suspension travel below the bone: a bone at height 1.0 with a
        // travel of 0.2 rests at 0.8. This must come after the settings are copied, since it reads
        // the collider's final suspensionDistance.
        rest->transform().SetPosition(bone->transform().position() - Engine::Math::Up * col->suspensionDistance);
        data.boneDefaultTransform = rest;
    }
    data.col = col;
    data.steerData = steer;
    return data;
}

// The order matters. EngineStep works out speed, reversing and motor torque; Braking needs that
// reversing flag and may clear the motor torque again; Inputs latches the new demands last. A
// change of accelG or steerG therefore reaches the torques one physics step later.
void TankTracksController::FixedUpdate() {
    if (!isInited || !rigid) return;
    EngineStep();
    Braking();
    Inputs();
}

// The curve is read at the absolute speed in km/h, so forward and reverse share the same part of
// it.
float TankTracksController::TorqueFactor() const { return PtcParameter.engineTorqueCurve.Evaluate(std::abs(currentSpeed)); }

// An index past the end of the list or a slot without a collider counts as not on the ground.
bool TankTracksController::Grounded(const std::vector<WheelDataExt>& side, int index) const {
    return index < static_cast<int>(side.size()) && side[index].col && side[index].col->isGrounded();
}

void TankTracksController::EngineStep() {
    // With this off, speed, reversing and motor torque stay as they are, while FixedUpdate still
    // runs Braking and Inputs.
    if (!isPhysicUpdate) return;
    // A full brake input with reversing off makes Braking choose the full brake torque and clear
    // the motor torque. Inputs overwrites brakeInput at the end of the step, so it is set again
    // here each time. currentSpeed keeps its last value.
    if (isEngineDestroyed) {
        reversing = false;
        brakeInput = 1.0f;
        Braking();
        return;
    }
    const Engine::Transform& hull = rigid->transform();
    const Vector3 velocity = rigid->velocity();
    const float localForward = hull.InverseTransformDirection(velocity).z;
    // Pulling back counts as reversing only below 1 m/s forward. At 5 m/s the same input brakes,
    // and once the vehicle is slow enough it goes over into reverse.
    reversing = gasInput < 0.0f && localForward < 1.0f;
    // Metres per second to km/h: 10 m/s gives 36, and rolling backwards gives a negative value.
    currentSpeed = glm::dot(velocity, hull.forward()) * 3.6f;
    const float step = Engine::Time::fixedDeltaTime();
    // From 5.0 to 5.1 m/s in a step of 0.02 s gives 5 m/s^2. A zero step gives 0 instead of a
    // division by zero.
    acceleration = step > 0.0f ? (localForward - lastVelocity) / step : 0.0f;
    lastVelocity = localForward;

    const bool wheeled = PtcParameter.isWheelVehicle;
    // Tracked vehicles go through this on every step, because steering alone also needs torque on
    // their wheels. Wheeled ones need a throttle demand above 0.1 either way; otherwise this block
    // leaves their torque and damping untouched.
    if (!wheeled || std::abs(accelG) > 0.1f) {
        // The wheels free up with the throttle either way: read by the throttle's sign, pulling back would leave
        // full damping on the reversing wheels and hold every vehicle at a crawl.
        // Past the top speed (the reverse speed while reversing) the engine holds the vehicle back as with the
        // throttle released, the harder the further past: cutting the torque alone lets a vehicle that ran down a
        // slope keep its extra speed on the level beyond, as nothing else slows it there.
        const float over = reversing ? std::abs(currentSpeed) - PtcParameter.minSpeed : currentSpeed - PtcParameter.maxSpeed;
        // With a top speed of 50, a speed of 50.4 is 0.4 over and gives 40; from 51 on it stays at
        // 100, and below 50 it is 0.
        const float held = kReleasedDamping * Clamp(over / kGovernorBand, 0.0f, 1.0f);
        // The stronger of the two wins. A throttle of 0.75 alone gives 25, but at 0.4 km/h over
        // the limit the 40 from above applies.
        const float damping = std::max(Engine::Math::Lerp(kReleasedDamping, 0.0f, std::abs(gasInput)), held);
        for (std::size_t i = 0; i < leftWheelData.size() && i < static_cast<std::size_t>(kMaxSimulatedWheels); ++i)
            if (WheelCollider* c = leftWheelData[i].col) {
                ApplyMotorTorque(*c, true);
                c->wheelDampingRate = damping;
            }
        for (std::size_t i = 0; i < rightWheelData.size() && i < static_cast<std::size_t>(kMaxSimulatedWheels); ++i)
            if (WheelCollider* c = rightWheelData[i].col) {
                ApplyMotorTorque(*c, false);
                c->wheelDampingRate = damping;
            }
        // The steerable wheels take torque from a rule of their own, without the left and right
        // mix, and their damping is not changed here.
        for (WheelDataExt& w : steerWheelData)
            if (WheelCollider* c = w.col) ApplyWheelSteerMotorTorque(*c);
    }
    if (wheeled) {
        // Wheeled vehicles turn by wheel angle: a maximum of 30 degrees with steer at 0.5 gives
        // 15. The return below keeps them from also getting the yaw torque.
        for (WheelDataExt& w : steerWheelData)
            if (w.col && w.steerData.isSteerable) w.col->steerAngle = w.steerData.maxSteerAngle * steerInput;
        return;
    }
    const Vector3 spin = rigid->angularVelocity();
    // Two limits stop the spin from building up: the total rate in degrees per second against the
    // parameter, and the yaw rate alone below 1 rad/s, about 57 degrees per second.
    const bool slowSpin = glm::length(spin) * Engine::Math::Rad2Deg < PtcParameter.maxAngularVelocity;
    // The third road wheel of either side must touch the ground. If neither side has one, the
    // vehicle gets no yaw torque at all.
    const bool onGround = Grounded(leftWheelData, 2) || Grounded(rightWheelData, 2);
    if (slowSpin && onGround && std::abs(spin.y) < 1.0f) {
        const float yaw = steerInput * PtcParameter.steerTorque * (reversing ? -1.0f : 1.0f);
        // Acceleration mode leaves the body's inertia out, so steerTorque acts as an angular
        // acceleration and turns light and heavy vehicles alike.
        rigid->AddRelativeTorque(Vector3(0.0f, yaw, 0.0f), Engine::ForceMode::Acceleration);
    }
}

// Sets one road wheel's motor torque. In reverse both sides pull equally and any turning comes
// from the yaw torque in EngineStep; going forward, throttle and steer are mixed per side.
void TankTracksController::ApplyMotorTorque(WheelCollider& col, bool left) {
    Engine::WheelHit hit;
    const bool grounded = col.GetGroundHit(hit);
    float forward = PtcParameter.engineTorque;
    // The engine stops pushing above the top speed or when the wheel slips too much. The speed is
    // signed here, so rolling backwards does not trip the limit.
    if (currentSpeed > PtcParameter.maxSpeed || std::abs(hit.forwardSlip) > 1.0f) forward = 0.0f;
    float reverse = PtcParameter.reversingEngineTorque;
    if (reversing && std::abs(currentSpeed) > PtcParameter.minSpeed) reverse = 0.0f;
    // The full reverse torque applies however far the throttle is pulled back, and neither ground
    // contact nor steer is looked at.
    if (reversing) {
        col.motorTorque = -reverse * TorqueFactor();
        return;
    }
    if (!grounded) forward = 0.0f;
    const float s = left ? steerInput : -steerInput;
    // Throttle 1 with steer 0.5 gives 1 on the left and 0.5 on the right. Throttle 0 with steer 1
    // gives 1 and -1, so the sides work against each other and the vehicle turns on the spot.
    const float mix = Clamp(Clamp(gasInput, 0.0f, 1.0f) + Clamp(s, -1.0f, 1.0f), -1.0f, 1.0f);
    col.motorTorque = forward * mix * TorqueFactor();
}

// Unlike the road wheels, these scale the reverse torque with brakeInput, so pulling back halfway
// gives half of it. Steer plays no part in the torque, and the speed limit here uses the absolute
// speed.
void TankTracksController::ApplyWheelSteerMotorTorque(WheelCollider& col) {
    Engine::WheelHit hit;
    const bool grounded = col.GetGroundHit(hit);
    float forward = PtcParameter.engineTorque;
    if (std::abs(currentSpeed) > PtcParameter.maxSpeed || std::abs(hit.forwardSlip) > 1.0f) forward = 0.0f;
    float reverse = PtcParameter.reversingEngineTorque;
    if (reversing && std::abs(currentSpeed) > PtcParameter.minSpeed) reverse = 0.0f;
    if (reversing)
        col.motorTorque = -reverse * brakeInput * TorqueFactor();
    else
        col.motorTorque = (grounded ? forward : 0.0f) * Clamp(gasInput, 0.0f, 1.0f) * TorqueFactor();
}

// Chooses one brake torque for all wheels. Throttle 0 with steer 1 matches no case and leaves the
// wheels free to turn on the spot. A slight pull of -0.05 is under the 0.1 threshold and, without
// steer, still counts as idle.
void TankTracksController::Braking() {
    float torque = 0.0f;
    if (brakeInput > 0.1f)
        torque = reversing ? 0.0f : PtcParameter.brakeTorque;
    else if (gasInput < 0.1f && std::abs(steerInput) < 0.1f)
        torque = PtcParameter.brakeTorque;  // idle hold
    else if (gasInput > 0.1f && reversing)
        torque = PtcParameter.brakeTorque;
    // The wheel model takes no negative brake torque.
    torque = std::max(torque, 0.0f);
    for (const Engine::Ref<WheelCollider>& ref : allWheelColliders) {
        WheelCollider* c = ref.get();
        if (!c) continue;
        c->brakeTorque = torque;
        // Clears what EngineStep has just set, so the engine does not push against the brakes.
        // This works only because Braking runs after it.
        if (torque != 0.0f) c->motorTorque = 0.0f;
    }
}

void TankTracksController::Inputs() {
    // Without control all three inputs become 0, which Braking treats as idle on the next step, so
    // the vehicle is braked and does not roll on.
    if (canControl) {
        gasInput = accelG;
        // Only the pulled-back half of the throttle counts: -0.6 gives a brake input of 0.6, and a
        // forward throttle gives none. gasInput keeps the sign, which EngineStep needs to detect
        // reversing.
        brakeInput = -Clamp(accelG, -1.0f, 0.0f);
        steerInput = steerG;
    } else {
        gasInput = brakeInput = steerInput = 0.0f;
    }
}

void TankTracksController::Update() {
    if (isInited) UpdateStep();
}

// While the visuals are not wanted, wheel angles and texture offsets stand still and later go on
// from where they stopped.
void TankTracksController::UpdateStep() {
    if (WheelVisualsWanted()) WheelAlign();
    else TrackSpeeds();
}

void TankTracksController::TrackSpeeds() {
    // With isPhysicUpdate off, the track speeds keep the values they have, so values written from
    // outside are not overwritten.
    if (!isPhysicUpdate) return;
    // The second road wheel stands for the whole side, the same choice as in AlignSide. At 100 rpm
    // and a radius of 0.4 this gives about 15 km/h.
    if (leftWheelData.size() > 1 && leftWheelData[1].col)
        leftTrackSpeed = RPMtoKMPH(leftWheelData[1].col->rpm(), leftWheelData[1].col->radius);
    if (rightWheelData.size() > 1 && rightWheelData[1].col)
        rightTrackSpeed = RPMtoKMPH(rightWheelData[1].col->rpm(), rightWheelData[1].col->radius);
}

void TankTracksController::WheelAlign() {
    AlignSide(leftWheelData, leftTrackUpperWheelData, leftTrackSpeed, leftTrackTextureOffset);
    AlignSide(rightWheelData, rightTrackUpperWheelData, rightTrackSpeed, rightTrackTextureOffset);
    // The textures scroll only while wheels and bones are not moved along the suspension.
    if (!B_CalculateWheelOrBonePosition && leftTrack) {
        auto apply = [](Engine::MeshRenderer* r, const Engine::Vector2& offset) {
            if (!r) return;
            if (Engine::Material* m = r->material()) m->textures["_MainTex"].offset = offset;
        };
        apply(leftTrack.get(), leftTrackTextureOffset);
        apply(rightTrack.get(), rightTrackTextureOffset);
    }
    for (WheelDataExt& w : steerWheelData) {
        if (!w.col || !w.wheelTransform) continue;
        Vector3 p;
        Engine::Quaternion q;
        // Steerable wheels take position and rotation straight from the collider, so they show its
        // steering angle as well as its spin.
        w.col->GetWorldPose(p, q);
        w.wheelTransform->transform().SetPositionAndRotation(p, q);
    }
}

void TankTracksController::AlignSide(std::vector<WheelDataExt>& side, std::vector<WheelData>& upper, float& trackSpeed,
                                     Engine::Vector2& textureOffset) {
    // The track runs at the rim speed of the second road wheel.
    if (isPhysicUpdate && side.size() > 1 && side[1].col)
        trackSpeed = RPMtoKMPH(side[1].col->rpm(), side[1].col->radius);
    // Degrees added on each call: a track speed of 20 gives 10. All road wheels of the side share
    // this value and turn together, whatever their own rpm is.
    const float d = 0.5f * trackSpeed;
    const int axis = static_cast<int>(PtcParameter.wheelRotateAxis);
    const int last = static_cast<int>(side.size()) - 1;
    for (int i = 0; i < static_cast<int>(side.size()); ++i) {
        WheelDataExt& w = side[i];
        if (!w.wheelTransform || !w.col) continue;
        // Without this flag the wheels only spin and keep their place on the hull.
        if (B_CalculateWheelOrBonePosition) {
            w.wheelTransform->transform().SetPosition(WheelOrBonePosition(w, false, i == 0, i == last));
            if (w.boneTransform && w.boneDefaultTransform)
                w.boneTransform->transform().SetPosition(WheelOrBonePosition(w, true, i == 0, i == last));
        }
        // An axis value outside 0 to 2 adds no spin; the stored angles are still written below.
        if (axis >= 0 && axis < 3) w.wheelRotationAngles[axis] += d;
        // The angles are kept in the wheel data and written out, not read back from the transform,
        // since a rotation can return as a different but equal set of angles and the sum would
        // then jump.
        w.wheelTransform->transform().SetLocalEulerAngles(w.wheelRotationAngles);
    }
    if (!side.empty() && side[0].wheelTransform)
        for (WheelData& u : upper)
            if (u.wheelTransform) u.wheelTransform->transform().SetLocalEulerAngles(side[0].wheelRotationAngles);
    // The offset keeps growing by speed times frame time: 20 km/h over 0.02 s adds 0.4.
    if (!B_CalculateWheelOrBonePosition) textureOffset += Engine::Vector2(0.0f, trackSpeed * Engine::Time::deltaTime());
}

// For a wheel, returns the collider's position; for a bone, the rest point moved along the hull's
// up axis to the height of the ground contact.
Vector3 TankTracksController::WheelOrBonePosition(const WheelDataExt& w, bool bone, bool first, bool last) const {
    const Engine::Transform& frame = vehicleDynamicsTransform ? vehicleDynamicsTransform->transform() : transform();
    const Vector3 up = frame.up();
    Vector3 position;
    if (!bone) {
        // The rotation is dropped, because AlignSide sets the wheel's angles itself.
        Engine::Quaternion q;
        w.col->GetWorldPose(position, q);
    } else {
        const Vector3 rest = w.boneDefaultTransform->transform().position();
        Engine::WheelHit hit;
        // A rest point at 1.0 over ground at 0.7 gives 0.3, so the bone comes down to 0.7. In the
        // air there is no contact point, and the collider's centre offset is used instead.
        const float distance = w.col->GetGroundHit(hit) ? glm::dot(rest - hit.point, up) : -w.col->center.y;
        Vector3 offset(0.0f);
        // The bones at both ends move outwards by 0.65 of the radius, which is 0.26 for a radius
        // of 0.4. If a side has a single wheel, the second line wins and the bone moves back.
        if (first) offset = frame.forward() * w.col->radius * 0.65f;
        if (last) offset = -frame.forward() * w.col->radius * 0.65f;
        position = rest - up * distance + offset;
    }
    // Wheels and bones are both lifted by the same 0.08, so they stay in line with each other.
    return position + up * 0.08f;
}

}  // namespace Halvorn::Core
