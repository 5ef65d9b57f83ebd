// The run's text log for support: a device block at start, then one line per engine log message, appended to
// "log.txt" in the player-data folder; the latest line is drawn at the top left of the screen.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <mutex>
#include <string>

namespace Halvorn::Core {

class LogSystem : public Engine::Component {
public:
    std::string logPath;       // empty until the component starts
    std::string logToDisplay;  // the last entry written

    void Start() override;
    void OnGUI() override;
    void OnDestroy() override;

    // "Time:{0}Type:{1} Msg:{2} TraceBack:{3}"
    static std::string FormatEntry(const std::string& localTime, Engine::LogType type, const std::string& message,
                                   const std::string& stackTrace);
    // The device block, as appended once at start.
    static std::string DeviceBlock();
    // The local date and time as the log writes it ("12/30/2026 7:05:09 AM").
    static std::string LocalTimeText();

    // From program start until a log file opens, messages are kept (as entries, with the time they came) so
    // the first log file of the run still names what happened before it opened, such as the add-on modules a
    // test scene loads first. The first LogSystem to start writes them after its device block.
    static void BeginEarlyCapture();
    // Stops keeping them and drops what was kept (the end of a run).
    static void EndEarlyCapture();
    // Entries kept so far (tests).
    static std::size_t EarlyEntryCount();
    // At most this many are kept; later ones are counted and the count is written instead.
    static constexpr std::size_t MaxEarlyEntries = 2000;

private:
    bool Append(const std::string& text);
    void OnMessage(const std::string& condition, const std::string& stackTrace, Engine::LogType type);

    std::mutex mutex_;
    Engine::EventToken token_ = 0;
    bool subscribed_ = false;
    bool writeFailureReported_ = false;
};

}  // namespace Halvorn::Core
