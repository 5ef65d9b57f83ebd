// The one list of game-wide state: every static hub registers its reset here once, next to its own definition,
// so a test, a fresh run and a server hosting match after match in one process all start from program start.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameState {
public:
    using ResetFn = void (*)();

    // Where a reset runs in ResetAll, from first to last: the live world (scenes, their components and routines)
    // goes first, while every hub its components may still talk to on the way out stands; then the hubs layer by
    // layer from the top down, so nothing is reset while a layer above still holds on to it. Layers are numbered
    // from the bottom (the engine is 0) and each game layer picks the next number above the one it builds on.
    struct Order {
        int layer = 0;  // kWorldLayer for the world's own steps
        int step = 0;   // within a layer: higher steps reset first
    };
    static constexpr int kEngineLayer = 0;
    static constexpr int kWorldLayer = 1000;
    // The world's own steps, first to last: loads still running finish (what they deliver belongs to the world being
    // torn down), work they posted is dropped, routines stop, scenes close, deferred destroys go, the component
    // list empties, the clock and the frame loop start again.
    enum WorldStep : int {
        kLoadersStep = 80,
        kMainThreadStep = 70,
        kRoutinesStep = 60,
        kScenesStep = 50,
        kDestroysStep = 40,
        kComponentsStep = 30,
        kTimeStep = 20,
        kFrameLoopStep = 10,
    };

    struct Entry {
        std::string name;
        Order order;
        ResetFn reset = nullptr;
    };

    // Adds a hub. Safe during static initialisation: the list is made on first use.
    static void Register(const char* name, Order order, ResetFn reset);
    // Resets every registered hub in the order above; hubs of the same layer and step go latest registered first.
    static void ResetAll();
    // The registered hubs in reset order (a name registered twice shows twice, which the tests refuse).
    static std::vector<Entry> Entries();
    static std::vector<std::string> Names();
};

// Registers a hub beside its definition, in the hub's own .cpp:
//     namespace { const Engine::GameStateRegistrar kHubState{"Hub", {layer, step}, &Hub::Reset}; }
// Sitting in the hub's own object file, it is linked whenever the hub is (and a hub never linked has nothing to
// reset); a captureless lambda serves where the hub has no reset function of its own.
struct GameStateRegistrar {
    GameStateRegistrar(const char* name, GameState::Order order, GameState::ResetFn reset) {
        GameState::Register(name, order, reset);
    }
};

}  // namespace Engine
