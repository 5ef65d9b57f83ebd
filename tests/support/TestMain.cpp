// Test programs' entry point: quiet log echo (HALVORN_TEST_ECHO=1 turns it back on), a private player-data
// folder so no test ever writes into the real home folder, then GoogleTest.
#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* echo = std::getenv("HALVORN_TEST_ECHO");
    Engine::Debug::SetConsoleEcho(echo && *echo == '1');

    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("halvorn-test-home-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(home, ec);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    fs::remove_all(home, ec);
    return result;
}
