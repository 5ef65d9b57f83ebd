// The headless GUI backend.
#include "engine/ui/GuiRecorder.h"

#include "engine/core/GameState.h"
#include "engine/ui/Gui.h"

#include <algorithm>

namespace Engine {

// Answers button and toggle calls from a queue of press texts, then keeps a copy of the call
// unless it is an end marker; the static helpers do the same work on one shared recorder.
void GuiRecorder::Submit(GuiCall& call) {
    if (call.kind == GuiCallKind::Button || call.kind == GuiCallKind::Toggle) {
        auto it = std::find(presses_.begin(), presses_.end(), call.text);
        if (it != presses_.end()) {
            // Only the first match is removed, so a text queued twice clicks two calls.
            presses_.erase(it);
            call.pressed = true;
        }
    }
    if (call.kind == GuiCallKind::WindowEnd || call.kind == GuiCallKind::ScrollViewEnd) return;
    // Copied after the click is answered, so the stored button shows pressed too.
    calls_.push_back(call);
}

void GuiRecorder::Clear() {
    calls_.clear();
    presses_.clear();
}

GuiRecorder& GuiRecorder::Default() {
    static GuiRecorder r;
    return r;
}

const std::vector<GuiCall>& GuiRecorder::LastFrame() {
    GUI::backend();  // makes sure the GUI follows the frame loop, which clears the recorder
    return Default().calls();
}

void GuiRecorder::PressNextButton(std::string text) {
    GUI::backend();
    Default().QueuePress(std::move(text));
}

void GuiRecorder::Reset() { Default().Clear(); }

namespace {
const GameStateRegistrar kGuiRecorderState{"Engine::GuiRecorder", {GameState::kEngineLayer, 0}, &GuiRecorder::Reset};
}

}  // namespace Engine
