// The OpenGL 3.3 backend: draws each camera's view (meshes with colour, texture and camouflage tints under one
// directional light, height-field terrains with their alpha-map layers, decals cut from the surfaces, lines,
// sprites, particle billboards, a sky and distance fog) and reads the screen back for screenshots. Needs the window's GL context to be current.
#pragma once

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture;

class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;

    // Compiles the shaders; false with the reason when the context cannot run them.
    bool Init(std::string& error);

    const char* name() const override { return "opengl"; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void RenderView(const CameraView& view) override;
    bool CaptureScreen(const std::string& path, int superSize, std::string& error) override;

    // Full screen at a smaller size than the display (the resolution setting): frames are drawn at the game's
    // screen size into a canvas that Present stretches over the display. A size of 0, or the display's own,
    // draws straight into the window.
    void SetCanvas(int width, int height, int displayWidth, int displayHeight);
    bool hasCanvas() const;
    // Shows the canvas in the window, before the picture is swapped in.
    void Present();

    // The GL texture holding a texture's pixels (uploaded on first use; a render texture gives its target's
    // colour), for the widget drawing. 0 for null.
    unsigned TextureName(const Texture* texture);

    // Reads the screen (bottom-left origin rows flipped to top-first) as RGBA8.
    bool ReadScreen(int& width, int& height, std::vector<unsigned char>& rgba);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
