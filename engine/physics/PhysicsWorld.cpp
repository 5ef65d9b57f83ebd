// The physical world on Bullet: shapes and bodies built from the components, the step, pose write-back and
// the collision and trigger reports.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/PhaseClock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

namespace Engine {

// Settings that live with the query front (Physics.cpp) and layer names (LayerMask.cpp).
void ResetPhysicsSettings();
// ApplySettings compares this counter with the stored gravityVersion to learn that gravity
// changed, and only then pushes the new vector to bodies whose own settings stayed the same.
int PhysicsGravityVersion();
bool LayersCollide(int a, int b);

namespace {

// Made by the first call of Get; the step hook reaches the world through Get as well, so it holds
// no pointer of its own.
PhysicsWorld* gWorld = nullptr;
// Token of the one step subscription. Hook needs it to take the old subscription away before
// adding the next.
EventToken gHook = 0;

// Contact points farther apart than this are Bullet's look-ahead, not a touch.
constexpr float kTouchDistance = 0.01f;
// Smallest half extent or radius that BuildShape accepts; for a mesh hull it is held against the
// full extents. A box of size 0.0001 has a half extent of 0.00005 and is refused.
constexpr float kMinExtent = 1e-4f;

// Removing the old subscription first lets Get and Reset both call this: a second subscription
// would step the world twice per physics step.
void Hook() {
    Runtime::onPhysicsStep().Remove(gHook);
    gHook = Runtime::onPhysicsStep().Add([](float dt) { PhysicsWorld::Get().Step(dt); });
}

// Reads back the pointer BuildShape stores in a collider's shape. A body's compound carries no
// such pointer, so for it the result is null, and callers must be ready for that.
ColliderProxy* ShapeProxy(const btCollisionShape* s) {
    return s ? static_cast<ColliderProxy*>(s->getUserPointer()) : nullptr;
}

// Serves two callers: Bullet asks it about pairs of compound children, and NearCallback about
// plain objects. Shapes without a proxy pass, since there is nothing to judge them by. The layers
// are read from the entities at the moment of asking, so a layer change takes effect without
// building the collider again.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    ColliderProxy* a = ShapeProxy(s0);
    ColliderProxy* b = ShapeProxy(s1);
    if (!a || !b) return true;
    if (a->queryOnly || b->queryOnly) return false;
    return LayersCollide(a->collider->entity()->layer, b->collider->entity()->layer);
}

// True for a rigid body that Bullet itself moves; kinematic bodies and colliders with an object of
// their own give false.
bool IsDynamicObject(const btCollisionObject* o) {
    return o->getUserIndex() == kObjectBody && !o->isStaticOrKinematicObject();
}

// For a collider with its own object this is the body it rides on, which is null for static
// scenery. The user index must be checked first, because it tells which type the user pointer
// really has.
const BodyProxy* BodyOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kObjectBody) return static_cast<const BodyProxy*>(o->getUserPointer());
    if (o->getUserIndex() == kObjectCollider) return static_cast<const ColliderProxy*>(o->getUserPointer())->body;
    return nullptr;
}

// Decides which overlapping boxes become a pair at all. Bullet asks when a pair is about to be
// added and then keeps the pair while the boxes overlap, so a change that alters the answer needs
// the object taken out of the world and added again, as ApplySettings does when a body turns
// kinematic or dynamic.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const BodyProxy* b0 = BodyOfObject(o0);
        const BodyProxy* b1 = BodyOfObject(o1);
        // Parts of one body do not meet each other, for example a trigger riding on a body and
        // that body's own compound.
        if (b0 && b0 == b1) return false;
        bool trigger = false;
        for (const btCollisionObject* o : {o0, o1}) {
            if (o->getUserIndex() != kObjectCollider) continue;
            auto* cp = static_cast<const ColliderProxy*>(o->getUserPointer());
            // This covers query-only colliders with their own object; those inside a compound are
            // turned away child by child in ChildPairAllowed.
            if (cp->queryOnly) return false;
            trigger |= cp->trigger;
        }
        if (trigger) return b0 || b1;  // a trigger needs a body on one side
        // Solid pairs need one side that can be pushed: kinematic against static, or kinematic
        // against kinematic, makes no pair.
        return IsDynamicObject(o0) || IsDynamicObject(o1);
    }
};
// The pair cache keeps a plain pointer to the filter, so it has to outlive the world; a global
// does.
PairFilter gPairFilter;

// Beyond the shapes' margins and the contact breaking distance, metres: a body whose box keeps this much more
// above every terrain sample under it is out of the height field's reach.
constexpr float kTerrainSpare = 0.05f;

// True when the box of the object on proxy `other` lies wholly above the height field on `terrain` (or beside
// it), farther than any contact reaches: Bullet's narrow phase would hand that pair no triangle at all, only
// to walk every cell under each of the body's shapes to find that out. Most vehicles on their wheels are so.
bool ClearOfTerrain(const btBroadphaseProxy* terrain, const btBroadphaseProxy* other) {
    auto* to = static_cast<const btCollisionObject*>(terrain->m_clientObject);
    // NearCallback tries the pair both ways round, so false here may simply mean that this side is
    // not the terrain.
    if (to->getUserIndex() != kObjectCollider) return false;
    auto* tp = static_cast<const ColliderProxy*>(to->getUserPointer());
    if (tp->geom.type != ShapeGeometry::Heightfield || !tp->terrainData || tp->body) return false;
    auto* oo = static_cast<const btCollisionObject*>(other->m_clientObject);
    const TerrainData& d = *tp->terrainData;
    const int res = d.heightmapResolution();
    const Vector3 sc = d.heightmapScale();
    // Written as a negated comparison so that a NaN scale is turned away too. False hands the pair
    // to Bullet's own test, the cautious answer whenever the field cannot be judged.
    if (res < 2 || !(sc.x > 0.0f) || !(sc.z > 0.0f)) return false;
    // Bullet makes contact points before shapes touch, up to the breaking threshold plus the
    // margins, so the box must clear the ground by more than that sum before the pair may be
    // skipped.
    const float reach = oo->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold) +
                        to->getCollisionShape()->getMargin() + kTerrainSpare;
    // In the terrain's corner frame: samples at (i * sc.x, height, j * sc.z).
    const btVector3 corner = to->getWorldTransform().getOrigin() - ToBt(d.size() * 0.5f);
    // The box is grown by the reach on all sides, so the tests below can compare it with bare
    // heights and edges.
    const btVector3 lo = other->m_aabbMin - corner - btVector3(reach, reach, reach);
    const btVector3 hi = other->m_aabbMax - corner + btVector3(reach, reach, reach);
    // Turning a value that is not finite into an int is undefined, so such boxes leave before the
    // index arithmetic.
    if (!IsFinite(FromBt(lo)) || !IsFinite(FromBt(hi))) return false;
    const float floorY = lo.y();
    if (floorY > d.size().y) return true;  // above the highest height the field can have
    // A field of res samples per side has res - 1 cells: 33 samples span 32 cells.
    const float cellsX = static_cast<float>(res - 1);
    if (hi.x() < 0.0f || hi.z() < 0.0f || lo.x() > sc.x * cellsX || lo.z() > sc.z * cellsX) return true;  // beside
    // Floor and ceil widen the range to the samples that enclose the box, and clamp cuts it to the
    // field. With samples 2 m apart, a box from x = 3 to x = 7 gives samples 1 to 4, which lie at
    // 2 m and 8 m. The surface between samples is flat triangles, so a box above these samples is
    // above the ground between them.
    const int x0 = std::clamp(static_cast<int>(std::floor(lo.x() / sc.x)), 0, res - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(hi.x() / sc.x)), 0, res - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor(lo.z() / sc.z)), 0, res - 1);
    const int z1 = std::clamp(static_cast<int>(std::ceil(hi.z() / sc.z)), 0, res - 1);
    // The blocks' highest heights answer most boxes; the samples the rest.
    const ShapeGeometry& g = tp->geom;
    if (g.block > 0 && !g.blockMax.empty()) {
        bool clear = true;
        // The last sample belongs to the last block, not to one past it. With 17 samples and
        // blocks of 8 cells there are 2 blocks; sample 16 would divide to block 2 and is brought
        // back to 1.
        const int bx1 = std::min(g.blocks - 1, x1 / g.block), bz1 = std::min(g.blocks - 1, z1 / g.block);
        for (int bz = std::min(g.blocks - 1, z0 / g.block); clear && bz <= bz1; ++bz)
            for (int bx = std::min(g.blocks - 1, x0 / g.block); bx <= bx1; ++bx)
                if (g.blockMax[static_cast<std::size_t>(bz) * g.blocks + bx] >= floorY) {
                    // One block reaching the box settles nothing yet, since its peak may stand
                    // outside the box; it only means the samples must be read. The flag also ends
                    // the outer loop.
                    clear = false;
                    break;
                }
        if (clear) return true;
    }
    // The samples run from 0 to 1 while the block heights are already scaled, so here the floor is
    // divided by the terrain height once instead of scaling each sample. For a floor at 5 m on
    // terrain 20 m high the limit is 0.25.
    const float* h = d.heightSamples();
    const float limit = floorY / d.size().y;
    for (int j = z0; j <= z1; ++j) {
        const float* row = h + static_cast<std::size_t>(j) * res;
        for (int i = x0; i <= x1; ++i)
            if (row[i] >= limit) return false;
    }
    return true;
}

