// Position, rotation and scale of an entity, relative to its parent, with the hierarchy of children.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Entity;

class Transform {
public:
    explicit Transform(Entity* owner) : entity_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity* entity() const { return entity_; }

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Scaled and rotated, not normalised.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    // Rotated only.
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& delta, bool inWorldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a "/"-separated path of names ("Health/Fill/Img"). Inactive children are found too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    // Moves this entity under newParent (nullptr: a root of its scene). Keeps the world pose when asked.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Pose stamps, for caches of poses relative to a transform above: the stamp is new whenever the local pose
    // or the parent of this transform changes, or of one above it up to the nearest pose stop (exclusive).
    // An edit of a pose stop renews its own stamp only; the stamps below keep theirs.
    std::uint64_t poseStamp() const { return poseStamp_; }
    bool poseStop() const { return poseStops_ > 0; }
    void AddPoseStop() { ++poseStops_; }
    void RemovePoseStop() {
        if (poseStops_ > 0) --poseStops_;
    }

private:
    friend class Entity;
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    // A local edit: the world caches below are stale and the stamps below new.
    void LocalChanged();
    void StampBelow(std::uint64_t stamp);

    Entity* entity_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<Entity>> children_;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.0f};

    std::uint64_t poseStamp_ = 0;
    int poseStops_ = 0;

    mutable bool dirty_ = true;
    mutable Matrix4x4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
};

}  // namespace Engine
