// Transform math with cached world matrices, and re-parenting that moves ownership of the entity.
#include "engine/scene/Transform.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

// World matrix and world rotation are cached per transform and computed on demand. A local edit
// ends in LocalChanged, which marks the subtree dirty and hands out a new pose stamp. Position and
// rotation getters call UpdateWorld, which brings the ancestors up to date before the transform
// itself. The world setters convert into the parent's space and then use the local setters, so
// caches and stamps are renewed in one place. SetParent moves the entity's unique_ptr between a
// child list and the scene's roots, then repairs the local pose.
void Transform::MarkDirty() {
    if (dirty_) return;  // children of a dirty transform are dirty already
    dirty_ = true;
    for (auto& c : children_) c->transform_.MarkDirty();
}

// The parent is updated first, through localToWorldMatrix, so a transform that is up to date has
// only up-to-date ancestors. The early return in MarkDirty depends on this.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = Math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // Kept apart from the matrix, whose columns also carry scale. Normalizing stops rounding
        // errors from growing down a deep chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

namespace {
// One counter serves all transforms, so a cache needs only an equality test to notice an edit.
// Counting up before use leaves 0 for transforms that were not stamped yet.
std::uint64_t gPoseStamp = 0;
}  // namespace

// The stamp is set before the test for a stop, so a stop below the edit is renewed while its
// children are not: moving the root of root -> hull (stop) -> ring renews hull but not ring.
void Transform::StampBelow(std::uint64_t stamp) {
    poseStamp_ = stamp;
    if (poseStops_ > 0) return;
    for (auto& c : children_) c->transform_.StampBelow(stamp);
}

void Transform::LocalChanged() {
    dirty_ = false;  // force propagation below
    // Dirtiness passes through pose stops, because the world poses below them do change; only the
    // stamps halt there.
    MarkDirty();
    const std::uint64_t stamp = ++gPoseStamp;
    poseStamp_ = stamp;
    if (poseStops_ > 0) return;
    for (auto& c : children_) c->transform_.StampBelow(stamp);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    LocalChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    LocalChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    LocalChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    LocalChanged();
}

Vector3 Transform::localEulerAngles() const { return Math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Math::Euler(d)); }

// The reference points into the cache, so its contents change at the first update after an edit.
// Copy the matrix to keep a pose.
const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::eulerAngles() const { return Math::EulerAngles(rotation()); }

// Multiplies the local scales up the chain and ignores rotation, so it is approximate under a
// rotated parent with uneven scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    // With w = 1 the inverse also removes the parent's translation: below a plain parent at (5, 0,
    // 0), world (1, 1, 1) becomes local (-4, 1, 1).
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves world = parent * local for local, so the inverse has to stand on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Math::Euler(d)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::SetForward(const Vector3& f) { SetRotation(Math::LookRotation(f)); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& euler, bool inWorldSpace) {
    Quaternion r = Math::Euler(euler);
    if (inWorldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target closer than 1e-6 gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(Math::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[static_cast<std::size_t>(index)]->transform_;
}

// Goes down one name per turn and takes the first child that matches, without going back to try a
// later child of the same name. "A/" finds A, and an empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name == part) {
                next = &c->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // The world pose must be read before parent_ changes, since the getters work through it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<Entity> self;
    Scene* scene = entity_->scene();
    if (parent_) {
        auto& v = parent_->children_;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == entity_; });
        // Ownership has to leave the vector before the erase, which would otherwise destroy the
        // entity and this transform with it.
        self = std::move(*it);
        v.erase(it);
    } else if (scene) {
        self = scene->TakeRoot(entity_);
    }
    if (!self) return;

    bool wasActive = entity_->activeInHierarchy();
    parent_ = newParent;
    Entity::NoteActiveChange();
    if (newParent) {
        entity_->scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        scene->AddRoot(std::move(self));
    }
    Entity::NoteChange(entity_->HasTagInSubtree());
    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // Divides out the new parent's scale: world 2 under a parent of 4 gives local 0.5. A zero
        // parent scale cannot be divided out, so the world value is used as it is.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
        LocalChanged();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        // The local values are unchanged, but they now hang below another parent, so caches and
        // stamps must still be renewed.
        LocalChanged();
    }
    bool nowActive = entity_->activeInHierarchy();
    if (wasActive != nowActive) entity_->PropagateActive(nowActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* s = entity_->scene();
        if (!s) return 0;
        for (std::size_t i = 0; i < s->roots_.size(); ++i)
            if (s->roots_[i].get() == entity_) return static_cast<int>(i);
        return 0;
    }
    auto& v = parent_->children_;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == entity_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& v = parent_ ? parent_->children_ : entity_->scene()->roots_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == entity_; });
    if (it == v.end()) return;
    auto self = std::move(*it);
    v.erase(it);
    // Clamped after the erase, when the list is one shorter: among three siblings, index 5 becomes
    // 2, the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, std::move(self));
    // The order decides which of several tagged entities a look-up finds first.
    Entity::NoteChange(entity_->HasTagInSubtree());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->transform_.SetParent(nullptr, true);
}

}  // namespace Engine
