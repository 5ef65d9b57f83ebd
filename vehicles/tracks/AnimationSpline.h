// A closed spline through a side's track nodes, one keyframe curve per world coordinate over the distance along
// the loop, and the placement of the track links along it.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class Entity;
}

namespace Halvorn::Core {

// One key of the spline: the distance along the loop and the node position there. Not changed once made.
class SplineKeyframe {
public:
    SplineKeyframe() = default;
    SplineKeyframe(float time, const Engine::Vector3& position)
        : _time(time), _valueX(position.x), _valueY(position.y), _valueZ(position.z), _valueVector(position) {}

    float time() const { return _time; }
    float valueX() const { return _valueX; }
    float valueY() const { return _valueY; }
    float valueZ() const { return _valueZ; }
    float inTangent() const { return _inTangent; }
    float outTangent() const { return _outTangent; }
    int tangentMode() const { return _tangentMode; }

private:
    float _time = 0.0f;
    float _valueX = 0.0f;
    float _valueY = 0.0f;
    float _valueZ = 0.0f;
    Engine::Vector3 _valueVector{0.0f};
    float _inTangent = 0.0f;
    float _outTangent = 0.0f;
    int _tangentMode = 0;
};

class AnimationSpline {
public:
    // Three empty curves with the given wrap mode before the first and after the last key.
    explicit AnimationSpline(Engine::WrapMode wrapMode);

    Engine::AnimationCurve _curveX, _curveY, _curveZ;
    // The keys set last.
    std::vector<SplineKeyframe> _keys;
    // Spline parameter of the first link, metres along the loop.
    float tracksDisplacement = 0.0f;
    // One key per node plus the closing key back on the first node; refilled at every re-key.
    std::vector<SplineKeyframe> chainKeys;

    void SetWrapMode(Engine::WrapMode mode);
    // Smooths the tangents of key `index` of all three curves.
    void SmoothTangents(int index, float weight);
    // Every key smoothed with weight 0, in order.
    void Smooth();
    // Replaces the keys of all three curves.
    void SetKeys(const std::vector<SplineKeyframe>& keys);
    int length() const { return static_cast<int>(_keys.size()); }

    Engine::Vector3 Evaluate(float t) const;
    // Forward difference over `step` metres; zero for a step of 0.
    Engine::Vector3 GetTangentsVector(float t, float step) const;

    // Sizes chainKeys for the nodes; call before the first CreateSpline.
    void InitSpline(const std::vector<Engine::Ref<Engine::Entity>>& points);
    // Re-keys the spline through the nodes' current world positions and returns the closed length. Nodes that
    // are gone are left out; with fewer than two nodes left, or a position that is not finite, the spline keeps
    // its keys and the previous closed length is returned.
    float CreateSpline(const std::vector<Engine::Ref<Engine::Entity>>& points, bool draw, float step);
    // Places each link i at tracksDisplacement + i * spacing, forward along the spline and up toward (orient 1)
    // or away from (orient -1) its parent's origin, then advances tracksDisplacement by speed * frame time.
    void AnimateTracks(const std::vector<Engine::Ref<Engine::Entity>>& points,
                       const std::vector<Engine::Ref<Engine::Entity>>& links, float spacing, bool flag, int orient,
                       float speed, float length);
    // The same with the time to advance by given: speed (metres per second) * elapsed (seconds).
    void AnimateTracks(const std::vector<Engine::Ref<Engine::Entity>>& points,
                       const std::vector<Engine::Ref<Engine::Entity>>& links, float spacing, bool flag, int orient,
                       float speed, float length, float elapsed);

private:
    float lastLength_ = 0.0f;
};

}  // namespace Halvorn::Core
