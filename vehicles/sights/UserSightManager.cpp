// Drawing of the gun reticle and placement of its marks.
#include "vehicles/sights/UserSightManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircle.h"
#include "engine/ui/UILineRenderer.h"
#include "vehicles/fire/ProjectileManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Halvorn::Core {

namespace {

using Engine::Vector2;
using Engine::Vector3;

// Metres per second squared, to go with velocities in m/s and ranges in metres. The range scale
// and the radial scale share it, so both follow the same trajectory.
constexpr float kGravity = 9.8f;
// Lead marks and mil lines are placed by a point this far along the turned line of sight.
constexpr float kMilPointDistance = 1000.0f;

bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The figure beside a mark, in its shortest form ("4", "2.5").
std::string Figure(float number) {
    // The shortest form of a float fits easily in 32 characters. No terminator is written, so the
    // string has to be cut at r.ptr.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, number);
    return std::string(buf, r.ptr);
}

Engine::Color ColorOf(bool isOverrideColor, const Engine::Color& color) {
    return isOverrideColor ? color : Engine::Color::Black();
}

// Accepts null, so a reference that no longer holds a widget can be passed straight in, and leaves
// the entity alone when it is already in the wanted state.
void Show(Engine::Component* c, bool on) {
    if (c && c->entity()->activeSelf() != on) c->entity()->SetActive(on);
}

}  // namespace

// Outside editing nothing is built here: the owner calls Initialize itself once userSightData and
// sightRect are set.
void UserSightManager::Start() {
    if (isEditing) Initialize();
}

void UserSightManager::Update() {
    Engine::Camera* cam = vehicleCamera.get();
    if (!cam) return;
    // An exact comparison is enough because fov is a copy of the camera's own value. If the camera
    // arrives after Initialize, its field of view normally differs from the stored one and the
    // marks are placed on that frame.
    const bool zoomChanged = cam->fieldOfView != fov;
    if (zoomChanged) fov = cam->fieldOfView;
    // Changing velocity or fireAngle does not move the marks by itself outside editing; whoever
    // sets them has to invoke this event as well.
    if (zoomChanged || isEditing) OnRequestRecaculate.Invoke();
}

// Each call creates a new set of elements and subscribes new recomputes on top of those already
// there. A missing camera does not stop the build: marks that depend on the view stay unplaced
// until a recompute finds one.
void UserSightManager::Initialize() {
    if (!userSightData || !sightRect) {
        Engine::Debug::LogWarning("UserSightManager on '" + entity()->name + "': no sight data or sight rectangle to draw in");
        return;
    }
    if (Engine::Camera* cam = vehicleCamera.get()) fov = cam->fieldOfView;
    const std::shared_ptr<UserSightData> data = userSightData;  // the recomputes keep the record they draw
    const Engine::Color black = Engine::Color::Black();

    // The centre lines are given as shares of the rectangle and do not depend on the view, so they
    // need no recompute.
    if (data->drawCentralLineHorz) CreateLine({{0.0f, 0.5f}, {1.0f, 0.5f}}, data->centralLineHorzThickness, black, true, true);
    if (data->drawCentralLineVert) CreateLine({{0.5f, 1.0f}, {0.5f, 0.0f}}, data->centralLineVertThickness, black, true, true);

    for (const UserSightData::Ballistic& ballistic : data->ballistics) {
        // The pointer stays valid because the recompute also holds data. The label and ring caches
        // are keyed by mark addresses too, so ballistics and their marks must not be added,
        // removed or reordered while the reticle is in use.
        const UserSightData::Ballistic* b = &ballistic;
        if (data->circleMode) {
            // Not relative: the radial scale computes its points in the rectangle's own units. The
            // vertical scale in the other branch writes shares from 0 to 1 and so passes true.
            Engine::Ref<Engine::UILineRenderer> line = CreateLine({}, 1.0f, black, false, true);
            AddRecompute([this, data, b, line] {
                if (Engine::UILineRenderer* l = line.get()) DrawCircleBallistic(*data, *b, *l);
            });
        } else {
            Engine::Ref<Engine::UILineRenderer> line = CreateLine({}, 1.0f, black, true, true);
            AddRecompute([this, data, b, line] {
                if (Engine::UILineRenderer* l = line.get()) DrawCommonBallistic(*b, *l);
            });
        }
    }
    for (const UserSightData::Ballistic& ballistic : data->ballistics) {
        const UserSightData::Ballistic* b = &ballistic;
        // Lead marks are made for both kinds of scale, whatever circleMode says. Points go in
        // pairs, one separate segment per notch.
        Engine::Ref<Engine::UILineRenderer> line = CreateLine({}, 2.0f, black, true, true);
        AddRecompute([this, data, b, line] {
            if (Engine::UILineRenderer* l = line.get()) DrawHorizontalRange(*b, *l);
        });
    }

    for (const UserSightData::Line& entry : data->lines)
        CreateLine(entry.points, entry.thickness, ColorOf(entry.isOverrideColor, entry.color), entry.isRelativeSize, false);

    // Radii and positions of circles and texts are shares of the screen width. A radius of 0.1 on
    // a screen 1920 wide gives a diameter of 384.
    const float screenW = static_cast<float>(Engine::Screen::width());
    for (const UserSightData::Circle& entry : data->circles) {
        Engine::UICircle* circle =
            CreateCircle(entry.radius * screenW * 2.0f, entry.isFill, ColorOf(entry.isOverrideColor, entry.color),
                         entry.thickness);
        // Both axes are scaled by the width, so equal steps in x and y stay equal on screen. A pos
        // of (0.1, 0.1) at 1920 wide lies 192 right of the centre and 192 above it.
        circle->rectTransform()->anchoredPosition = entry.pos * screenW;
    }

    for (const UserSightData::UIText& entry : data->uiTexts) {
        Engine::Text* text = CreateText(entry.text, entry.textAlignment);
        Engine::RectTransform* rt = text->rectTransform();
        // Unlike the position, the size is taken as it stands and not scaled by the screen.
        rt->sizeDelta = entry.size;
        rt->anchoredPosition = entry.pos * screenW;
    }

    for (const UserSightData::LineThousandth& entry : data->lineThousandths) {
        const UserSightData::LineThousandth* e = &entry;
        Engine::Ref<Engine::UILineRenderer> line =
            CreateLine({}, entry.thickness, ColorOf(entry.isOverrideColor, entry.color), true, false);
        AddRecompute([this, data, e, line] {
            if (Engine::UILineRenderer* l = line.get()) DrawLineThousandth(*e, *l);
        });
    }
}