// Bullet calls this for each pair the broadphase holds, on every collision pass. The cheap
// refusals come first, query-only and layers, then the terrain height test, and what is left goes
// to Bullet's default narrow phase.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Compound children are filtered one by one in ChildPairAllowed; plain objects here.
    if (o0->getUserIndex() == kObjectCollider && o1->getUserIndex() == kObjectCollider &&
        !ChildPairAllowed(o0->getCollisionShape(), o1->getCollisionShape()))
        return;
    if ((ClearOfTerrain(pair.m_pProxy0, pair.m_pProxy1) || ClearOfTerrain(pair.m_pProxy1, pair.m_pProxy0))) {
        // Out of reach: what the pair's manifolds still hold is gone, as Bullet's own refresh would find.
        if (pair.m_algorithm) {
            // Kept between calls to reuse its storage. The array must be emptied first because
            // getAllContactManifolds appends to what is there.
            static btManifoldArray manifolds;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Falls back to one shared default material, both for a collider without a material and for a
// shape that has no proxy.
const PhysicMaterial& MaterialOf(const ColliderProxy* p) {
    static const PhysicMaterial kDefault;
    return (p && p->collider->sharedMaterial) ? *p->collider->sharedMaterial : kDefault;
}

// Bullet calls this for new contact points on objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which
// EnsureBody and Home both set. The wrappers carry the shape in contact, so the parts of one
// compound can have different materials. The values written here replace the ones Bullet combined
// from the two objects as a whole.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
    const PhysicMaterial& m0 = MaterialOf(ShapeProxy(w0->getCollisionShape()));
    const PhysicMaterial& m1 = MaterialOf(ShapeProxy(w1->getCollisionShape()));
    cp.m_combinedFriction = PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction,
                                                    m1.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

// Poses closer than this are the same: float noise from the hierarchy must not resend every child each step.
bool Near(const btTransform& a, const btTransform& b) {
    // The squared distance limit 1e-8 stands for 0.1 mm. The absolute value is needed because q
    // and -q are the same rotation; the limit on the dot product lets through less than about a
    // thousandth of a radian.
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// A mirrored parent gives a negative scale, but extents and radii must come out positive.
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return Vector3(std::abs(s.x), std::abs(s.y), std::abs(s.z));
}

// Counts the transform itself, so a root has depth 1. SyncStructure sorts bodies by it.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

}  // namespace

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Covers the three states of a collider. With its own object, that object's transform counts. As a
// compound child, the pose is relative to the body frame, whose origin is the centre of mass, and
// is carried into the world here. With no home, the last stored pose is returned as it stands.
btTransform ColliderProxy::WorldTransform() const {
    if (object) return object->getWorldTransform();
    if (body && body->body) return body->body->getWorldTransform() * pose;
    return pose;
}

// Takes the rectangle of changed samples, with its corner at (x, z) and w by h samples in size,
// and works the touched blocks out from nothing. Raising the stored maximum would not do: when the
// ground is lowered, the maximum has to come down too.
void ShapeGeometry::UpdateBlocks(const TerrainData& d, int x, int z, int w, int h) {
    if (block <= 0) return;
    int res = d.heightmapResolution();
    const float* s = d.heightSamples();
    float H = d.size().y;
    // A block covers cells [b * block, (b + 1) * block), so samples up to (b + 1) * block; a changed sample
    // touches the blocks on both sides of it.
    int bx0 = std::max(0, (x - 1) / block), bx1 = std::min(blocks - 1, (x + w) / block);
    // With blocks of 8, a single changed sample z = 8 gives (8 - 1) / 8 = 0 and (8 + 1) / 8 = 1:
    // it is the shared edge of blocks 0 and 1, and both are worked out again.
    int bz0 = std::max(0, (z - 1) / block), bz1 = std::min(blocks - 1, (z + h) / block);
    for (int bz = bz0; bz <= bz1; ++bz)
        for (int bx = bx0; bx <= bx1; ++bx) {
            float top = 0.0f;
            // The last block may be short. With 12 samples the second block would span samples 8
            // to 16 and is cut at 11.
            for (int j = bz * block; j <= std::min((bz + 1) * block, res - 1); ++j)
                for (int i = bx * block; i <= std::min((bx + 1) * block, res - 1); ++i)
                    top = std::max(top, s[static_cast<std::size_t>(j) * res + i]);
            // Stored as a height in world units, so ClearOfTerrain can compare it directly with
            // the floor of a box.
            blockMax[static_cast<std::size_t>(bz) * blocks + bx] = top * H;
        }
}

// Bullet puts a body's origin at its centre of mass, while the entity's origin may be anywhere.
// comOffset runs along the entity's axes with the scale already in it, so only the rotation is
// applied here. WriteBack and the put-back branch of SyncPoses do the exact reverse; the three
// must agree or bodies would creep at every step.
btTransform BodyProxy::FrameFromEntity() const {
    const Transform& t = rb->transform();
    Quaternion q = t.rotation();
    return ToBt(t.position() + Math::Rotate(q, comOffset), q);
}

// ---- world ---------------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    if (!gWorld) {
        gWorld = new PhysicsWorld();  // lives for the whole run: components unregister from it at exit
        Hook();
    }
    return *gWorld;
}

// Throws away the Bullet objects but not the registrations: the components stay listed, and the
// dirty flag left by DropAll makes the next sync build proxies for them afresh.
void PhysicsWorld::Reset() {
    PhysicsWorld& w = Get();
    w.impl_->DropAll();
    ResetPhysicsSettings();
    LayerMask::ResetNames();
    // Has to come after ResetPhysicsSettings, so that the world takes the gravity that call leaves
    // behind.
    w.impl_->world->setGravity(ToBt(Physics::gravity()));
    Hook();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}
// Defined where PhysicsWorldImpl is a complete type, which unique_ptr needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

// The sizes of the registration lists, so refused colliders are counted too. contactPairs is the
// number of collider pairs, triggers included, that ProcessContacts last found touching, less
// those whose collider has since been removed.
PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.bodies = impl_->bodies.size();
    s.colliders = impl_->colliders.size();
    s.wheels = impl_->wheels.size();
    s.contactPairs = impl_->pairs.size();
    return s;
}

// The world is built on the dispatcher, broadphase, solver and configuration held as members and
// keeps pointers to them. The filter and near callback belong to this world, whereas the three
// g... callbacks are Bullet globals shared by all worlds in the process.
PhysicsWorldImpl::PhysicsWorldImpl() {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(ToBt(Physics::gravity()));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&gPairFilter);
    dispatcher.setNearCallback(NearCallback);
    // Bullet now refreshes the boxes of active objects only. Code here that moves a static or
    // sleeping object must therefore call updateSingleAabb itself, or the broadphase goes on using
    // the old place.
    world->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
    gContactAddedCallback = ContactAdded;
}

// Runs while the members are still alive, so objects can be removed from the world before the
// world goes.
PhysicsWorldImpl::~PhysicsWorldImpl() { DropAll(); }

BodyProxy* PhysicsWorldImpl::ProxyOf(const Rigidbody* rb) { return rb ? rb->proxy_ : nullptr; }

// Colliders go before bodies, so that Unhome can still take each child out of a live compound.
// Unhome must also run before the delete, because it cancels the terrain subscription that holds a
// pointer to the proxy. The lists of components are left as they are.
void PhysicsWorldImpl::DropAll() {
    for (Collider* c : colliders) {
        if (ColliderProxy* p = c->proxy_) {
            Unhome(*p);
            delete p;
            c->proxy_ = nullptr;
        }
    }
    for (Rigidbody* rb : bodies) {
        if (BodyProxy* b = rb->proxy_) {
            DestroyBody(*b);
            delete b;
            rb->proxy_ = nullptr;
        }
    }
    // Dropped without exit reports: nothing is told that these contacts ended.
    pairs.clear();
    writeOrder.clear();
    structureDirty = true;
}

// ---- registration --------------------------------------------------------------------------------------

void PhysicsWorldImpl::Add(Collider* c) {
    // The proxy is made later, in SyncStructure, because the owner depends on the hierarchy and on
    // which bodies exist by then.
    colliders.push_back(c);
    structureDirty = true;
}

// Pairs naming this collider go too, without an exit report, as they would otherwise hold a
// pointer to a component that is leaving. No structure pass is needed, since no other collider's
// home depends on this one; Unhome marks the body's mass, and the next SyncPoses works it out.
void PhysicsWorldImpl::Remove(Collider* c) {
    std::erase(colliders, c);
    std::erase_if(pairs, [&](const ContactPair& p) { return p.a == c || p.b == c; });
    if (ColliderProxy* p = c->proxy_) {
        Unhome(*p);
        delete p;
        c->proxy_ = nullptr;
    }
}

// The Bullet body exists as soon as this returns, but it is still without shapes: colliders join
// it in the next structure pass.
void PhysicsWorldImpl::Add(Rigidbody* rb) {
    bodies.push_back(rb);
    structureDirty = true;
    EnsureBody(rb);
}

// The proxy must leave writeOrder before it is deleted, since that list is walked at each step.
// The dirty flag lets the colliders it held find a body further up, or become static.
void PhysicsWorldImpl::Remove(Rigidbody* rb) {
    std::erase(bodies, rb);
    if (BodyProxy* b = rb->proxy_) {
        std::erase(writeOrder, b);
        DestroyBody(*b);
        delete b;
        rb->proxy_ = nullptr;
    }
    structureDirty = true;
}

