// Writes a clip's curves at one time onto the children of an animated entity; shared by the clip player
// (Animation) and the state machine (Animator).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class AnimationClip;
class Entity;

// "Animator on 'Village/House_03/Model'": how log lines name an animation component.
std::string DescribeAnimated(const char* kind, const Entity* e);

class ClipSampler {
public:
    // The entity the clips' paths start from. `owner` names the player in log lines ("Animator on 'House'").
    void SetRoot(Entity* root, std::string owner);

    // Sets every property the clip animates to its value at clip time t. A path that names no child is
    // logged once and skipped.
    void Apply(const AnimationClip& clip, float t);

private:
    struct Target {
        std::string path;
        Ref<Entity> entity;
        // The Euler angles last written here: a clip turning only x keeps y and z as they were, without
        // reading them back from the rotation (which turns x past 90 degrees into other angles).
        Vector3 euler{0.0f};
        bool eulerKnown = false;
    };
    // One child's writes of a sample, gathered so its transform is set once per property group.
    struct Pending {
        Target* target;
        Vector3 position, euler, scale;
        bool hasPosition = false, hasEuler = false, hasScale = false, hasActive = false, active = false;
    };
    Target* Find(const std::string& path, const AnimationClip& clip);

    Ref<Entity> root_;
    std::string owner_;
    // A deque, so targets found in the middle of a sample keep the addresses of those found before.
    std::deque<Target> targets_;
    std::set<std::string> missingLogged_;
    std::vector<Pending> pending_;  // kept between samples, so playing allocates nothing per frame
};

}  // namespace Engine
