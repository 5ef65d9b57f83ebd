// The headless backend: draws nothing and keeps a record of what each camera would have drawn, for tests and
// the dedicated server. Screenshots are flat pictures of the screen cameras' clear colour; render textures
// read back as their camera's clear colour.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

#include <string>
#include <vector>

namespace Engine {

class NullRenderer : public RenderBackend {
public:
    struct ViewRecord {
        std::string camera;      // the camera's entity name
        bool toTexture = false;
        Color clearColor;
        std::vector<std::string> meshes;  // entity names of the mesh draws, in drawing order
        int lines = 0;
        int particleSystems = 0;
        int terrains = 0;
        std::vector<std::string> decals;   // entity names of the baked projectors drawn
        std::vector<std::string> sprites;  // entity names of the sprites drawn, far to near
    };

    const char* name() const override { return "null"; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void RenderView(const CameraView& view) override;
    bool CaptureScreen(const std::string& path, int superSize, std::string& error) override;

    // The views of the last frame, in drawing order.
    const std::vector<ViewRecord>& lastFrame() const { return views_; }
    int framesBegun() const { return frames_; }

private:
    std::vector<ViewRecord> views_;
    Color screenColor_ = Color::Black();
    int frames_ = 0;
};

}  // namespace Engine
