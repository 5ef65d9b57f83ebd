// A view into the scene: projection, which layers it sees and how far, how the picture is cleared, where it goes
// (the screen or a render texture), and the conversions between world, viewport and screen points.
// Cameras look along their transform's +Z with +Y up; screen points are pixels with the origin at the bottom left.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Rect.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// The values are stored in content files.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in metres
    int cullingMask = -1;           // layer bits this camera draws
    // Per layer: the largest distance at which that layer is drawn; 0 uses the far clip plane.
    std::array<float, 32> layerCullDistances{};
    // Measure layer cull distances from the camera's position (true) or along its view direction (false).
    bool layerCullSpherical = false;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    // Cameras draw in increasing depth; a higher depth draws over a lower one.
    float depth = 0.0f;
    // The part of the screen (or target) drawn into, as fractions.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture;
    // Draws in high dynamic range, tone mapped for the screen; off by default, the graphics settings turn it on.
    bool allowHDR = false;
    PostProcessProfile postProcessing;

    HALVORN_REFLECT(Camera, fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, cullingMask,
                    layerCullDistances, layerCullSpherical, clearFlags, backgroundColor, depth, rect, targetTexture,
                    allowHDR, postProcessing)

    // The first enabled camera on an active entity tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active entities, in the order they draw (by depth; equal depths in enable order).
    static std::vector<Camera*> allCameras();
    // True when an enabled camera on an active entity stands within `range` of p: work done only for the
    // eyes (wheel spin, mark meshes) can be left out where this is false. Cheap: no search, no sort.
    static bool AnyWithin(const Vector3& p, float range);
    static bool AnyEnabled();

    // Pixel size of what the camera draws into: its target texture or the screen, times its rect.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to camera space, with +Z forward (the game's handedness).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space, depth mapped to -1..1 from the near to the far plane.
    Matrix4x4 projectionMatrix() const;

    // Pixels from the bottom left of the screen, and z the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The same with x and y as fractions of the camera's rect.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // A screen point (x, y in pixels, z metres in front of the camera) back to the world.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // The ray from the camera through a screen point, starting on the near plane.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws this camera now (into its target texture, whose pixels are then read back), outside the frame loop's
    // own drawing. Used for snapshots such as minimap bakes.
    void Render();
    // Draws this camera once into a new width x height target (24-bit depth, 8-bit RGBA) and gives the picture
    // as PNG bytes; the camera's own target is put back afterwards. Empty, with the reason in error, for a bad
    // size. Headless the picture is the camera's clear colour.
    std::string RenderToPng(int width, int height, std::string& error);

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    Vector3 ViewportToCameraSpace(const Vector3& viewport) const;
};

}  // namespace Engine
