// What every fuzz program shares: quiet logging, a scratch folder of its own, and a check that fails loudly.
#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace Fuzz {

// The log would print a line for nearly every input; the readers' refusals are the expected result here.
inline void QuietLog() {
    static const bool once = [] {
        Engine::Debug::SetConsoleEcho(false);
        return true;
    }();
    (void)once;
}

// A folder of this process under the temporary folder, made at first use.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("halvorn-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("halvorn-fuzz-" + std::to_string(::getpid())),
                                        ec);
        });
        return p;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A broken promise of a reader: reported and the program stopped, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
