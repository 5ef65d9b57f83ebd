// Inside of the physical world: the Bullet objects behind each collider and body. Only engine/physics/*.cpp
// include this; public headers never do.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Rigidbody;
class SpringJoint;
class TerrainData;
class WheelCollider;
struct BodyProxy;
struct WheelBody;
struct WheelContact;
struct WheelScratch;

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Math::Quat(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);

// What a collider's shape was built from; a difference means the shape must be built again.
struct ShapeKey {
    int kind = -1;
    Vector3 a{0.0f};  // box size, or (radius, height, direction) for capsules, radius for spheres
    Vector3 scale{1.0f};
    const void* source = nullptr;  // mesh or terrain data
    bool convex = false;
    bool operator==(const ShapeKey&) const = default;
};

// The analytic form of a primitive, in the shape's own frame (the collider's centre), scaled to world units.
struct ShapeGeometry {
    enum Type { Box, Sphere, Capsule, Hull, Mesh, Heightfield, None } type = None;
    btVector3 halfExtents{0, 0, 0};
    float radius = 0.0f;
    float halfSegment = 0.0f;  // capsule: half the distance between the two cap centres
    int axis = 1;              // capsule axis
    std::vector<btVector4> planes;  // hull: n.x + w <= 0 inside, unit n
    float volume = 0.0f;
    // Height field: the highest height (metres) of each block of block x block cells, for casts to skip.
    int block = 0, blocks = 0;
    std::vector<float> blockMax;
    void UpdateBlocks(const TerrainData& d, int x, int z, int w, int h);
};

// One transform on the way from a collider up to its body (or to the root), as it was when the collider's
// pose was last pushed to Bullet.
struct PoseLink {
    const Transform* t = nullptr;
    const Transform* parent = nullptr;
    Vector3 position{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1.0f};
};

struct ColliderProxy {
    Collider* collider = nullptr;
    BodyProxy* body = nullptr;  // owner, or null for static geometry
    const Transform* root = nullptr;  // root of the collider's hierarchy when last homed
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionObject> object;  // own object (static, trigger); null for a body's child shape
    ShapeGeometry geom;
    ShapeKey key;
    int childIndex = -1;
    bool trigger = false;
    bool queryOnly = false;
    int layer = 0;
    // Child: pose in the body frame. Own object: the world pose last pushed.
    btTransform pose = btTransform::getIdentity();
    std::shared_ptr<TerrainData> terrainData;  // kept alive while the height field reads it
    EventToken terrainToken = 0;
    bool terrainDirty = false;
    bool reportedBad = false;
    bool valid = false;  // shape built
    // What the pushed pose was worked out from: the transforms from the collider's up to (not including) its
    // body's, or to the root for a collider of its own, and the collider's centre. While they all hold and
    // the body keeps its scale, the pose Bullet has is still right and the pose sync skips the collider.
    // Mostly the collider's own transform's pose stamp answers for the whole chain (no pose stop, no other
    // body's transform, lies on it above the collider); the chain's links are kept only where it cannot.
    enum class PoseCheck { NoLinks, Stamp, Links } poseCheck = PoseCheck::Links;
    std::uint64_t poseStamp = 0;
    std::vector<PoseLink> poseChain;
    Vector3 poseCenter{0.0f};
    bool poseKnown = false;
    bool poseHolds = false;  // this step's answer

    // World transform of the shape as Bullet has it now.
    btTransform WorldTransform() const;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderProxy*> children;
    std::vector<WheelCollider*> wheels;
    bool massDirty = true;
    // Centre of mass: offset from the entity's origin in the entity's rotated frame, world units.
    Vector3 comOffset{0.0f};
    // Local pose last written to (or read from) the entity, to tell game moves from physics moves.
    Vector3 knownLocalPos{0.0f};
    Quaternion knownLocalRot{1, 0, 0, 0};
    Vector3 knownScale{1.0f};
    bool scaleChanged = false;  // this step: its colliders' poses and shapes are worked out again
    const Transform* rootNow = nullptr;  // this step
    // Settings as applied.
    float mass = -1.0f;
    bool kinematic = false;
    int constraints = -1;
    float drag = -1.0f, angularDrag = -1.0f;
    bool gravity = true;
    // Velocities before the step (for collision reports).
    btVector3 preVelocity{0, 0, 0};
    // MovePosition / MoveRotation for the coming step.
    bool hasMovePos = false, hasMoveRot = false;
    Vector3 movePos{0.0f};
    Quaternion moveRot{1, 0, 0, 0};

    // World frame of the body's centre of mass, from the entity's transform.
    btTransform FrameFromEntity() const;
};

struct ContactPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool touchedThisStep = false;
    std::vector<ContactPoint> points;  // seen from a
};

// The filter every cast applies, beyond the shapes themselves.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = false;
    // Wheel rays: skip this body's colliders, query-only colliders and layers the matrix keeps apart.
    const BodyProxy* ignoreBody = nullptr;
    bool contactRules = false;
    int selfLayer = 0;
};

struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<WheelCollider*> wheels;
    std::vector<SpringJoint*> springs;
    std::vector<ContactPair> pairs;
    std::vector<BodyProxy*> writeOrder;  // parents before children
    std::vector<Collider*> posePending;  // the pose sync's list, kept from step to step
    bool structureDirty = true;
    bool terrainsDirty = false;
    int gravityVersion = -1;
    float lastDt = 0.02f;
    std::shared_ptr<WheelScratch> wheelScratch;  // the wheel step's lists, kept from step to step

    // Registration from the components' OnEnable / OnDisable.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(WheelCollider* w);
    void Remove(WheelCollider* w);
    void Add(SpringJoint* j);
    void Remove(SpringJoint* j);

    // Builds what was added or changed since the last call: shapes, owners, compounds.
    void SyncStructure();
    // Before queries: structure plus terrains written since.
    void SyncForQuery();
    // Before a step: edits, moved transforms, kinematic targets.
    void SyncPoses(float dt);
    void Step(float dt);
    void WriteBack();
    void ProcessContacts();
    void DropAll();  // every Bullet object, keeping the registrations

    BodyProxy* EnsureBody(Rigidbody* rb);
    BodyProxy* OwnerOf(const Collider* c) const;
    static ColliderProxy* ProxyOf(const Collider* c) { return c ? c->proxy_ : nullptr; }
    static BodyProxy* ProxyOf(const Rigidbody* rb);

    // Shapes and homes.
    bool BuildShape(ColliderProxy& p);
    void Home(ColliderProxy& p, BodyProxy* owner);
    void Unhome(ColliderProxy& p);
    void RebuildMass(BodyProxy& b);
    void ReindexChildren(BodyProxy& b);
    void DestroyBody(BodyProxy& b);
    btTransform ShapePoseWorld(const Collider& c) const;
    void ApplySettings(BodyProxy& b, bool force);
    void TeleportBody(BodyProxy& b, const Vector3& pos, const Quaternion& rot);
    void RefreshTerrain(ColliderProxy& p);
    void WakeBodiesIn(const btVector3& min, const btVector3& max);

    // Casts (Physics.cpp).
    bool RayCollider(const ColliderProxy& p, const btVector3& from, const btVector3& dir, float maxDist,
                     RaycastHit& out) const;
    // The same with the collider's world transform and the direction in its frame worked out by the caller,
    // for many rays along one direction.
    bool RayCollider(const ColliderProxy& p, const btTransform& T, const btVector3& localDir, const btVector3& from,
                     const btVector3& dir, float maxDist, RaycastHit& out) const;
    bool Accepts(const ColliderProxy& p, const QueryFilter& f) const;
    void RayAll(const btVector3& from, const btVector3& dir, float maxDist, const QueryFilter& f,
                std::vector<RaycastHit>& out, bool nearestOnly) const;
    bool SweepCollider(const ColliderProxy& p, const btVector3& from, const btVector3& dir, float maxDist,
                        float radius, RaycastHit& out) const;
    void SphereAll(const btVector3& from, float radius, const btVector3& dir, float maxDist, const QueryFilter& f,
                   std::vector<RaycastHit>& out, bool nearestOnly) const;
    bool OverlapCollider(const ColliderProxy& p, const btVector3& c, float r) const;
    void FillHit(const ColliderProxy& p, RaycastHit& h) const;
    // Every collider proxy whose object's box meets the given box.
    void ForEachInBox(const btVector3& min, const btVector3& max, const std::function<void(ColliderProxy&)>& f) const;
    void ForEachProxyOfObject(const btCollisionObject* o, const std::function<void(ColliderProxy&)>& f) const;

    // Wheels and springs (WheelCollider.cpp, SpringJoint.cpp).
    void StepWheels(float dt);
    void StepSprings(float dt);

private:
    // The phases of a wheel step, in the order StepWheels runs them for each body with wheels.
    // False when the body sleeps on (its wheels stop turning and nothing else runs for it).
    bool WakeForWheelInput(BodyProxy& bp);
    void StepBodyWheels(BodyProxy& bp, float dt, WheelScratch& scratch);
    void CastWheelContacts(BodyProxy& bp, const btVector3& up, const btVector3& com, WheelScratch& scratch);
    void ApplySuspensionForces(std::span<WheelContact> contacts, WheelBody& B, float dt);
    void AddForcesOfTheStep(BodyProxy& bp, WheelBody& B, float dt);
    void SetUpDriveAndBrake(std::span<WheelContact> contacts, const WheelBody& B);
    void SolveFrictionImpulses(std::span<WheelContact> contacts, WheelBody& B, float dt);
    void WriteBackGroundedWheels(std::span<WheelContact> contacts, const WheelBody& B, float dt);
    void SpinAirborneWheels(BodyProxy& bp, float dt);
    void AdvanceWheelSpinAngles(float dt);
};

// A Bullet collision object's user index says what its user pointer leads to.
enum ObjectKind : int { kObjectBody = 1, kObjectCollider = 2 };

}  // namespace Engine
