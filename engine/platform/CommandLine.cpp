// Process arguments store.
#include "engine/platform/CommandLine.h"

#include <algorithm>
#include <mutex>

namespace Engine {

namespace {
// Keeps one process-wide argument list behind a mutex. Setting replaces the whole list, and
// readers get copies made under the lock, so no reference to the shared vector escapes.
std::mutex gMutex;
std::vector<std::string> gArgs;
}  // namespace

void CommandLine::Set(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // A null argv gives an empty list; a null entry becomes "" because std::string can't be built
    // from null.
    for (int i = 0; i < argc && argv; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    Set(std::move(args));
}

void CommandLine::Set(std::vector<std::string> args) {
    std::lock_guard<std::mutex> lock(gMutex);
    gArgs = std::move(args);
}

std::vector<std::string> CommandLine::Args() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gArgs;
}

std::optional<std::string> CommandLine::GetValue(const std::string& name) {
    std::lock_guard<std::mutex> lock(gMutex);
    // argv[0] is the program, never an option.
    for (std::size_t i = 1; i < gArgs.size(); ++i) {
        if (gArgs[i] != name) continue;
        // Whatever follows is the value, even another option name.
        if (i + 1 < gArgs.size()) return gArgs[i + 1];
        return std::nullopt;
    }
    return std::nullopt;
}

bool CommandLine::Has(const std::string& name) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The size check comes first: on an empty list, begin() + 1 would be invalid.
    return gArgs.size() > 1 && std::find(gArgs.begin() + 1, gArgs.end(), name) != gArgs.end();
}

}  // namespace Engine
