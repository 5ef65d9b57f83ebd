// What the engine hands the drawing backend: per camera, the view and the renderers that survived culling and
// level-of-detail choice. The desktop backend draws them with OpenGL; the headless one records them.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Rect.h"

#include <string>
#include <vector>

namespace Engine {

class DecalProjector;
class Light;
class LineRenderer;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class SpriteRenderer;
class Terrain;

struct MeshDraw {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // never null: renderers without one draw with the default material
    Matrix4x4 model{1.0f};
    float distance = 0.0f;  // from the camera, for sorting
};

// A baked decal: its cut mesh drawn over the surfaces it was cut from.
struct DecalDraw {
    const DecalProjector* projector = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // never null
    Matrix4x4 model{1.0f};
};

struct CameraView {
    Camera* camera = nullptr;
    RenderTexture* target = nullptr;  // null: the screen
    int targetWidth = 0;              // of the target or the screen, pixels
    int targetHeight = 0;
    Rect pixelRect;                   // origin at the bottom left
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 position{0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    float farClip = 1000.0f;

    const Light* light = nullptr;  // the main directional light, or null
    Color ambient;
    bool fog = false;
    Color fogColor;
    RenderSettings::FogMode fogMode = RenderSettings::FogMode::ExponentialSquared;
    float fogDensity = 0.0f;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    std::vector<MeshDraw> opaque;       // near to far
    std::vector<MeshDraw> transparent;  // far to near
    std::vector<const LineRenderer*> lines;  // lines and trails
    std::vector<const ParticleSystem*> particles;
    std::vector<const Terrain*> terrains;
    std::vector<DecalDraw> decals;                // drawn over the opaque surfaces, in enable order
    std::vector<const SpriteRenderer*> sprites;   // far to near, with the transparent meshes' blending

    // Camera::Render asked for this view: copy the target's pixels into its texture afterwards.
    bool readBack = false;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Before the first view of a frame; the screen has this size.
    virtual void BeginFrame(int screenWidth, int screenHeight) {}
    virtual void RenderView(const CameraView& view) = 0;
    // False for a backend nobody looks at (a dedicated server): the frame's cameras are counted but no draw
    // lists are culled, sorted or handed over. A camera rendered at once into a texture still gets its view.
    virtual bool wantsDrawLists() const { return true; }
    // After the GUI has been drawn: the picture on screen into a PNG file, scaled up superSize times.
    virtual bool CaptureScreen(const std::string& path, int superSize, std::string& error) = 0;
};

}  // namespace Engine