void PhysicsWorldImpl::Add(WheelCollider* w) {
    wheels.push_back(w);
    structureDirty = true;
}
// A wheel's body is not stored with the wheel, so all bodies are searched. The pointer has to go
// at once, because the wheel lists are otherwise rebuilt only in a structure pass.
void PhysicsWorldImpl::Remove(WheelCollider* w) {
    std::erase(wheels, w);
    for (Rigidbody* rb : bodies)
        if (rb->proxy_) std::erase(rb->proxy_->wheels, w);
}
void PhysicsWorldImpl::Add(SpringJoint* j) { springs.push_back(j); }
void PhysicsWorldImpl::Remove(SpringJoint* j) { std::erase(springs, j); }

// Walks from the collider's own transform upwards, and the nearest registered body with a proxy
// wins. Terrain is left out on purpose of its kind: it stays static even below a body.
BodyProxy* PhysicsWorldImpl::OwnerOf(const Collider* c) const {
    if (c->kind() == Collider::Kind::Terrain) return nullptr;
    for (const Transform* t = &c->transform(); t; t = t->parent())
        for (const auto& comp : t->entity()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->registered_ && rb->proxy_) return rb->proxy_;
    return nullptr;
}

// ---- bodies --------------------------------------------------------------------------------------------

BodyProxy* PhysicsWorldImpl::EnsureBody(Rigidbody* rb) {
    // Makes the call repeatable: SyncStructure calls it for all bodies, and only those without a
    // proxy, as after DropAll, get a new one.
    if (rb->proxy_) return rb->proxy_;
    auto* b = new BodyProxy();
    b->rb = rb;
    b->compound = std::make_unique<btCompoundShape>();
    b->comOffset = Vector3(0.0f);
    // Mass and inertia here last only until RebuildMass runs. The floor keeps the mass above zero,
    // because Bullet treats a body of mass zero as static. There is no motion state: SyncPoses
    // pushes poses in and WriteBack reads them out.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, b->compound.get(),
                                                  btVector3(1, 1, 1));
    info.m_startWorldTransform = b->FrameFromEntity();
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b);
    b->body->setUserIndex(kObjectBody);
    b->body->setSleepingThresholds(0.2f, 0.2f);
    // Without this flag the world's setGravity would overwrite the body's own gravity, and
    // useGravity = false would be lost. ApplySettings sets gravity per body instead.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The colliders below follow the body's own moves in Bullet: its moves leave their pose stamps alone. The
    // stop stays when the body goes; the colliders it held are then checked link by link.
    rb->transform().AddPoseStop();
    b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    rb->proxy_ = b;
    // The pose as last agreed between entity and body. SyncPoses compares against it to tell an
    // edit from outside from what WriteBack wrote.
    const Transform& t = rb->transform();
    b->knownLocalPos = t.localPosition();
    b->knownLocalRot = t.localRotation();
    b->knownScale = t.lossyScale();
    // Forced, because a new proxy's copies of the settings have not been pushed to Bullet yet. It
    // must run before addRigidBody: PairFilter looks at the kinematic flag when pairs form.
    ApplySettings(*b, true);
    world->addRigidBody(b->body.get());
    // A body split off from a moving one keeps moving with it.
    if (const Transform* parent = t.parent()) {
        // Only the nearest body above counts. A point away from its centre moves with v + w x r:
        // for a parent turning at 2 rad/s about y and a child 3 m along x, the turning adds 6 m/s
        // along -z. The offset is measured from the parent's centre of mass, as Bullet's
        // velocities are.
        for (const Transform* up = parent; up; up = up->parent()) {
            Rigidbody* old = nullptr;
            for (const auto& comp : up->entity()->components())
                if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->registered_ && r->proxy_ && r != rb) old = r;
            if (!old) continue;
            btRigidBody* ob = old->proxy_->body.get();
            btVector3 rel = ToBt(t.position()) - ob->getCenterOfMassPosition();
            b->body->setLinearVelocity(ob->getLinearVelocity() + ob->getAngularVelocity().cross(rel));
            b->body->setAngularVelocity(ob->getAngularVelocity());
            break;
        }
    }
    structureDirty = true;
    return b;
}

// Leaves the colliders alive but homeless. The shapes belong to the collider proxies, not to the
// compound, so dropping the compound frees none of them. Clearing body and childIndex first keeps
// a later Unhome from reaching into a compound that is gone.
void PhysicsWorldImpl::DestroyBody(BodyProxy& b) {
    for (ColliderProxy* c : b.children) {
        c->body = nullptr;
        c->childIndex = -1;
    }
    b.children.clear();
    // Own objects (triggers) that rode on this body become homeless until the next structure pass.
    for (Collider* c : colliders)
        if (ColliderProxy* p = c->proxy_; p && p->body == &b) Unhome(*p);
    // The order matters: out of the world first, then the body, and last the compound, which the
    // body points to as its shape.
    if (b.body) {
        world->removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.compound.reset();
    b.wheels.clear();
    structureDirty = true;
}

// Compares the component's fields with the copies in the proxy and pushes only what differs, so it
// is cheap to call for all bodies at each step. With force set, everything is pushed.
void PhysicsWorldImpl::ApplySettings(BodyProxy& b, bool force) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (force || rb.isKinematic != b.kinematic) {
        bool inWorld = body.isInWorld();
        // Taken out and added back so that Bullet drops the old pairs and asks PairFilter again:
        // two bodies that made no pair while both were kinematic must get one when either turns
        // dynamic.
        if (inWorld) world->removeRigidBody(&body);
        b.kinematic = rb.isKinematic;
        int flags = body.getCollisionFlags();
        if (b.kinematic) {
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body is driven from its entity and must not fall asleep. Its old
            // velocity is cleared too; SyncPoses works out a new one from how far the entity
            // moved.
            body.setActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // The forced call is needed because the plain setActivationState does not leave
            // DISABLE_DEACTIVATION, the state set in the branch above.
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        // RebuildMass gives a kinematic body mass zero and a dynamic one its real mass, so a
        // switch either way calls for it.
        b.massDirty = true;
        if (inWorld) world->addRigidBody(&body);
    }
    if (force || rb.mass != b.mass) {
        // The negated test catches zero, negative values and NaN together. The last good mass, or
        // 1 if there was none, is written back to the component, so the two agree again and the
        // error is not logged at the next step. Setting -5 on a body of mass 20 logs once and
        // leaves 20.
        if (!(rb.mass > 0.0f) || !std::isfinite(rb.mass)) {
            if (rb.mass != b.mass)
                Debug::LogError("Rigidbody on '" + rb.entity()->name + "': mass must be above 0, keeping " +
                                std::to_string(b.mass > 0 ? b.mass : 1.0f));
            if (b.mass <= 0.0f) b.mass = 1.0f;
            rb.mass = b.mass;
        } else {
            b.mass = rb.mass;
        }
        b.massDirty = true;
    }
    if (force || rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        int c = rb.constraints;
        // Bullet multiplies new forces and impulses by these factors, so 0 blocks an axis and 1
        // leaves it free.
        body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                       (c & kFreezePositionZ) ? 0 : 1));
        body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                        (c & kFreezeRotationZ) ? 0 : 1));
        // The factors act on new impulses only. Speed the body already has along an axis just
        // frozen must be removed here, or it would go on drifting.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        // Drag d means that a step keeps 1 - dt * d of the speed, but Bullet keeps (1 -
        // damping)^dt, so the power 1 / dt converts one into the other. For dt = 0.02 and d = 1
        // the step keeps 0.98; 0.98^50 is about 0.364, the damping is 0.636, and Bullet's
        // 0.364^0.02 gives 0.98 again.
        auto damping = [&](float d) {
            // Negative and NaN drag count as none. At the other end, dt * d of 1 or more leaves
            // nothing to keep, and the damping becomes 1.
            if (!(d >= 0.0f)) d = 0.0f;
            float keep = std::max(0.0f, 1.0f - lastDt * d);
            return std::clamp(1.0f - std::pow(keep, 1.0f / lastDt), 0.0f, 1.0f);
        };
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
    // gravityVersion is still the old number while SyncPoses goes through the bodies, so a change
    // of world gravity reaches all of them in the same pass.
    if (force || rb.useGravity != b.gravity || gravityVersion != PhysicsGravityVersion()) {
        b.gravity = rb.useGravity;
        body.setGravity(b.gravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
    }
}

// Takes the entity's pose, not the body frame, and adds the centre-of-mass offset itself. The
// interpolation pose is set as well, so that the jump does not count as motion. The velocities
// stay as they were; a caller that wants the body at rest clears them first, as WriteBack does.
void PhysicsWorldImpl::TeleportBody(BodyProxy& b, const Vector3& pos, const Quaternion& rot) {
    btTransform frame = ToBt(pos + Math::Rotate(rot, b.comOffset), rot);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.body->activate(true);
    world->updateSingleAabb(b.body.get());
}

// Bullet fills the gap of a removed child with the last one. Taking child 0 out of 0, 1, 2 puts
// the old child 2 at index 0, so a stored childIndex would then point at the wrong shape.
void PhysicsWorldImpl::ReindexChildren(BodyProxy& b) {
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
        if (ColliderProxy* p = ShapeProxy(b.compound->getChildShape(i))) p->childIndex = i;
}

