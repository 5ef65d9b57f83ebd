// A private virtual X display for tests and benchmarks: starts Xvfb on a display number it picks itself, points
// DISPLAY at it, and stops it again. Where no Xvfb program is installed it says so and the caller skips.
#pragma once

#include <string>

namespace Engine {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server with one screen of this size and sets DISPLAY. False, with the reason, when it cannot.
    bool Start(int width, int height, std::string& why);
    void Stop();
    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }

    // One server per process, started on first use; null (with the reason) when none can be had.
    static XvfbServer* Shared(std::string& why);

private:
    int pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace Engine
