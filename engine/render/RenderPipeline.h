// Turns the scene into what the backend draws, once per frame: cameras in order (render-texture cameras first,
// then by depth), and for each the renderers it sees after layer masks, per-layer cull distances, the view
// frustum and level-of-detail choice. Screenshots are written at the end of the frame, after the GUI.
#pragma once

#include <memory>

namespace Engine {

class Camera;
class Material;
class RenderBackend;
struct CameraView;

class RenderPipeline {
public:
    // Null puts back the headless recorder.
    static void SetBackend(std::shared_ptr<RenderBackend> backend);
    static RenderBackend& backend();
    // Hooks the pipeline into the frame loop (done by the first camera, screenshot or backend).
    static void EnsureInstalled();

    // Draws every camera through the backend (the frame loop's render step).
    static void RenderFrame();
    // What one camera sees now.
    static CameraView BuildView(const Camera& camera);
    // Draws one camera at once and reads its target's pixels back (Camera::Render).
    static void RenderCameraNow(Camera& camera);

    // Frame count of the last rendered frame, -1 before the first.
    static int lastRenderedFrame();

    struct FrameStats {
        int cameras = 0;
        int meshDraws = 0;
        int culled = 0;  // renderers a camera could have drawn but did not (mask, distance, frustum, level of detail)
        int lines = 0;
        int particleSystems = 0;
        int terrains = 0;
        int decals = 0;
        int sprites = 0;
    };
    static const FrameStats& lastFrameStats();

    // Materials drawn with blending: a colour alpha below 1, or a shader name saying so.
    static bool IsTransparent(const Material& m);
    // White, for renderers that name no material.
    static const Material& DefaultMaterial();

    // Backend back to the recorder and statistics cleared (tests).
    static void Reset();

private:
    RenderPipeline() = delete;
};

}  // namespace Engine