void UserSightManager::AddRecompute(std::function<void()> recompute) {
    OnRequestRecaculate.Add(recompute);
    // Run once straight away, so that the element is placed without waiting for the next zoom
    // change or request.
    recompute();
}

// ---------------------------------------------------------------------------------------------------------------
// Elements

Engine::UILineRenderer* UserSightManager::CreateLine(const std::vector<Vector2>& points, float thickness,
                                                     const Engine::Color& color, bool relativeSize, bool lineList) {
    Engine::Entity* e = Engine::Entity::Create("Line", &sightRect->transform());
    Engine::RectTransform* rt = Engine::RectTransform::Of(e);
    // Anchors at opposite corners with no extra size stretch the line's rectangle over all of
    // sightRect, so relative points from 0 to 1 span the whole sight.
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    auto* line = e->AddComponent<Engine::UILineRenderer>();
    line->raycastTarget = false;
    line->points = points;
    line->lineThickness = thickness;
    line->color = color;
    line->relativeSize = relativeSize;
    line->lineList = lineList;
    return line;
}

Engine::Text* UserSightManager::CreateText(const std::string& content, Engine::TextAnchor alignment) {
    Engine::Entity* e = Engine::Entity::Create("Text", &sightRect->transform());
    Engine::RectTransform* rt = Engine::RectTransform::Of(e);
    // Anchored at the centre, so anchoredPosition is an offset from the middle of the sight. The
    // radial scale relies on this for its labels, and on the same setting in CreateCircle for its
    // rings.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    auto* text = e->AddComponent<Engine::Text>();
    text->font = "Arial.ttf";
    text->fontSize = 12;
    text->color = Engine::Color::Black();
    text->alignment = alignment;
    text->text = content;
    return text;
}

Engine::UICircle* UserSightManager::CreateCircle(float diameter, bool fill, const Engine::Color& color,
                                                 float thickness) {
    Engine::Entity* e = Engine::Entity::Create("Circle", &sightRect->transform());
    Engine::RectTransform* rt = Engine::RectTransform::Of(e);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    auto* circle = e->AddComponent<Engine::UICircle>();
    circle->SetDiameter(diameter);
    circle->fill = fill;
    circle->color = color;
    circle->thickness = thickness;
    return circle;
}

