// How fast the desktop loop makes frames when vertical sync is off.
#pragma once

namespace Engine {

class Application {
public:
    // Frames per second to aim for; -1 (the default) makes frames as fast as they come. Values of 0 and below
    // mean the default. Vertical sync, when on, paces frames instead.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

private:
    Application() = delete;
};

}  // namespace Engine
