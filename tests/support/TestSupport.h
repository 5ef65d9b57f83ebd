// Helpers shared by the tests: a temporary folder that cleans itself up and a capture of log messages.
#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

// Records every log message while alive.
class LogCapture {
public:
    struct Entry {
        std::string message;
        Engine::LogType type;
    };
    LogCapture();
    ~LogCapture();
    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    int CountType(Engine::LogType t) const;

private:
    std::vector<Entry> entries_;
    Engine::EventToken token_;
};

// Writes a file (creating folders) with the given bytes.
void WriteFile(const std::filesystem::path& p, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& p);

}  // namespace TestSupport
