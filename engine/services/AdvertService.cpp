// The local video-advert service: ready placements come from settings or tests, shows are logged and recorded.
#include "engine/services/AdvertService.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <map>
#include <memory>

namespace Engine {

namespace {

// Keeps all advert state in one function-local State that the static methods share. Initialize and
// Show do their immediate part at once and post the rest to the main thread, so completion and
// callbacks arrive when that queue is drained. Each posted task carries the generation it was made
// in and does nothing if Reset has raised it since. A placement counts as ready only after the
// start has finished, whatever SetPlacement stored earlier.
struct Placement {
    bool ready = false;
    AdvertService::ShowResult outcome = AdvertService::ShowResult::Finished;
};

struct State {
    bool starting = false;
    bool initialized = false;
    // Bumped by Reset, so a start posted before it does not finish after it.
    int generation = 0;
    std::map<std::string, Placement> placements;
    std::vector<std::string> shown;
};

State& S() {
    static State s;
    return s;
}

const char* ResultName(AdvertService::ShowResult r) {
    switch (r) {
        case AdvertService::ShowResult::Finished: return "finished";
        case AdvertService::ShowResult::Skipped: return "skipped";
        default: return "failed";
    }
}

}  // namespace

void AdvertService::Initialize(const std::string& gameId, bool testMode) {
    State& s = S();
    // Covers both a start still queued and one already done; starting stays true until Reset, so
    // at most one start is posted per generation.
    if (s.starting || s.initialized) return;
    s.starting = true;
    Debug::Log("Advert service: starting for game \"" + gameId + "\"" + (testMode ? " in test mode" : ""));
    const int generation = s.generation;
    MainThread::Post([generation] {
        State& st = S();
        if (st.generation != generation) return;
        st.initialized = true;
        Debug::Log("Advert service: started (local service; no advert network on this system)");
    });
}

bool AdvertService::IsInitialized() { return S().initialized; }

bool AdvertService::IsReady(const std::string& placement) {
    State& s = S();
    if (!s.initialized) return false;
    auto it = s.placements.find(placement);
    return it != s.placements.end() && it->second.ready;
}

void AdvertService::Show(const std::string& placement, std::function<void(ShowResult)> onFinish) {
    State& s = S();
    ShowResult result = ShowResult::Failed;
    if (IsReady(placement)) {
        // IsReady has just found this key, so the subscript cannot insert a new entry. The outcome
        // is read now, and a SetPlacement made before the callback runs does not alter it.
        result = s.placements[placement].outcome;
        s.shown.push_back(placement);
        Debug::Log("Advert service: showing an advert of placement \"" + placement + "\"");
    } else {
        Debug::Log("Advert service: no advert of placement \"" + placement + "\" is ready");
    }
    const int generation = s.generation;
    // Captures by value, because the caller's string may be gone when the task runs.
    MainThread::Post([generation, placement, result, cb = std::move(onFinish)] {
        if (S().generation != generation) return;
        Debug::Log("Advert service: the advert of placement \"" + placement + "\" " + ResultName(result));
        if (cb) cb(result);
    });
}

void AdvertService::SetPlacement(const std::string& placement, bool ready, ShowResult outcome) {
    S().placements[placement] = Placement{ready, outcome};
}

std::vector<std::string> AdvertService::Shown() { return S().shown; }

void AdvertService::Reset() {
    State& s = S();
    // Saved before the whole state is replaced, since State{} would set the generation back to 0
    // and could let an old task match again.
    const int next = s.generation + 1;
    s = State{};
    s.generation = next;
}

namespace {
const GameStateRegistrar kAdvertState{"Engine::AdvertService", {GameState::kEngineLayer, 0}, &AdvertService::Reset};
}

}  // namespace Engine
