// Test programs' entry point: quiet log echo (HALVORN_TEST_ECHO=1 turns it back on), then GoogleTest.
#include "engine/core/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const char* echo = std::getenv("HALVORN_TEST_ECHO");
    Engine::Debug::SetConsoleEcho(echo && *echo == '1');
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