// Works in three stages: find the centre of mass, move the body frame there without moving the
// shapes in the world, then sum the inertia about it. The children's poses and indices must be up
// to date, which is why callers run it after colliders have been homed.
void PhysicsWorldImpl::RebuildMass(BodyProxy& b) {
    b.massDirty = false;
    Rigidbody& rb = *b.rb;
    // Child poses in the entity frame (the body frame without the centre-of-mass shift).
    Vector3 newCom(0.0f);
    float volume = 0.0f;
    for (ColliderProxy* c : b.children) {
        if (c->queryOnly || c->geom.volume <= 0.0f) continue;
        // Child poses are measured from the present centre of mass, so the old offset is added
        // back to get places in the entity's frame before averaging.
        newCom += (FromBt(c->pose.getOrigin()) + b.comOffset) * c->geom.volume;
        volume += c->geom.volume;
    }
    // An average weighted by volume: a child of volume 1 at x = 0 and one of volume 3 at x = 4
    // give 12 / 4 = 3. Without solid volume the entity's origin is used.
    newCom = volume > 0.0f ? newCom / volume : Vector3(0.0f);
    // A centre set by hand replaces the average. It is given in the entity's units, hence the
    // scale.
    if (rb.comSet_) newCom = rb.com_ * rb.transform().lossyScale();
    Vector3 shift = newCom - b.comOffset;
    // The children move back by the shift and the body frame moves forward by it along its own
    // axes, so the shapes stay where they are in the world. With a shift of 0.5 down, child poses
    // rise by 0.5 and the body origin sinks by 0.5. The compound's box is worked out once after
    // the loop, not per child.
    if (glm::dot(shift, shift) > 0.0f) {
        for (ColliderProxy* c : b.children) {
            c->pose.setOrigin(c->pose.getOrigin() - ToBt(shift));
            b.compound->updateChildTransform(c->childIndex, c->pose, false);
        }
        b.compound->recalculateLocalAabb();
        btTransform frame = b.body->getWorldTransform();
        frame.setOrigin(frame.getOrigin() + frame.getBasis() * ToBt(shift));
        b.body->setWorldTransform(frame);
        b.body->setInterpolationWorldTransform(frame);
        b.comOffset = newCom;
    }
    // Inertia of the solid children about the centre of mass, their mass shared by volume.
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (ColliderProxy* c : b.children) {
        if (c->queryOnly || c->geom.volume <= 0.0f) continue;
        // volume is above zero here, since a child that reaches this line has added to it. A child
        // with a quarter of the volume gets a quarter of the mass.
        float m = b.mass * c->geom.volume / volume;
        btVector3 local(0, 0, 0);
        c->shape->calculateLocalInertia(m, local);
        btMatrix3x3 r = c->pose.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        // Turns the child's inertia from its own axes into the body's: R * D * R^T.
        btMatrix3x3 rot = r * diag * r.transpose();
        btVector3 d = c->pose.getOrigin();
        float d2 = d.length2();
        // The parallel-axis rule adds m * (d2 - d[i]^2) on the diagonal and -m * d[i] * d[j] off
        // it. A mass of 2 at 3 m along x adds nothing about x and 18 about y and z.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) inertia[i][j] += rot[i][j] + m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
    }
    // Bullet reads an inertia of zero as one that cannot be turned about that axis, so the
    // diagonal is kept above zero in proportion to the mass. Bullet takes the inertia as a
    // diagonal along the body's axes, so only those three terms are handed on.
    float floor = b.mass * 1e-4f;
    btVector3 diag(std::max(inertia[0][0], floor), std::max(inertia[1][1], floor), std::max(inertia[2][2], floor));
    // For a solid ball the inertia is 0.4 * m * r^2, and with r = 0.5 that is 0.1 * m.
    if (volume <= 0.0f) diag = btVector3(1, 1, 1) * (0.1f * b.mass);  // no solid shape: a half-metre ball
    // Mass zero is Bullet's way of saying that nothing can push the body.
    if (b.kinematic) b.body->setMassProps(0.0f, btVector3(0, 0, 0));
    else b.body->setMassProps(b.mass, diag);
    b.body->updateInertiaTensor();
    world->updateSingleAabb(b.body.get());
}

// ---- shapes --------------------------------------------------------------------------------------------

btTransform PhysicsWorldImpl::ShapePoseWorld(const Collider& c) const {
    const Transform& t = c.transform();
    // Rotation and scale of the entity do not count for terrain. Bullet centres a height field on
    // its origin while the entity stands at the corner, hence the shift by half the size, which
    // ClearOfTerrain takes off again.
    if (c.kind() == Collider::Kind::Terrain) {
        auto data = static_cast<const TerrainCollider&>(c).data();
        Vector3 half = data ? data->size() * 0.5f : Vector3(0.0f);
        return ToBt(t.position() + half, Math::Identity());
    }
    Vector3 center(0.0f);
    switch (c.kind()) {
        case Collider::Kind::Box: center = static_cast<const BoxCollider&>(c).center; break;
        case Collider::Kind::Sphere: center = static_cast<const SphereCollider&>(c).center; break;
        case Collider::Kind::Capsule: center = static_cast<const CapsuleCollider&>(c).center; break;
        default: break;
    }
    Quaternion q = t.rotation();
    // The centre is scaled before it is rotated: centre (0, 1, 0) at scale 2 lies 2 units along
    // the entity's up axis. The scale keeps its sign here, so a mirrored parent moves the centre
    // to the other side, while the sizes use AbsScale.
    return ToBt(t.position() + Math::Rotate(q, center * t.lossyScale()), q);
}

