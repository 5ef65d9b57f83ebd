// The local analytics service: events are logged by name and kept in memory.
#include "engine/services/AnalyticsService.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"

#include <mutex>

namespace Engine {

namespace {

std::mutex gMutex;
std::vector<AnalyticsService::Event> gEvents;

const char* KindName(AnalyticsService::Kind k) {
    switch (k) {
        case AnalyticsService::Kind::LevelStart: return "level start";
        case AnalyticsService::Kind::LevelComplete: return "level complete";
        case AnalyticsService::Kind::LevelFail: return "level fail";
        default: return "event";
    }
}

void Record(AnalyticsService::Kind kind, const std::string& name, const AnalyticsService::Values& values) {
    // The values stay out of the log: only the game's own counters are sent, but the log is not the place.
    Debug::Log(std::string("Analytics: ") + KindName(kind) + " \"" + name + "\" with " +
               std::to_string(values.size()) + " value(s)");
    std::lock_guard<std::mutex> lock(gMutex);
    gEvents.push_back({kind, name, values});
}

}  // namespace

void AnalyticsService::LevelStart(const std::string& level, const Values& values) {
    Record(Kind::LevelStart, level, values);
}

void AnalyticsService::LevelComplete(const std::string& level, const Values& values) {
    Record(Kind::LevelComplete, level, values);
}

void AnalyticsService::LevelFail(const std::string& level, const Values& values) {
    Record(Kind::LevelFail, level, values);
}

void AnalyticsService::CustomEvent(const std::string& name, const Values& values) {
    Record(Kind::Custom, name, values);
}

std::vector<AnalyticsService::Event> AnalyticsService::Events() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gEvents;
}

void AnalyticsService::Clear() {
    std::lock_guard<std::mutex> lock(gMutex);
    gEvents.clear();
}

namespace {
const GameStateRegistrar kAnalyticsState{"Engine::AnalyticsService", {GameState::kEngineLayer, 0},
                                         &AnalyticsService::Clear};
}

}  // namespace Engine
