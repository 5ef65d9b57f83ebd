// The headless GUI backend: keeps the calls of the current frame's GUI pass (cleared when the next pass begins)
// for tests to read, and lets a test press a button by its text.
#pragma once

#include "engine/ui/GuiBackend.h"

#include <string>
#include <vector>

namespace Engine {

class GuiRecorder : public GuiBackend {
public:
    void BeginFrame() override { calls_.clear(); }
    void Submit(GuiCall& call) override;

    const std::vector<GuiCall>& calls() const { return calls_; }
    // The next button or toggle drawn with exactly this text reports a click, once; presses wait until a call
    // with their text comes.
    void QueuePress(std::string text) { presses_.push_back(std::move(text)); }
    void Clear();

    // The recorder the GUI uses unless a desktop backend is set.
    static GuiRecorder& Default();
    // Shorthands on the default recorder. LastFrame holds the calls since the latest GUI pass began, so after a
    // frame it is that frame's calls, each once. The end markers of windows and scroll views are not kept.
    static const std::vector<GuiCall>& LastFrame();
    static void PressNextButton(std::string text);
    static void Reset();

private:
    std::vector<GuiCall> calls_;
    std::vector<std::string> presses_;
};

}  // namespace Engine
