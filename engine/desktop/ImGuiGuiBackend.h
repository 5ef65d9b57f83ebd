// Dear ImGui on the desktop window: owns the ImGui context and font, draws the retained widgets (under) and the
// immediate GUI calls (over) each frame, answers button clicks, window drags and scrolling from the mouse, and
// measures widget text with the real font.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/GuiBackend.h"

#include <memory>
#include <string>

namespace Engine {

class GlRenderer;

class ImGuiGuiBackend : public GuiBackend {
public:
    explicit ImGuiGuiBackend(GlRenderer& renderer);
    ~ImGuiGuiBackend() override;

    // Needs the window's GL context current; false with the reason when ImGui cannot draw on it.
    bool Init(std::string& error);

    // Mouse state from the window, in screen pixels with the origin at the top left.
    void SetMouse(const Vector2& topLeftPosition, bool left, bool right, bool middle);
    void AddWheel(float notches);
    void SetFrameTime(float seconds);

    void BeginFrame() override;
    void EndFrame() override;
    void Submit(GuiCall& call) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
