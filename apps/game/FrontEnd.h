// What a program adds to the game's shared start-up and frame loop: its name and help text, and the devices it
// shows frames on. The desktop program opens its window here; the dedicated server has none.
#pragma once

#include <string>

namespace Halvorn {

struct GameOptions;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The program's name at the start of its messages ("halvorn: --frames needs a value").
    virtual const char* programName() const = 0;
    // What --help prints.
    virtual std::string Usage() const = 0;
    // Called once the content is ready, before the start scene opens: the front-end's own set-up. True when it
    // shows frames itself (Frame paces them); false leaves the loop stepping headless frames.
    virtual bool Open(const GameOptions& options) = 0;
    // One frame at the front-end's own pace; false once the player closed it. Only called after Open said true.
    virtual bool Frame() = 0;
    // After the last frame, or when the start scene cannot open: the headless backends come back.
    virtual void Close() = 0;
};

}  // namespace Halvorn