namespace {

// The shape's settings, at the given scale (the collider's world scale, unless known not to have changed).
ShapeKey KeyOf(const Collider& c, const Vector3& scale) {
    // Two equal keys mean that the existing shape can stay. The centre is not in it, since a new
    // centre moves the shape without changing it, and neither are isTrigger and queryOnly, which
    // callers compare on their own.
    ShapeKey k;
    k.kind = static_cast<int>(c.kind());
    k.scale = scale;
    switch (c.kind()) {
        case Collider::Kind::Box: k.a = static_cast<const BoxCollider&>(c).size; break;
        case Collider::Kind::Sphere: k.a = Vector3(static_cast<const SphereCollider&>(c).radius, 0, 0); break;
        case Collider::Kind::Capsule: {
            auto& cc = static_cast<const CapsuleCollider&>(c);
            k.a = Vector3(cc.radius, cc.height, static_cast<float>(cc.direction));
            break;
        }
        case Collider::Kind::Mesh: {
            auto& mc = static_cast<const MeshCollider&>(c);
            // The mesh counts by its address, so assigning another mesh changes the key.
            k.source = mc.sharedMesh.get();
            k.convex = mc.convex;
            break;
        }
        case Collider::Kind::Terrain: {
            auto data = static_cast<const TerrainCollider&>(c).data();
            k.source = data.get();
            if (data) {
                k.a = data->size();
                // Terrain ignores the entity's scale, so this field carries the resolution
                // instead. A new resolution or size thus changes the key, which the
                // heights-changed handler relies on.
                k.scale = Vector3(static_cast<float>(data->heightmapResolution()), 1, 1);
            }
            break;
        }
    }
    return k;
}

ShapeKey KeyOf(const Collider& c) { return KeyOf(c, AbsScale(c.transform())); }

// Must list the same kinds as ShapePoseWorld: PoseChainHolds compares this value to notice that an
// edited centre calls for a new pose.
Vector3 CenterOf(const Collider& c) {
    switch (c.kind()) {
        case Collider::Kind::Box: return static_cast<const BoxCollider&>(c).center;
        case Collider::Kind::Sphere: return static_cast<const SphereCollider&>(c).center;
        case Collider::Kind::Capsule: return static_cast<const CapsuleCollider&>(c).center;
        default: return Vector3(0.0f);
    }
}

// Remembers what the collider's pose was just worked out from. A body's transform is a pose stop, so the
// stamp of a collider's transform changes with any link up to its body and not with the body's own moves.
void RecordPoseChain(ColliderProxy& p) {
    p.poseChain.clear();
    // A compound child is placed relative to its body, so links matter only up to the body. A
    // collider with its own object is placed in the world, so for it the walk goes on to the root.
    const Transform* stop = (p.body && p.childIndex >= 0) ? &p.body->rb->transform() : nullptr;
    const Transform& own = p.collider->transform();
    p.poseStamp = own.poseStamp();
    if (&own == stop) {
        // The collider sits on the body's own entity, so no transform lies between them; only the
        // centre, flags and key can change.
        p.poseCheck = ColliderProxy::PoseCheck::NoLinks;
    } else {
        p.poseCheck = ColliderProxy::PoseCheck::Stamp;
        for (const Transform* t = own.parent(); t && t != stop; t = t->parent())
            if (t->poseStop()) {
                // A pose stop on the way up means that moves at or above it do not reach the
                // stamp. A trigger riding on a body is such a case: the links are then recorded
                // one by one and compared by value.
                p.poseCheck = ColliderProxy::PoseCheck::Links;
                break;
            }
    }
    if (p.poseCheck == ColliderProxy::PoseCheck::Links)
        for (const Transform* t = &own; t && t != stop; t = t->parent())
            p.poseChain.push_back({t, t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
    p.poseCenter = CenterOf(*p.collider);
    p.poseKnown = true;
}

// True while nothing the collider's pushed pose and shape were worked out from has changed. The chain is read
// from the collider up, each link only once the one below still has it as parent, so a link never points to
// a transform that is gone.
bool PoseChainHolds(const ColliderProxy& p) {
    // Home and Unhome clear poseKnown, so a collider with a new home fails here until
    // RecordPoseChain has run for it.
    if (!p.poseKnown) return false;
    if (p.poseCheck == ColliderProxy::PoseCheck::Stamp) {
        if (p.collider->transform().poseStamp() != p.poseStamp) return false;
    } else if (p.poseCheck == ColliderProxy::PoseCheck::Links) {
        for (const PoseLink& l : p.poseChain)
            if (l.t->parent() != l.parent || l.t->localPosition() != l.position ||
                l.t->localRotation() != l.rotation || l.t->localScale() != l.scale)
                return false;
    }
    // The key is taken at the scale it was built with, which saves working out the world scale:
    // the checks above have shown the links unchanged, and SyncPoses looks at a change of the
    // body's own scale separately.
    const Collider& c = *p.collider;
    return CenterOf(c) == p.poseCenter && p.trigger == c.isTrigger && p.queryOnly == c.queryOnly &&
           KeyOf(c, p.key.scale) == p.key;
}

// Turns a point cloud into the planes of its convex hull, with outward normals: n . x + w is
// negative inside and zero on the face. points must not be empty, since its first element is read;
// BuildShape has checked that.
void HullPlanes(const std::vector<btVector3>& points, std::vector<btVector4>& planes) {
    planes.clear();
    btConvexHullComputer hull;
    hull.compute(&points[0].x(), static_cast<int>(sizeof(btVector3)), static_cast<int>(points.size()), 0.0f, 0.0f);
    btVector3 centroid(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) centroid += hull.vertices[i];
    if (hull.vertices.size() > 0) centroid /= static_cast<float>(hull.vertices.size());
    for (int f = 0; f < hull.faces.size(); ++f) {
        // Three neighbouring corners of the face are enough to fix its plane.
        const btConvexHullComputer::Edge* e0 = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e1 = e0->getNextEdgeOfFace();
        const btConvexHullComputer::Edge* e2 = e1->getNextEdgeOfFace();
        btVector3 a = hull.vertices[e0->getTargetVertex()];
        btVector3 b = hull.vertices[e1->getTargetVertex()];
        btVector3 c = hull.vertices[e2->getTargetVertex()];
        btVector3 n = (b - a).cross(c - a);
        // A sliver whose corners lie nearly in a line has no usable normal, and normalising it
        // would divide by almost zero.
        if (n.length2() < 1e-20f) continue;
        n.normalize();
        float w = -n.dot(a);
        // The mean of the hull's corners lies inside, so it must be on the negative side. For the
        // face x = 1 with n = (-1, 0, 0), w is 1 and a centroid at the origin gives 1, so the
        // plane is flipped to n = (1, 0, 0), w = -1.
        if (n.dot(centroid) + w > 0) {
            n = -n;
            w = -w;
        }
        planes.emplace_back(n.x(), n.y(), n.z(), w);
    }
}

}  // namespace

// The collider must be unhomed first, because the old shape is freed here and Bullet may still
// point at it. The key is stored before any refusal: a refused collider then has a matching key
// but is not valid, which is how SyncStructure knows not to try, and warn, again until something
// is edited.
bool PhysicsWorldImpl::BuildShape(ColliderProxy& p) {
    Collider& c = *p.collider;
    const std::string where = c.TypeName() + " on '" + c.entity()->name + "'";
    ShapeKey key = KeyOf(c);
    p.key = key;
    p.valid = false;
    // The mesh shape reads from the triangle list without owning it, so the shape is freed before
    // the triangles.
    p.shape.reset();
    p.triangles.reset();
    p.geom = ShapeGeometry();
    Vector3 s = key.scale;
    auto refuse = [&](const std::string& why) {
        Debug::LogWarning(where + ": " + why + "; it takes no part in physics until fixed");
        return false;
    };
    if (!IsFinite(s)) return refuse("its scale is not finite");
    switch (c.kind()) {
        case Collider::Kind::Box: {
            Vector3 half = glm::abs(static_cast<BoxCollider&>(c).size) * s * 0.5f;
            if (!IsFinite(half)) return refuse("size is not finite");
            if (half.x < kMinExtent || half.y < kMinExtent || half.z < kMinExtent) return refuse("size is zero");
            p.geom.type = ShapeGeometry::Box;
            p.geom.halfExtents = ToBt(half);
            p.geom.volume = 8.0f * half.x * half.y * half.z;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // A box thinner than Bullet's usual 0.04 margin would consist of nothing but margin. A
            // quarter of the smallest half extent is used instead: half extent 0.02 gives 0.005.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            p.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest scale of the three axes sets its
            // radius.
            float r = std::abs(static_cast<SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
            if (!std::isfinite(r)) return refuse("radius is not finite");
            if (r < kMinExtent) return refuse("radius is zero");
            p.geom.type = ShapeGeometry::Sphere;
            p.geom.radius = r;
            p.geom.volume = 4.18879f * r * r * r;
            p.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cc = static_cast<CapsuleCollider&>(c);
            int axis = std::clamp(cc.direction, 0, 2);
            if (cc.direction != axis) Debug::LogWarning(where + ": direction must be 0, 1 or 2; using " +
                                                        std::to_string(axis));
            // The scale along the capsule's axis stretches the height, and the larger of the other
            // two stretches the radius. The clamp above keeps the index within 0 to 2.
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::abs(cc.radius) * across;
            float h = std::abs(cc.height) * along;
            if (!std::isfinite(r) || !std::isfinite(h)) return refuse("radius or height is not finite");
            if (r < kMinExtent) return refuse("radius is zero");
            // height includes the round caps, the segment does not: height 2 and radius 0.5 leave
            // a half segment of 0.5. When the height is less than the two caps together, the
            // segment is zero and the capsule becomes a ball.
            float hs = std::max(0.0f, h * 0.5f - r);
            p.geom.type = ShapeGeometry::Capsule;
            p.geom.radius = r;
            p.geom.halfSegment = hs;
            p.geom.axis = axis;
            p.geom.volume = 4.18879f * r * r * r + 3.14159f * r * r * 2.0f * hs;
            // Bullet wants the length between the cap centres, 2 * hs, and has one class for each
            // axis.
            if (axis == 0) p.shape = std::make_unique<btCapsuleShapeX>(r, 2.0f * hs);
            else if (axis == 2) p.shape = std::make_unique<btCapsuleShapeZ>(r, 2.0f * hs);
            else p.shape = std::make_unique<btCapsuleShape>(r, 2.0f * hs);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            const Mesh* mesh = mc.sharedMesh.get();
            if (!mesh) return refuse("it has no mesh");
            if (mesh->vertices.empty() || mesh->indices.size() < 3 || mesh->indices.size() % 3 != 0)
                return refuse("its mesh has no triangles");
            std::vector<btVector3> points;
            points.reserve(mesh->vertices.size());
            for (const Vector3& v : mesh->vertices) {
                if (!IsFinite(v)) return refuse("its mesh has a vertex that is not finite");
                // The scale is baked into the points, so the shape needs no scaling of its own and
                // a new scale means a rebuild through the key.
                points.push_back(ToBt(v * s));
            }
            // Checked before the triangles are built, because addTriangle below reads points at
            // these indices.
            for (std::uint32_t i : mesh->indices)
                if (i >= points.size()) return refuse("its mesh has a triangle index past the vertices");
            // Bullet's triangle mesh shape is meant for objects that do not move, so a mesh below
            // a body falls back to its hull.
            bool convex = mc.convex || OwnerOf(&c) != nullptr;
            if (!mc.convex && convex)
                Debug::LogWarning(where + ": a non-convex mesh cannot move with a body; using its convex hull");
            btVector3 lo = points[0], hi = points[0];
            for (const btVector3& v : points) {
                lo.setMin(v);
                hi.setMax(v);
            }
            btVector3 ext = hi - lo;
            if (convex) {
                // A flat hull has no volume, and so nothing to share mass by.
                if (ext.x() < kMinExtent || ext.y() < kMinExtent || ext.z() < kMinExtent)
                    return refuse("its convex hull is flat");
                auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()),
                                                                sizeof(btVector3));
                hull->setMargin(0.01f);
                p.geom.type = ShapeGeometry::Hull;
                HullPlanes(points, p.geom.planes);
                // An estimate, half of the bounding box: extents of 2, 1 and 1 count as volume 1.
                // RebuildMass uses it to weigh this child against the others.
                p.geom.volume = ext.x() * ext.y() * ext.z() * 0.5f;
                p.shape = std::move(hull);
            } else {
                p.triangles = std::make_unique<btTriangleMesh>(true, false);
                for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
                    p.triangles->addTriangle(points[mesh->indices[i]], points[mesh->indices[i + 1]],
                                             points[mesh->indices[i + 2]]);
                p.geom.type = ShapeGeometry::Mesh;
                p.shape = std::make_unique<btBvhTriangleMeshShape>(p.triangles.get(), true);
            }
            break;
        }
        case Collider::Kind::Terrain: {
            auto& tc = static_cast<TerrainCollider&>(c);
            p.terrainData = tc.data();
            if (!p.terrainData) return refuse("it has no terrain data");
            const TerrainData& d = *p.terrainData;
            int res = d.heightmapResolution();
            Vector3 size = d.size();
            // Bullet keeps the pointer to the samples and does not copy them. Edited heights are
            // thus seen without a rebuild, but a change of resolution must take the shape out of
            // the world, which the handler in Home does. The samples run from 0 to 1, and the
            // scaling below turns them into metres.
            auto hf = std::make_unique<btHeightfieldTerrainShape>(res, res, d.heightSamples(), 0.0f, 1.0f, 1, false);
            hf->setLocalScaling(btVector3(size.x / static_cast<float>(res - 1), size.y,
                                          size.z / static_cast<float>(res - 1)));
            p.geom.type = ShapeGeometry::Heightfield;
            p.geom.block = 8;
            // The number of cells divided by 8 and rounded up: 33 samples have 32 cells and give 4
            // blocks, 12 samples have 11 cells and give 2.
            p.geom.blocks = (res - 1 + 7) / 8;
            p.geom.blockMax.assign(static_cast<std::size_t>(p.geom.blocks) * p.geom.blocks, 0.0f);
            p.geom.UpdateBlocks(d, 0, 0, res, res);
            p.shape = std::move(hf);
            break;
        }
    }
    // ShapeProxy finds its way from a Bullet shape back to the collider through this pointer, so
    // the proxy must stay at the same address while the shape lives.
    p.shape->setUserPointer(&p);
    p.valid = true;
    return true;
}

// Puts a built, homeless collider into the world in one of two ways: as a child of its body's
// compound, or as a collision object of its own. The values noted first are what SyncPoses and
// SyncStructure later compare to see whether this home still fits.
void PhysicsWorldImpl::Home(ColliderProxy& p, BodyProxy* owner) {
    Collider& c = *p.collider;
    p.poseKnown = false;
    p.root = c.transform().root();
    p.trigger = c.isTrigger;
    p.queryOnly = c.queryOnly;
    p.layer = c.entity()->layer;
    p.body = owner;
    // Triggers get their own object even below a body, because the flag that switches off the
    // contact response holds for a whole object and would make the body's solid shapes passable
    // too.
    if (owner && !p.trigger) {
        btTransform rel = owner->body->getWorldTransform().inverse() * ShapePoseWorld(c);
        p.pose = rel;
        owner->compound->addChildShape(rel, p.shape.get());
        p.childIndex = owner->compound->getNumChildShapes() - 1;
        owner->children.push_back(&p);
        // The new child changes the centre of mass and the inertia; RebuildMass runs once, after
        // all the children are in.
        owner->massDirty = true;
        world->updateSingleAabb(owner->body.get());
    } else {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.pose = ShapePoseWorld(c);
        p.object->setWorldTransform(p.pose);
        p.object->setUserPointer(&p);
        p.object->setUserIndex(kObjectCollider);
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A trigger with a body travels along with it, so it counts as kinematic; a collider
        // without a body is static.
        flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        p.object->setCollisionFlags(flags);
        if (owner) p.object->setActivationState(DISABLE_DEACTIVATION);
        // The masks let everything through, as PairFilter makes the choice.
        world->addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    if (c.kind() == Collider::Kind::Terrain && p.terrainData) {
        ColliderProxy* self = &p;
        // The handler holds plain pointers to this world and to the proxy, so the subscription
        // must end before the proxy is deleted; Unhome sees to that.
        p.terrainToken = p.terrainData->onHeightsChanged().Add([this, self](int x, int z, int w, int h) {
            const TerrainData& d = *self->terrainData;
            if (KeyOf(*self->collider) != self->key) {
                // New resolution or size: the height field must not read the old samples again.
                Unhome(*self);
                self->valid = false;
                // With the key wiped, SyncStructure finds a difference and builds the shape again;
                // a matching key on an invalid proxy would be taken for a refusal.
                self->key = ShapeKey();
                structureDirty = true;
                return;
            }
            // The Bullet side waits for RefreshTerrain in the next sync, so many edits in a row
            // cost one refresh. The block heights are brought up to date at once.
            self->terrainDirty = true;
            terrainsDirty = true;
            self->geom.UpdateBlocks(d, x, z, w, h);
            Vector3 scale = d.heightmapScale();
            Vector3 base = self->collider->transform().position();
            // Sleeping bodies do not look at the ground, so those over the changed patch are
            // woken. The box spans the full terrain height, with 1 m to spare on all sides.
            WakeBodiesIn(ToBt(base + Vector3(x * scale.x, 0, z * scale.z)) - btVector3(1, 1, 1),
                         ToBt(base + Vector3((x + w) * scale.x, d.size().y, (z + h) * scale.z)) + btVector3(1, 1, 1));
        });
    }
}

// Undoes Home and may be called on a collider that has no home. Shape, key and pose are kept, so a
// collider that only changes its owner can be homed again without a rebuild.
void PhysicsWorldImpl::Unhome(ColliderProxy& p) {
    p.poseKnown = false;
    if (p.terrainToken && p.terrainData) p.terrainData->onHeightsChanged().Remove(p.terrainToken);
    p.terrainToken = 0;
    // The shape must leave the compound before anything frees it. Removal shuffles the remaining
    // children, so they are numbered again straight away.
    if (p.childIndex >= 0 && p.body && p.body->compound) {
        BodyProxy& b = *p.body;
        b.compound->removeChildShapeByIndex(p.childIndex);
        std::erase(b.children, &p);
        ReindexChildren(b);
        b.massDirty = true;
        if (b.body) world->updateSingleAabb(b.body.get());
    }
    if (p.object) {
        world->removeCollisionObject(p.object.get());
        p.object.reset();
    }
    p.childIndex = -1;
    p.body = nullptr;
}

void PhysicsWorldImpl::RefreshTerrain(ColliderProxy& p) {
    p.terrainDirty = false;
    // A dirty mark may outlive the height field, for instance when the collider was refused or
    // lost its home since; then there is nothing to refresh.
    if (!p.valid || p.geom.type != ShapeGeometry::Heightfield || !p.object) return;
    world->updateSingleAabb(p.object.get());
    // Contact points remember the old surface; drop them so the next step finds the new one.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == p.object.get() || m->getBody1() == p.object.get()) m->clearManifold();
    }
}

void PhysicsWorldImpl::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    for (Rigidbody* rb : bodies) {
        BodyProxy* b = rb->proxy_;
        // Kinematic bodies do not sleep, so there is nothing to wake.
        if (!b || !b->body || b->kinematic) continue;
        btVector3 lo, hi;
        b->body->getAabb(lo, hi);
        if (TestAabbAgainstAabb2(lo, hi, min, max)) b->body->activate(true);
    }
}

