// The engine log and its subscriber list, safe to use from any thread.
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {

namespace {
// Built on first use, so code that logs or subscribes during static initialisation finds it ready.
// Recursive because a listener runs with it held and may itself call Subscribe or Unsubscribe.
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex m;
    return m;
}
Event<const std::string&, const std::string&, LogType>& Listeners() {
    static Event<const std::string&, const std::string&, LogType> e;
    return e;
}
// Per thread, so a listener busy on one thread does not silence messages logged by another; those
// wait for the mutex instead.
thread_local bool tInsideListener = false;
std::atomic<bool> gEcho{true};
}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enumerators.
    return "Log";
}

void Debug::Write(LogType type, const std::string& message) {
    // Nested messages print even with the echo off, since no listener will get them.
    if (gEcho.load(std::memory_order_relaxed) || tInsideListener) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
    }
    if (tInsideListener) return;
    // Held for the whole delivery, so a slow listener holds up other threads that log.
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    tInsideListener = true;
    try {
        Listeners().Invoke(message, std::string(), type);
    } catch (...) {
        // Swallowing the exception lets the flag below be cleared; listeners after the one that
        // threw miss this message.
        std::fprintf(stderr, "[Error] a log listener threw while handling a message\n");
    }
    tInsideListener = false;
}

void Debug::Log(const std::string& m) { Write(LogType::Log, m); }
void Debug::LogWarning(const std::string& m) { Write(LogType::Warning, m); }
void Debug::LogError(const std::string& m) { Write(LogType::Error, m); }
void Debug::LogAssert(const std::string& m) { Write(LogType::Assert, m); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }
void Debug::LogException(const std::string& m) { Write(LogType::Exception, m); }

EventToken Debug::Subscribe(Listener l) {
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    return Listeners().Add(std::move(l));
}

void Debug::Unsubscribe(EventToken t) {
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    Listeners().Remove(t);
}

void Debug::SetConsoleEcho(bool on) { gEcho = on; }
bool Debug::ConsoleEcho() { return gEcho; }

}  // namespace Engine
