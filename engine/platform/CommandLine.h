// The process arguments, kept once at start so any subsystem can look up an option.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class CommandLine {
public:
    // Called by main() before anything reads an option; argv[0] is kept as Args()[0].
    static void Set(int argc, const char* const* argv);
    static void Set(std::vector<std::string> args);
    static std::vector<std::string> Args();

    // The argument after the first occurrence of `name` ("-clientType" -> "2"); nullopt when absent or last.
    static std::optional<std::string> GetValue(const std::string& name);
    static bool Has(const std::string& name);
};

}  // namespace Engine