// ---- synchronisation -----------------------------------------------------------------------------------

void PhysicsWorldImpl::SyncStructure() {
    if (!structureDirty) return;
    // Cleared before the work starts: a body created by EnsureBody below raises it again and so
    // asks for one more pass.
    structureDirty = false;
    // Bodies come first, since OwnerOf only finds bodies that already have a proxy.
    for (Rigidbody* rb : bodies) EnsureBody(rb);
    for (Collider* c : colliders) {
        ColliderProxy* p = c->proxy_;
        if (!p) {
            p = new ColliderProxy();
            p->collider = c;
            c->proxy_ = p;
        }
        BodyProxy* owner = OwnerOf(c);
        bool same = KeyOf(*c) == p->key && p->trigger == c->isTrigger && p->queryOnly == c->queryOnly;
        // Nothing to do when shape, settings and owner still fit and the collider really has a
        // home, be it an object or a place in a compound.
        if (p->valid && same && owner == p->body && (p->object || p->childIndex >= 0)) continue;
        Unhome(*p);
        // If only the owner changed, the shape is kept and the collider just moves to its new
        // home.
        if (!same || !p->valid) {
            if (same && p->key.kind >= 0 && !p->valid) continue;  // refused before; wait for an edit
            if (!BuildShape(*p)) continue;
        }
        Home(*p, owner);
    }
    writeOrder.clear();
    for (Rigidbody* rb : bodies) {
        if (!rb->proxy_) continue;
        rb->proxy_->wheels.clear();
        writeOrder.push_back(rb->proxy_);
    }
    // Parents come before children, because setting a parent's transform drags its children along;
    // a child body written afterwards still ends at its own world pose. The stable sort keeps
    // registration order among bodies of equal depth.
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [](const BodyProxy* a, const BodyProxy* b) {
        return Depth(&a->rb->transform()) < Depth(&b->rb->transform());
    });
    for (WheelCollider* w : wheels) {
        // The same rule as for colliders: the nearest body above the wheel, or on its own entity,
        // gets it. The lists were emptied above, so no wheel is entered twice.
        for (const Transform* t = &w->transform(); t; t = t->parent()) {
            Rigidbody* found = nullptr;
            for (const auto& comp : t->entity()->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->registered_ && rb->proxy_) found = rb;
            if (found) {
                found->proxy_->wheels.push_back(w);
                break;
            }
        }
    }
    // Comes last, when the compounds have all their children.
    for (Rigidbody* rb : bodies)
        if (rb->proxy_ && rb->proxy_->massDirty) RebuildMass(*rb->proxy_);
}

// The structure pass goes first, as it may replace the very height field that is marked dirty.
// Transforms edited since the last step are not pushed here; that is the work of SyncPoses.
void PhysicsWorldImpl::SyncForQuery() {
    SyncStructure();
    if (terrainsDirty) {
        terrainsDirty = false;
        for (Collider* c : colliders)
            if (c->proxy_ && c->proxy_->terrainDirty) RefreshTerrain(*c->proxy_);
    }
}

