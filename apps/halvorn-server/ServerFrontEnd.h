// The dedicated server's front-end: the game's start-up with no window and no audio device, always started as a
// dedicated server ("-clientType Server"), so the start scene's server starter takes over once start-up is done.
#pragma once

#include "apps/game/FrontEnd.h"

#include <string>
#include <vector>

namespace Halvorn {

class ServerFrontEnd : public FrontEnd {
public:
    // The server program: Run with this front-end on ServerArguments.
    static int Main(int argc, char** argv);
    // The command line the game reads: the program's own with "-clientType Server" put first; the first of two
    // "-clientType" values is the one read, so this program is a dedicated server whatever else it is given.
    static std::vector<std::string> ServerArguments(int argc, const char* const* argv);

    const char* programName() const override { return "halvorn-server"; }
    std::string Usage() const override;
    // Puts in the server's renderer and a silent audio output, which keep nothing of a frame (a server hosts
    // match after match); the loop steps the frames.
    bool Open(const GameOptions& options) override;
    bool Frame() override { return false; }
    // The headless recorders come back.
    void Close() override;
};

}  // namespace Halvorn
