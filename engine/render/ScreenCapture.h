// Screenshots: the picture on screen at the end of the frame, GUI included, written as a PNG file. Without a
// window the picture is a flat image in the clear colour of the last camera that drew to the screen (black
// when none did), so the game's screenshot numbering works the same in headless runs.
#pragma once

#include "engine/core/Event.h"

#include <string>

namespace Engine {

class ScreenCapture {
public:
    // Relative paths are relative to the working folder. superSize (1..4) scales the picture up.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
    // (path, written) once each picture has been written or has failed.
    static Event<const std::string&, bool>& onCaptured();
    static int pendingCount();

    // Frame loop, after the GUI: writes the pictures asked for this frame.
    static void WritePending();
    // Forgets pictures not yet written (tests).
    static void Reset();

private:
    ScreenCapture() = delete;
};

}  // namespace Engine
