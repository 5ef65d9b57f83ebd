// Camera projection, the conversions between world, viewport and screen points, and the list of cameras.
#include "engine/render/Camera.h"

#include "engine/render/PngWriter.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Keeps a list of cameras that OnEnable fills and that OnDisable and the destructor clear, and
// answers the camera queries by filtering it. Projection and the viewport conversions share
// SaneProjection and the aspect from pixelRect, so points, matrices and rays agree on the same
// cleaned values. Screen conversions only remap pixels through pixelRect and rely on the viewport
// versions. Drawing goes to RenderPipeline, and RenderToPng swaps the target texture around that
// call.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> v;
    return v;
}

// Keeps the projection finite when content gives nonsense planes or angles.
void SaneProjection(const Camera& c, float& fov, float& nearPlane, float& farPlane, float& size) {
    fov = std::isfinite(c.fieldOfView) ? Math::Clamp(c.fieldOfView, 0.01f, 179.0f) : 60.0f;
    nearPlane = std::isfinite(c.nearClipPlane) && c.nearClipPlane > 0.0f ? c.nearClipPlane : 0.01f;
    // The matrices divide by far minus near, so far must lie beyond near: near 0.3 with far 0.1
    // gives far 1.3.
    farPlane = std::isfinite(c.farClipPlane) && c.farClipPlane > nearPlane ? c.farClipPlane : nearPlane + 1.0f;
    size = std::isfinite(c.orthographicSize) && c.orthographicSize != 0.0f ? c.orthographicSize : 1.0f;
}
}  // namespace

Camera* Camera::main() {
    // Looks entities up by tag on each call and does not use the enabled list, so keep the result
    // when it is needed often.
    for (Entity* e : Entity::FindAllWithTag("MainCamera"))
        for (Camera* c : e->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

bool Camera::AnyWithin(const Vector3& p, float range) {
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled() && glm::length(c->transform().position() - p) <= range) return true;
    return false;
}

bool Camera::AnyEnabled() {
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) return true;
    return false;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Sorts a copy, so the shared list stays in enable order. Depths 1, 0, 0 for A, B, C give B,
    // C, A.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    RenderPipeline::EnsureInstalled();
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// Erasing an absent pointer does nothing, so this is harmless after OnDisable and otherwise
// prevents a dangling entry.
Camera::~Camera() { std::erase(Enabled(), this); }

Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width) : static_cast<float>(Screen::width());
    const float h = targetTexture ? static_cast<float>(targetTexture->height) : static_cast<float>(Screen::height());
    auto fraction = [](float v) { return std::isfinite(v) ? Math::Clamp01(v) : 0.0f; };
    const float x0 = fraction(rect.x), y0 = fraction(rect.y);
    // Clamps the edges, not the size: x 0.75 with width 0.5 ends at 1, which on an 800 pixel
    // target gives 200 pixels starting at 600.
    const float x1 = fraction(rect.x + rect.width), y1 = fraction(rect.y + rect.height);
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Uses a scale of 1 instead of the entity's own, so a scaled entity does not distort view
    // distances.
    return glm::inverse(Math::TRS(t.position(), t.rotation(), Vector3(1.0f)));
}

Matrix4x4 Camera::projectionMatrix() const {
    float fov, n, f, size;
    SaneProjection(*this, fov, n, f, size);
    const float a = aspect();
    // The size is half the height: size 5 at aspect 2 shows 20 by 10 metres.
    if (orthographic) return glm::orthoLH_NO(-size * a, size * a, -size, size, n, f);
    return glm::perspectiveLH_NO(fov * Math::Deg2Rad, a, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 cam = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * cam;
    float w = clip.w;
    // In perspective, w is the depth, which is zero in the camera's own plane. A tiny value of the
    // same sign keeps the division finite.
    if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    // z is taken from camera space, not clip space, so it stays in metres and can be passed back
    // to ViewportToWorldPoint.
    return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cam.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ViewportToCameraSpace(const Vector3& v) const {
    float fov, n, f, size;
    SaneProjection(*this, fov, n, f, size);
    const float a = aspect();
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (orthographic) return Vector3(nx * size * a, ny * size, v.z);
    // This is half the view's height one metre ahead. At 60 degrees it is about 0.577, so the top
    // edge at depth 10 lies about 5.77 metres up.
    const float h = std::tan(fov * 0.5f * Math::Deg2Rad);
    return Vector3(nx * h * a * v.z, ny * h * v.z, v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& t = transform();
    return t.position() + Math::Rotate(t.rotation(), ViewportToCameraSpace(viewport));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    const float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
    return ViewportToWorldPoint(Vector3((screen.x - r.x) / w, (screen.y - r.y) / h, screen.z));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    float fov, n, f, size;
    SaneProjection(*this, fov, n, f, size);
    // The caller's z is ignored; the ray starts at near plane depth.
    const Vector3 origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, n));
    if (orthographic) return Ray(origin, transform().forward());
    // Perspective sight lines meet at the camera, so the direction runs from its position through
    // the near plane point. Orthographic rays are parallel.
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Rect r = pixelRect();
    const float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
    return ViewportPointToRay(Vector3((screen.x - r.x) / w, (screen.y - r.y) / h, 0.0f));
}

void Camera::Render() { RenderPipeline::RenderCameraNow(*this); }

std::string Camera::RenderToPng(int width, int height, std::string& error) {
    std::shared_ptr<RenderTexture> picture = RenderTexture::Create(width, height, 24);
    if (!picture) {
        error = "a " + std::to_string(width) + " x " + std::to_string(height) + " picture cannot be drawn";
        return {};
    }
    picture->name = entity()->name + " (Picture)";
    std::shared_ptr<RenderTexture> own = std::move(targetTexture);
    // pixelRect reads targetTexture, so the aspect follows the picture's size during this draw.
    targetTexture = picture;
    RenderPipeline::RenderCameraNow(*this);
    // Put back before the size check, so a failed read also leaves the camera with its own target.
    targetTexture = std::move(own);
    // Encode receives a bare pointer, so the byte count is checked first: 640 x 480 needs
    // 1,228,800 bytes.
    if (picture->pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "the camera's picture could not be read back";
        return {};
    }
    std::string png = PngWriter::Encode(width, height, picture->pixels.data());
    if (png.empty()) error = "the picture could not be encoded as PNG";
    return png;
}

}  // namespace Engine
