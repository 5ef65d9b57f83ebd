// The engine log: messages go to standard error and to every subscriber of Debug::logMessageReceived.
#pragma once

#include "engine/core/Event.h"

#include <exception>
#include <string>

namespace Engine {

// Values match the log types the game's log file prints.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType t);

class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogAssert(const std::string& message);
    static void LogException(const std::exception& e);
    static void LogException(const std::string& message);
    static void Write(LogType type, const std::string& message);

    // (condition, stackTrace, type). Subscribers run on the thread that logged, one message at a time.
    // A message logged from inside a subscriber reaches standard error only, never the subscribers again.
    using Listener = std::function<void(const std::string&, const std::string&, LogType)>;
    static EventToken Subscribe(Listener l);
    static void Unsubscribe(EventToken t);

    // Standard error echo; tests turn it off to keep their output short.
    static void SetConsoleEcho(bool on);
    static bool ConsoleEcho();
};

}  // namespace Engine
