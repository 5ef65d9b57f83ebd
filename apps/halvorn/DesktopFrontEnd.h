// The desktop program's front-end: the SDL window with its GL renderer, GUI drawing and device input.
#pragma once

#include "apps/game/FrontEnd.h"

namespace Halvorn {

class DesktopFrontEnd : public FrontEnd {
public:
    const char* programName() const override { return "halvorn"; }
    std::string Usage() const override;
    // The window opens unless --headless asks not to; without a display (or a usable GL context) the game runs
    // headless.
    bool Open(const GameOptions& options) override;
    bool Frame() override;
    void Close() override;
};

}  // namespace Halvorn
