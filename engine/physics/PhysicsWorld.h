// The one physical world: steps the bodies once per fixed step and keeps them in step with their entities.
#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

struct PhysicsWorldImpl;

// Created on first use; it hooks itself into the frame loop's physics step. Each step: read edits and moved
// transforms, run wheels and springs, advance the bodies, write dynamic poses back to their transforms, then
// deliver the collision and trigger hooks.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    // A fresh world for tests and new sessions: gravity, layer names, the collision matrix and the trigger
    // setting back to their defaults. Components still alive are rebuilt at the next step.
    static void Reset();

    // One step of dt seconds (the frame loop calls this; tests and benchmarks may too).
    void Step(float dt);

    struct Stats {
        std::size_t bodies = 0;
        std::size_t colliders = 0;
        std::size_t wheels = 0;
        std::size_t contactPairs = 0;
    };
    Stats stats() const;

    PhysicsWorldImpl& impl() { return *impl_; }

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace Engine