// Carries what changed on the entities into Bullet before a step. It first finds colliders that
// may have moved and fixes the structure, then brings the bodies' settings and poses over, then
// the collider poses, which are measured against the bodies and so must follow them, and finally
// the masses. dt must be above zero, as it divides the kinematic motion.
void PhysicsWorldImpl::SyncPoses(float dt) {
    // Hierarchy edits that no registration announced: a collider moved under another root or out of its body.
    // A collider whose transforms up to its body all hold is still under it, and under the body's root.
    for (BodyProxy* b : writeOrder) b->rootNow = b->rb->transform().root();
    // The colliders whose pose may need pushing, in the world's order; the others hold unless the structure
    // is built again or a body's scale changes below.
    std::vector<Collider*>& pending = posePending;
    pending.clear();
    for (Collider* c : colliders) {
        ColliderProxy* p = c->proxy_;
        if (!p) continue;
        p->poseHolds = PoseChainHolds(*p);
        if (p->poseHolds) {
            // The collider still hangs from its body, but the body itself now lies under another
            // root, so the noted root is out of date.
            if (p->childIndex >= 0 && p->body && p->body->rootNow != p->root) structureDirty = true;
            if (!p->valid) pending.push_back(c);
            continue;
        }
        pending.push_back(c);
        const Transform* root = c->transform().root();
        bool leftBody = p->body && !c->transform().IsChildOf(&p->body->rb->transform());
        if (root != p->root || leftBody) structureDirty = true;
    }
    // Read before SyncStructure, which clears the flag.
    bool walkAll = structureDirty;  // homes change: every collider is looked at again
    SyncStructure();
    int gv = PhysicsGravityVersion();
    for (BodyProxy* b : writeOrder) {
        ApplySettings(*b, false);
        Rigidbody& rb = *b->rb;
        Transform& t = rb.transform();
        if (b->hasMovePos || b->hasMoveRot) {
            // A request may give only a position or only a rotation; the other half is taken from
            // the entity as it is.
            Vector3 p = b->hasMovePos ? b->movePos : t.position();
            Quaternion q = b->hasMoveRot ? b->moveRot : t.rotation();
            b->hasMovePos = b->hasMoveRot = false;
            // For a kinematic body, moving the entity is enough: the branch below turns the
            // difference into a velocity. A dynamic body has to be placed directly.
            if (b->kinematic) t.SetPositionAndRotation(p, q);
            else {
                t.SetPositionAndRotation(p, q);
                TeleportBody(*b, p, q);
            }
            // Noted at once, so that the comparison below does not take this move for an edit from
            // outside and teleport the body a second time.
            b->knownLocalPos = t.localPosition();
            b->knownLocalRot = t.localRotation();
        }
        if (b->kinematic) {
            btTransform target = b->FrameFromEntity();
            if (!IsFinite(FromBt(target.getOrigin())) || !IsFinite(FromBt(target.getRotation()))) {
                Debug::LogError("Rigidbody on '" + rb.entity()->name + "': its transform is not finite");
                continue;
            }
            btTransform now = b->body->getWorldTransform();
            // The velocity that covers the way in one step, so that bodies in contact are pushed
            // or carried: 0.1 m in 0.02 s is 5 m/s.
            btVector3 lin = (target.getOrigin() - now.getOrigin()) / dt;
            btQuaternion dq = target.getRotation() * now.getRotation().inverse();
            // dq and -dq are the same rotation, but a negative w describes the long way round,
            // which would give a far too high angular velocity.
            if (dq.w() < 0) dq = -dq;
            btVector3 ang = dq.getAxis() * (dq.getAngle() / dt);
            // For a rotation this close to none the axis has no meaning.
            if (dq.getAngle() < 1e-6f) ang.setZero();
            b->body->setLinearVelocity(lin);
            b->body->setAngularVelocity(ang);
            // The body is put at its target, and the pose it had is kept as the interpolation
            // pose. Bullet works out a kinematic body's velocity from these two, so setting both
            // to the target would make it seem to stand still.
            b->body->setWorldTransform(target);
            b->body->setInterpolationWorldTransform(now);
            world->updateSingleAabb(b->body.get());
        } else if (t.localPosition() != b->knownLocalPos || t.localRotation() != b->knownLocalRot) {
            // The entity's local pose differs from the last agreed one, so someone edited it and
            // the body jumps there. As only the local pose is compared, moving a parent does not
            // by itself teleport a dynamic body.
            Vector3 p = t.position();
            Quaternion q = t.rotation();
            if (!IsFinite(p) || !IsFinite(q)) {
                Debug::LogError("Rigidbody on '" + rb.entity()->name +
                                "': its transform was set to a value that is not finite; put back");
                btTransform frame = b->body->getWorldTransform();
                Quaternion rot = FromBt(frame.getRotation());
                // The body still holds its last pose, and the entity is set back from it by taking
                // the centre-of-mass offset off again.
                t.SetPositionAndRotation(FromBt(frame.getOrigin()) - Math::Rotate(rot, b->comOffset), rot);
            } else {
                TeleportBody(*b, p, q);
            }
        }
        b->knownLocalPos = t.localPosition();
        b->knownLocalRot = t.localRotation();
        b->scaleChanged = t.lossyScale() != b->knownScale;
        // Colliders below this body have their sizes worked out from the world scale, and their
        // own links may look unchanged, so all of them must be looked at.
        walkAll |= b->scaleChanged;
        if (b->scaleChanged) {
            b->knownScale = t.lossyScale();
            b->massDirty = true;
        }
    }
    // Stored after the loop: set any earlier, it would hide the new gravity from the bodies still
    // to come.
    gravityVersion = gv;
    // Collider edits and poses.
    std::vector<ColliderProxy*> rehome;
    std::vector<BodyProxy*> moved;
    for (Collider* c : walkAll ? colliders : pending) {
        ColliderProxy* p = c->proxy_;
        if (!p) continue;
        // Nothing it hangs from moved or changed since its pose was pushed (the body's own moves are Bullet's).
        if (p->poseHolds && p->poseKnown && p->valid && !(p->body && p->body->scaleChanged)) continue;
        bool same = KeyOf(*c) == p->key && p->trigger == c->isTrigger && p->queryOnly == c->queryOnly;
        if (!same) {
            // A changed shape or flag is set aside for the loop near the end, which takes it out
            // and builds it again.
            rehome.push_back(p);
            continue;
        }
        if (!p->valid) continue;
        btTransform pose = ShapePoseWorld(*c);
        if (!IsFinite(FromBt(pose.getOrigin())) || !IsFinite(FromBt(pose.getRotation()))) {
            if (!p->reportedBad)
                Debug::LogError(c->TypeName() + " on '" + c->entity()->name + "': its transform is not finite");
            // Keeps the error from being logged at every step; it is armed again once the pose is
            // finite. Leaving the loop body here also skips RecordPoseChain, so the collider is
            // checked again next time.
            p->reportedBad = true;
            continue;
        }
        p->reportedBad = false;
        if (p->childIndex >= 0 && p->body) {
            // The child's place relative to the body frame, whose origin is the centre of mass. It
            // only changes when something between body and collider was edited, as the body's own
            // motion cancels out.
            btTransform rel = p->body->body->getWorldTransform().inverse() * pose;
            if (!Near(rel, p->pose)) {
                p->pose = rel;
                // The false puts off the compound's box; it is worked out once per body below,
                // even if many children moved.
                p->body->compound->updateChildTransform(p->childIndex, rel, false);
                moved.push_back(p->body);
            }
        } else if (p->object && !Near(pose, p->pose)) {
            p->pose = pose;
            p->object->setWorldTransform(pose);
            world->updateSingleAabb(p->object.get());
            // A static collider pushed into resting bodies has to wake them, since sleeping bodies
            // would not notice. A trigger that rides on a body disturbs nothing.
            if (!p->body) {
                btVector3 lo, hi;
                p->object->getCollisionShape()->getAabb(pose, lo, hi);
                WakeBodiesIn(lo, hi);
            }
        }
        // Recorded only once the pose has been pushed or found near enough, so that the collider
        // can be passed over until something changes.
        RecordPoseChain(*p);
    }
    // A body is listed once for each child that moved. Sorting brings the duplicates together for
    // unique to remove.
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    for (BodyProxy* b : moved) {
        b->compound->recalculateLocalAabb();
        world->updateSingleAabb(b->body.get());
    }
    // The order is fixed: Unhome takes the shape from Bullet, BuildShape frees and replaces it,
    // Home puts it back. If the build is refused, the collider stays out of the world.
    for (ColliderProxy* p : rehome) {
        Unhome(*p);
        if (BuildShape(*p)) Home(*p, OwnerOf(p->collider));
    }
    for (BodyProxy* b : writeOrder)
        if (b->massDirty) RebuildMass(*b);
}

