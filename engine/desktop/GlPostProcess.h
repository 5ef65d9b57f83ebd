// The camera effects of the desktop renderer: a camera whose post-processing profile or high-dynamic-range
// switch asks for any of them draws its scene into an off-screen picture first, then motion blur, ambient
// occlusion, bloom, tone mapping, colour grading, vignette and edge smoothing turn that into what is shown.
// Needs the window's GL context to be current.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace Engine {

struct CameraView;

class GlPostProcess {
public:
    GlPostProcess();
    ~GlPostProcess();
    GlPostProcess(const GlPostProcess&) = delete;
    GlPostProcess& operator=(const GlPostProcess&) = delete;

    // Compiles the effect programs; false with the reason when the context cannot run them.
    bool Init(std::string& error);

    // True when the view's camera asks for an effect and draws a whole picture of its own (cameras that only
    // clear depth draw over another camera's picture and are shown as they are).
    static bool Wanted(const CameraView& v);
    // Binds an off-screen picture of the view's size for the scene; false when the driver cannot make one.
    bool Begin(const CameraView& v, int width, int height);
    // Runs the camera's effects on that picture and draws the result into the framebuffer at the rectangle.
    void End(const CameraView& v, unsigned destination, int x, int y, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
