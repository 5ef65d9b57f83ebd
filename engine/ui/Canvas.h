// The root of a widget tree: how it is drawn (over the screen or in the world), its drawing order, and the
// scaler that fits a layout made for one resolution to the screen it runs on.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {

class CanvasScaler : public Component {
public:
    // The values are stored in content files.
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the screen's width, 1 its height, in between a blend on a logarithmic scale.
    float matchWidthOrHeight = 0.0f;

    HALVORN_REFLECT(CanvasScaler, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight)

    // Canvas units to pixels for a screen of this size; 1, with a warning, for settings that give no scale.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;

private:
    mutable bool warned_ = false;
};

class Canvas : public Component {
public:
    // The values are stored in content files. Until the game has cameras, ScreenSpaceCamera is laid out and hit
    // like ScreenSpaceOverlay.
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Root canvases with a higher order are drawn over (and hit before) lower ones. Nested canvases draw with
    // their root.
    int sortingOrder = 0;

    HALVORN_REFLECT(Canvas, renderMode, sortingOrder)

    // No canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units to screen pixels: the root canvas's scaler for the current screen, 1 without one.
    float scaleFactor() const;

    // The topmost canvas at or above the entity, or null when none is.
    static Canvas* FindRootCanvas(const Entity* e);
    // Root canvases that are enabled in active entities, in the order they were enabled.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