// One physics step. Entity changes go in first, wheels and springs act before Bullet integrates so
// that their effect counts in this step, then poses are written back, and contacts are reported
// last, when handlers already see the entities in their new places.
void PhysicsWorldImpl::Step(float dt) {
    // The negated test also turns away NaN. Nothing below could cope with such a step, as dt is
    // used as a divisor.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Stored before SyncPoses, because ApplySettings needs it to convert drag into Bullet's
    // damping.
    lastDt = dt;
    PhaseClock::Scope phase(PhaseClock::Phase::Physics);
    SyncPoses(dt);
    SyncForQuery();
    world->setGravity(ToBt(Physics::gravity()));
    // The velocity before the solver changes it. VelocityOf reads it, so a collision reports the
    // speed of the impact and not that of the rebound.
    for (BodyProxy* b : writeOrder) b->preVelocity = b->body->getLinearVelocity();
    {
        PhaseClock::Scope wheelPhase(PhaseClock::Phase::Wheels);
        StepWheels(dt);
    }
    StepSprings(dt);
    // Zero sub-steps makes Bullet take one step of exactly dt, with no leftover time and no
    // interpolation between steps; the pose read afterwards is the simulated one.
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    ProcessContacts();
}

// Goes through the bodies parents first, so a child body's world pose is set after its parent has
// moved. Kinematic bodies are led by their entity and sleeping ones have not moved, so both are
// passed over.
void PhysicsWorldImpl::WriteBack() {
    for (BodyProxy* b : writeOrder) {
        if (b->kinematic || !b->body->isActive()) continue;
        const btTransform& frame = b->body->getWorldTransform();
        Quaternion rot = FromBt(frame.getRotation());
        // The reverse of FrameFromEntity: from the centre of mass back to the entity's origin.
        Vector3 pos = FromBt(frame.getOrigin()) - Math::Rotate(rot, b->comOffset);
        Transform& t = b->rb->transform();
        if (!IsFinite(pos) || !IsFinite(rot)) {
            Debug::LogError("Rigidbody on '" + b->rb->entity()->name + "' left the finite world; put back at rest");
            b->body->setLinearVelocity(btVector3(0, 0, 0));
            b->body->setAngularVelocity(btVector3(0, 0, 0));
            // The entity still has the pose from before this step, since a pose that is not finite
            // is not written to it. The body goes back there, with its velocities cleared so that
            // it does not leave again at once.
            TeleportBody(*b, t.position(), t.rotation());
            continue;
        }
        t.SetPositionAndRotation(pos, rot);
        // Noted so that the next SyncPoses does not mistake this write for an edit and teleport
        // the body.
        b->knownLocalPos = t.localPosition();
        b->knownLocalRot = t.localRotation();
    }
}

// ---- contacts ------------------------------------------------------------------------------------------

namespace {

// Finds the collider behind one side of a contact point. On a body, the index names the compound's
// child; if it names none but the compound has a single child, that child must be the one. Null
// means that the point cannot be placed, and ProcessContacts skips it.
Collider* ColliderOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kObjectCollider) return static_cast<const ColliderProxy*>(o->getUserPointer())->collider;
    if (o->getUserIndex() == kObjectBody) {
        auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
        if (index >= 0 && index < b->compound->getNumChildShapes())
            if (ColliderProxy* p = ShapeProxy(b->compound->getChildShape(index))) return p->collider;
        if (b->compound->getNumChildShapes() == 1)
            if (ColliderProxy* p = ShapeProxy(b->compound->getChildShape(0))) return p->collider;
    }
    return nullptr;
}

// The body's linear velocity from before the step; its spin is not included. A collider without a
// body counts as standing still.
Vector3 VelocityOf(const Collider* c) {
    ColliderProxy* p = PhysicsWorldImpl::ProxyOf(c);
    if (!p || !p->body) return Vector3(0.0f);
    return FromBt(p->body->preVelocity);
}

// The body's transform if the collider has a body, else the collider's own.
Transform* TransformOf(const Collider* c) {
    ColliderProxy* p = PhysicsWorldImpl::ProxyOf(c);
    if (p && p->body) return &p->body->rb->transform();
    return &c->transform();
}

Rigidbody* BodyOf(const Collider* c) {
    ColliderProxy* p = PhysicsWorldImpl::ProxyOf(c);
    return (p && p->body) ? p->body->rb : nullptr;
}

// The components that hear about a collider's contacts: its entity's, then its body's entity's.
std::vector<Ref<Component>> Listeners(const Collider* c) {
    // The list is made up in advance and holds Refs, so a handler that adds or removes components
    // does not upset the loop over it; the caller checks each Ref before using it.
    std::vector<Ref<Component>> out;
    for (const auto& comp : c->entity()->components()) out.emplace_back(comp.get());
    if (Rigidbody* rb = BodyOf(c); rb && rb->entity() != c->entity())
        for (const auto& comp : rb->entity()->components()) out.emplace_back(comp.get());
    return out;
}

}  // namespace

// Compares the contacts Bullet holds after the step with the pairs known from earlier steps. First
// the pairs are marked and filled from the manifolds, then reports are written down, and only then
// are handlers called, since they may change the world and with it the pairs.
void PhysicsWorldImpl::ProcessContacts() {
    for (ContactPair& p : pairs) {
        p.touchedThisStep = false;
        p.points.clear();
    }
    // The two sides may come in either order, because Bullet does not promise to list a pair the
    // same way each time.
    auto find = [&](Collider* a, Collider* b) -> ContactPair* {
        for (ContactPair& p : pairs)
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
        return nullptr;
    };
    // Indices rather than pointers, as push_back may move the pairs in memory.
    std::vector<std::size_t> entered;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || c0->queryOnly || c1->queryOnly) continue;
            ContactPair* pair = find(c0, c1);
            if (!pair) {
                // Whether the pair is a trigger pair is settled when it first touches and then
                // stays with it until it ends.
                pairs.push_back(ContactPair{c0, c1, c0->isTrigger || c1->isTrigger, false, {}});
                pair = &pairs.back();
                entered.push_back(pairs.size() - 1);
            }
            pair->touchedThisStep = true;
            // Trigger reports carry no contact points, so knowing that the two overlap is enough.
            if (pair->trigger) continue;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from its second object towards its first. The pair may hold
            // the two colliders the other way round, so the next line turns the normal to point at
            // pair->a in both cases.
            Vector3 towardA = FromBt(pt.m_normalWorldOnB);
            cp.normal = pair->a == c0 ? towardA : -towardA;
            cp.separation = pt.getDistance();
            cp.thisCollider = pair->a;
            cp.otherCollider = pair->b;
            pair->points.push_back(cp);
        }
    }
    // Reports: enters (new pairs), stays, then exits; each side hears it with the other as "other".
    struct Report {
        enum Kind { Enter, Stay, Exit } kind;
        // A copy, because the handlers may remove colliders and thereby pairs while the reports
        // are still being sent.
        ContactPair pair;
    };
    std::vector<Report> reports;
    // Sized after the search, when no more pairs are added, so the indices in entered fit.
    std::vector<bool> isNew(pairs.size(), false);
    for (std::size_t i : entered) isNew[i] = true;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // A pair that was known but not met in this step has ended. Its points were cleared at the
        // start, so an exit report has an empty list of contacts.
        if (!pairs[i].touchedThisStep) reports.push_back({Report::Exit, pairs[i]});
        else reports.push_back({isNew[i] ? Report::Enter : Report::Stay, pairs[i]});
    }
    // Ended pairs go before the handlers run; if the two touch again later, that counts as a new
    // enter.
    std::erase_if(pairs, [](const ContactPair& p) { return !p.touchedThisStep; });

    for (const Report& r : reports) {
        // Refs, so that a collider destroyed by one handler is noticed before the next one is
        // called; the checks on a and b below depend on this.
        Ref<Collider> a(r.pair.a), b(r.pair.b);
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a.get() : b.get();
            Collider* other = side == 0 ? b.get() : a.get();
            if (!self || !other) break;
            if (r.pair.trigger) {
                for (const Ref<Component>& comp : Listeners(self)) {
                    if (!comp || !a || !b) continue;
                    // An exception in one handler is logged and the remaining handlers still get
                    // their call.
                    try {
                        if (r.kind == Report::Enter) comp->OnTriggerEnter(other);
                        else if (r.kind == Report::Stay) comp->OnTriggerStay(other);
                        else comp->OnTriggerExit(other);
                    } catch (const std::exception& e) {
                        Debug::LogException(e);
                    }
                }
                continue;
            }
            Collision col;
            col.collider = other;
            col.rigidbody = BodyOf(other);
            col.transform = TransformOf(other);
            // The other's velocity as seen from this side: moving at 5 along x into something at
            // rest gives -5 along x.
            col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
            col.contacts = r.pair.points;
            if (side == 1)
                for (ContactPoint& cp : col.contacts) {
                    // The points were stored from a's side. For b the normal is turned round, so
                    // each side gets normals that point towards itself, and the two colliders
                    // change places.
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
            for (const Ref<Component>& comp : Listeners(self)) {
                if (!comp || !a || !b) continue;
                try {
                    if (r.kind == Report::Enter) comp->OnCollisionEnter(col);
                    else if (r.kind == Report::Stay) comp->OnCollisionStay(col);
                    else comp->OnCollisionExit(col);
                } catch (const std::exception& e) {
                    Debug::LogException(e);
                }
            }
        }
    }
}

namespace {
// Built during static initialisation, when no world exists yet; it only hands over the address of
// Reset, and the world is made when Get is first called.
const GameStateRegistrar kPhysicsWorldState{"Engine::PhysicsWorld", {GameState::kEngineLayer, 0}, &PhysicsWorld::Reset};
}

}  // namespace Engine
