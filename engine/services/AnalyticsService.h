// The analytics service, as a local service of our own: it sends nothing anywhere, it logs each event and keeps
// it for tests to read.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Engine {

class AnalyticsService {
public:
    enum class Kind { LevelStart = 0, LevelComplete = 1, LevelFail = 2, Custom = 3 };
    // Values are kept as their text, as the modes send numbers and names alike.
    using Values = std::map<std::string, std::string>;
    struct Event {
        Kind kind;
        std::string name;
        Values values;
    };

    static void LevelStart(const std::string& level, const Values& values = {});
    static void LevelComplete(const std::string& level, const Values& values = {});
    static void LevelFail(const std::string& level, const Values& values = {});
    static void CustomEvent(const std::string& name, const Values& values = {});

    // Every event so far, oldest first (for tests).
    static std::vector<Event> Events();
    static void Clear();
};

}  // namespace Engine
