// Sampling of a clip onto the animated entity's children, one write per transform per sample.
#include "engine/animation/ClipSampler.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <vector>

namespace Engine {

// Walks from the entity up to its topmost parent, putting each name in front: "Model", then
// "House_03/Model", then "Village/House_03/Model". A null entity gives an empty path between the
// quotes.
std::string DescribeAnimated(const char* kind, const Entity* e) {
    std::string path;
    for (const Transform* t = e ? &e->transform() : nullptr; t; t = t->parent())
        path = t->entity()->name + (path.empty() ? "" : "/") + path;
    return std::string(kind) + " on '" + path + "'";
}

void ClipSampler::SetRoot(Entity* root, std::string owner) {
    root_ = root;
    owner_ = std::move(owner);
    // The cached entities were found from the previous root, so paths must be looked up again from
    // the new one.
    targets_.clear();
}

// Returns the cached entry for a path, or null when the root is gone or the path names no child. A
// missing child is not cached, so it is looked for again in each sample and is picked up once it
// exists.
ClipSampler::Target* ClipSampler::Find(const std::string& path, const AnimationClip& clip) {
    Entity* root = root_.get();
    if (!root) return nullptr;
    for (Target& t : targets_) {
        if (t.path != path) continue;
        if (t.entity) return &t;
        break;  // destroyed or never found: look again, a child may have been added since
    }
    // An empty path means the animated entity itself.
    Entity* e = path.empty() ? root : root->Find(path);
    if (!e) {
        // insert reports true only the first time, so each pairing of clip name and path is logged
        // once.
        if (missingLogged_.insert(clip.name + "\n" + path).second)
            Debug::LogWarning(owner_ + ": clip '" + clip.name + "' animates '" + path +
                              "', which is not a child of '" + root->name + "'");
        return nullptr;
    }
    // An entry whose entity was destroyed is reused, so a path has one entry at most. The
    // remembered angles belonged to the old entity and must be read afresh.
    for (Target& t : targets_) {
        if (t.path == path) {
            t.entity = e;
            t.eulerKnown = false;
            return &t;
        }
    }
    targets_.push_back({path, e});
    return &targets_.back();
}

// Works in two passes: the first gathers all curve values per child, the second writes them. With
// curves for x = 1 and y = 2 on a child at (0, 0, 7), the child is set once, to (1, 2, 7).
void ClipSampler::Apply(const AnimationClip& clip, float t) {
    std::vector<Pending>& pending = pending_;
    pending.clear();
    for (const AnimationClipCurve& c : clip.curves) {
        Target* target = Find(c.path, clip);
        if (!target) continue;
        // Points into the vector, which may move when it grows, so it is looked up anew for each
        // curve.
        Pending* p = nullptr;
        for (Pending& q : pending)
            if (q.target == target) p = &q;
        if (!p) {
            Transform& tr = target->entity->transform();
            if (!target->eulerKnown) {
                target->euler = tr.localEulerAngles();
                target->eulerKnown = true;
            }
            // Starts from the child's present values, so components without a curve keep what they
            // had.
            pending.push_back({target, tr.localPosition(), target->euler, tr.localScale()});
            p = &pending.back();
        }
        const float v = c.curve.Evaluate(t);
        switch (c.target) {
            case AnimatedProperty::LocalPositionX: p->position.x = v; p->hasPosition = true; break;
            case AnimatedProperty::LocalPositionY: p->position.y = v; p->hasPosition = true; break;
            case AnimatedProperty::LocalPositionZ: p->position.z = v; p->hasPosition = true; break;
            case AnimatedProperty::LocalEulerX: p->euler.x = v; p->hasEuler = true; break;
            case AnimatedProperty::LocalEulerY: p->euler.y = v; p->hasEuler = true; break;
            case AnimatedProperty::LocalEulerZ: p->euler.z = v; p->hasEuler = true; break;
            case AnimatedProperty::LocalScaleX: p->scale.x = v; p->hasScale = true; break;
            case AnimatedProperty::LocalScaleY: p->scale.y = v; p->hasScale = true; break;
            case AnimatedProperty::LocalScaleZ: p->scale.z = v; p->hasScale = true; break;
            // A curve holds numbers, so on and off are split at 0.5; exactly 0.5 is off.
            case AnimatedProperty::Active: p->active = v > 0.5f; p->hasActive = true; break;
        }
    }
    // By index and by copy: switching an entity on or off runs its hooks, which may sample again.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending p = pending_[i];
        Entity* e = p.target->entity.get();
        // A hook run for an earlier child may have destroyed this one.
        if (!e) continue;
        Transform& tr = e->transform();
        if (p.hasPosition) tr.SetLocalPosition(p.position);
        if (p.hasEuler) {
            tr.SetLocalEulerAngles(p.euler);
            // The next sample starts from these angles rather than from the transform's.
            p.target->euler = p.euler;
        }
        if (p.hasScale) tr.SetLocalScale(p.scale);
        // Last, since deactivating may run hooks that destroy the entity.
        if (p.hasActive && e->activeSelf() != p.active) e->SetActive(p.active);
    }
}

}  // namespace Engine