Engine::Text* UserSightManager::MarkText(const CrosshairDistance& mark) {
    // Indexing adds an empty reference for a mark seen for the first time, which the next line
    // fills. The figure is written only then; later recomputes just move and align the label.
    Engine::Ref<Engine::Text>& cached = crossHairDistanceTextCached[&mark];
    if (!cached) cached = CreateText(Figure(mark.number), Engine::TextAnchor::MiddleCenter);
    Engine::Text* text = cached.get();
    // HideMark may have switched the label off in an earlier recompute, so it is switched on again
    // each time the mark is placed.
    Show(text, true);
    return text;
}

Engine::UICircle* UserSightManager::MarkCircle(const CrosshairDistance& mark) {
    Engine::Ref<Engine::UICircle>& cached = crossHairDistanceUICircleCached[&mark];
    if (!cached) {
        cached = CreateCircle(10.0f, false, Engine::Color::Black(), 2.0f);
        cached->arcSteps = 25;
    }
    Engine::UICircle* circle = cached.get();
    Show(circle, true);
    return circle;
}

// A mark that cannot be placed this time (behind the camera, not a number) shows neither label nor ring.
void UserSightManager::HideMark(const CrosshairDistance& mark) {
    // Looked up with find rather than by index, so that hiding a mark that never had a label adds
    // no empty entry.
    if (auto it = crossHairDistanceTextCached.find(&mark); it != crossHairDistanceTextCached.end())
        Show(it->second.get(), false);
    if (auto it = crossHairDistanceUICircleCached.find(&mark); it != crossHairDistanceUICircleCached.end())
        Show(it->second.get(), false);
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

float UserSightManager::MilsToDegrees(float mils) const {
    // The scale is the share of a full turn in one mil: a scale of 1/6000 would make 10 mils 0.6
    // degrees. Without a loaded record, a default-built one supplies it.
    const float scale = userSightData ? userSightData->ThousandthScale() : UserSightData().ThousandthScale();
    return mils * scale * 360.0f;
}

// Read anew on each recompute, so a change of ammunition takes effect at the next one for
// ballistics that follow the loaded shell.
float UserSightManager::BallisticVelocity(const UserSightData::Ballistic& ballistic) const {
    return ballistic.dynamicVelocity ? velocity : ballistic.defaultVelocity;
}

float UserSightManager::FallDistance(float range, float shellVelocity, float angleOffset) const {
    const Engine::Camera* cam = vehicleCamera.get();
    if (!cam) return 0.0f;
    ProjectileManager projectile;
    projectile.Velocity = shellVelocity;
    projectile.Gravity = kGravity;
    const Vector2 p = projectile.XY(projectile.x2t(range));
    const Engine::Transform& t = cam->transform();
    const Vector3 euler = t.eulerAngles();
    // The shell's point is first laid out with the range along z and the drop along negative y,
    // then turned by the camera's pitch and yaw. Adding angleOffset to the pitch tilts the shot
    // without tilting the view it is measured against.
    const Vector3 path = ProjectileManager::ProcessedXY(Vector3(0.0f, -p.y, p.x), euler.x + angleOffset, euler.y);
    // Removing the part along the view leaves only the sideways offset, and the camera's up
    // decides its sign. For a camera looking along +z, a path of (0, -3, 500) leaves (0, -3, 0),
    // so the result is -3.
    const Vector3 across = Engine::Math::ProjectOnPlane(path, t.forward());
    const float length = Engine::Math::Magnitude(across);
    return glm::dot(across, t.up()) < 0.0f ? -length : length;
}

std::optional<Vector3> UserSightManager::ScreenPoint(const Vector3& world) const {
    const Engine::Camera* cam = vehicleCamera.get();
    if (!cam) return std::nullopt;
    const Vector3 s = cam->WorldToScreenPoint(world);
    // Written as a negated test so that a depth that is not a number is refused as well. Points
    // behind the camera must be dropped, or they would project to a misleading place on screen.
    if (!(s.z > 0.0f) || !std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
    return s;
}

std::optional<Vector3> UserSightManager::MilScreenPoint(float mils) const {
    const Engine::Camera* cam = vehicleCamera.get();
    if (!cam) return std::nullopt;
    const Engine::Transform& t = cam->transform();
    // The turn is about the world's vertical, not the camera's up, so on a pitched camera the mark
    // still stands for a change of bearing.
    const Vector3 dir = Engine::Math::Rotate(Engine::Math::AngleAxis(MilsToDegrees(mils), Engine::Math::Up), t.forward());
    return ScreenPoint(t.position() + dir * kMilPointDistance);
}

// ---------------------------------------------------------------------------------------------------------------
// Marks

// The vertical range scale: a notch at the screen height where the shell crosses each range.
void UserSightManager::DrawCommonBallistic(const UserSightData::Ballistic& ballistic, Engine::UILineRenderer& line) {
    std::vector<Vector2> points;
    const Engine::Camera* cam = vehicleCamera.get();
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    ProjectileManager projectile;
    projectile.Velocity = BallisticVelocity(ballistic);
    projectile.Gravity = kGravity;
    for (const CrosshairDistance& mark : ballistic.crosshairDistances) {
        std::optional<Vector3> s;
        if (cam) {
            const Engine::Transform& t = cam->transform();
            const Vector3 euler = t.eulerAngles();
            const Vector2 p = projectile.XY(projectile.x2t(static_cast<float>(mark.range)));
            const Vector3 path =
                ProjectileManager::ProcessedXY(Vector3(0.0f, -p.y, p.x), euler.x + fireAngle, euler.y);
            // The path starts at the camera and not at the muzzle, so the scale shows the fall
            // relative to the line of sight.
            s = ScreenPoint(t.position() + path);
        }
        if (!s) {
            HideMark(mark);
            continue;
        }
        // A share of the screen height is used as a share of the line's rectangle, so sightRect
        // has to cover the whole screen for the notches to match the view.
        const float y = s->y / screenH;
        // The sign of notchSize picks the side that grows from the basic 0.01 width. With no
        // offset, 0.02 draws from 0.495 to 0.525 and -0.02 from 0.475 to 0.505.
        points.emplace_back(ballistic.horzOffSet + 0.495f + std::min(mark.notchSize, 0.0f), y);
        points.emplace_back(ballistic.horzOffSet + 0.505f + std::max(mark.notchSize, 0.0f), y);
        // A number of 0 means a notch without a label.
        if (mark.number != 0.0f) {
            Engine::Text* text = MarkText(mark);
            text->alignment = Engine::TextAnchor::MiddleLeft;
            Engine::RectTransform* rt = text->rectTransform();
            rt->sizeDelta = {50.0f, 20.0f};
            // Placed in screen pixels, unlike the notch. Offsets adding up to 0.02 on a screen
            // 1920 wide put the label at 0.52 * 1920 = 998.4.
            rt->SetPosition(Vector3((ballistic.horzOffSet + ballistic.textHorzOffSet + 0.5f) * screenW, s->y,
                                    rt->position().z));
        }
    }
    line.points = std::move(points);
}

// The radial range scale: marks around a circle, turned from initialRadialAngle by the share of the last mark's
// fall that each range has, and turned back by the gun elevation.
void UserSightManager::DrawCircleBallistic(const UserSightData& data, const UserSightData::Ballistic& ballistic,
                                           Engine::UILineRenderer& line) {
    std::vector<Vector2> points;
    // Nothing to scale by without a last mark.
    if (ballistic.crosshairDistances.empty() || !vehicleCamera) {
        line.points.clear();
        return;
    }
    const float v = BallisticVelocity(ballistic);
    // The last mark's fall is the unit of the scale: it lies the full radialAngle from the start,
    // and the others lie in proportion to their own fall.
    const float last = FallDistance(static_cast<float>(ballistic.crosshairDistances.back().range), v);
    // fireAngle is in degrees.
    const float d = fireAngle == 0.0f ? 0.01f : v * v * 2.0f * std::sin(fireAngle * Engine::Math::Deg2Rad) / kGravity;
    // The fall is negative below the line of sight while the difference is taken as positive, so
    // this turn normally comes out negative and subtracting it moves the marks back. A difference
    // of 4 against a last fall of -8, with radialAngle 40, gives -20. With fireAngle 0 both falls
    // are equal and the turn is 0.
    const float elevationTurn = std::fabs(FallDistance(d, v) - FallDistance(d, v, fireAngle)) / last * data.radialAngle;
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    // The smaller side decides, so the circle fits on a wide or a tall screen: 1920 by 1080 gives
    // 432.
    const float radius = std::min(0.4f * screenW, 0.4f * screenH);
    const Engine::Rect r = line.rectTransform()->rect();
    const Vector2 centre(r.width * 0.5f, r.height * 0.5f);  // the line's points start at its lower left corner

    for (const CrosshairDistance& mark : ballistic.crosshairDistances) {
        // With a start of 90 (straight up), no elevation turn, radialAngle 40 and falls of -2 and
        // -8, the marks come out at 80 and 50 degrees, clockwise from the top.
        const float angle = data.initialRadialAngle - elevationTurn -
                            FallDistance(static_cast<float>(mark.range), v) / last * data.radialAngle;
        const Vector3 turned = Engine::Math::Rotate(Engine::Math::AngleAxis(angle, Engine::Math::Forward), Engine::Math::Right);
        const Vector2 dir = Vector2(turned.x, turned.y) * radius;
        // A last fall of 0 makes the division non-finite, and a screen without size makes the
        // radius 0; either way the mark has no usable direction.
        if (!std::isfinite(angle) || !Finite(dir) || glm::dot(dir, dir) == 0.0f) {
            HideMark(mark);
            continue;
        }
        if (data.drawCircleLines) {
            // Notches run inward, in shares of the radius. With circleEdge 1, circleNotchOffSet
            // 0.02 and notchSize 0.05 they go from 0.98 to 0.93.
            points.push_back(centre + dir * (data.circleEdge - data.circleNotchOffSet));
            points.push_back(centre + dir * (data.circleEdge - data.circleNotchOffSet - mark.notchSize));
        }
        // No centre is added here, since rings and labels are already anchored at the middle,
        // while line points count from the corner.
        if (ballistic.drawCircle) MarkCircle(mark)->rectTransform()->anchoredPosition = dir * data.circleEdge;
        if (mark.number != 0.0f) {
            Engine::Text* text = MarkText(mark);
            text->alignment = Engine::TextAnchor::MiddleCenter;
            Engine::RectTransform* rt = text->rectTransform();
            rt->sizeDelta = {70.0f, 50.0f};
            rt->anchoredPosition = dir * (data.circleEdge - data.circleTextOffSet);
        }
    }
    line.points = std::move(points);
}

// Lead marks: short vertical notches at the screen x of each mil angle to the side.
void UserSightManager::DrawHorizontalRange(const UserSightData::Ballistic& ballistic, Engine::UILineRenderer& line) {
    std::vector<Vector2> points;
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    for (const CrosshairDistance& mark : ballistic.crosshairHorRanges) {
        // For lead marks range holds an angle in mils, not metres.
        const std::optional<Vector3> s = MilScreenPoint(static_cast<float>(mark.range));
        if (!s) {
            HideMark(mark);
            continue;
        }
        const float x = s->x / screenW;
        // Here notchSize is half the height: 0.01 with no offset draws from 0.49 to 0.51.
        points.emplace_back(x, ballistic.crosshairHorRangeVertOffSet + 0.5f - mark.notchSize);
        points.emplace_back(x, ballistic.crosshairHorRangeVertOffSet + 0.5f + mark.notchSize);
        if (mark.number != 0.0f) {
            Engine::Text* text = MarkText(mark);
            text->alignment = Engine::TextAnchor::MiddleCenter;
            Engine::RectTransform* rt = text->rectTransform();
            // The label sits below the notch line: without offsets, 0.485 of a 1080 high screen is
            // 523.8, about 16 pixels under the middle.
            const float y = (ballistic.crosshairHorRangeVertOffSet + 0.485f - ballistic.textHorRangeVertOffSet) * screenH;
            rt->SetPosition(Vector3(s->x, y, rt->position().z));
        }
    }
    line.points = std::move(points);
}

// A free line measured from the centre, moved sideways by its mil angle.
void UserSightManager::DrawLineThousandth(const UserSightData::LineThousandth& entry, Engine::UILineRenderer& line) {
    const std::optional<Vector3> s = MilScreenPoint(entry.range);
    if (!s) {
        // An empty line shows nothing, and the next recompute that finds a screen point fills it
        // again.
        line.points.clear();
        return;
    }
    const float shift = s->x / static_cast<float>(Engine::Screen::width());
    std::vector<Vector2> points;
    points.reserve(entry.points.size());
    // Only y needs the half added. Straight ahead, 0 mils already projects to the middle, so shift
    // is 0.5 and a point (0.01, -0.1) becomes (0.51, 0.4).
    for (const Vector2& p : entry.points) points.emplace_back(p.x + shift, p.y + 0.5f);
    line.points = std::move(points);
}

}  // namespace Halvorn::Core
