// Screenshot requests, written through the render backend at the end of the frame.
#include "engine/render/ScreenCapture.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPipeline.h"

#include <vector>

namespace Engine {

namespace {
struct Request {
    std::string path;
    int superSize = 1;
};
// The list is a function-local static, so it is built on first use, whichever file's static
// initialisers run first.
std::vector<Request>& Pending() {
    static std::vector<Request> v;
    return v;
}
Event<const std::string&, bool>& Captured() {
    static Event<const std::string&, bool> e;
    return e;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    if (path.empty()) {
        Debug::LogError("ScreenCapture::CaptureScreenshot: no file name given");
        return;
    }
    // A scale out of range costs the size, not the picture: asking for 8 still queues a request,
    // at scale 1.
    if (superSize < 1 || superSize > 4) {
        Debug::LogWarning("ScreenCapture::CaptureScreenshot: scale " + std::to_string(superSize) +
                          " is not 1 to 4; writing the picture at screen size");
        superSize = 1;
    }
    RenderPipeline::EnsureInstalled();
    Pending().push_back({path, superSize});
}

Event<const std::string&, bool>& ScreenCapture::onCaptured() { return Captured(); }

int ScreenCapture::pendingCount() { return static_cast<int>(Pending().size()); }

void ScreenCapture::WritePending() {
    if (Pending().empty()) return;
    // The queue is emptied before the loop starts, so a listener of the captured event may ask for
    // another screenshot: that request lands in the fresh queue and waits for the next call,
    // instead of growing the vector being walked.
    auto requests = std::move(Pending());
    Pending().clear();
    for (const Request& r : requests) {
        std::string error;
        const bool ok = RenderPipeline::backend().CaptureScreen(r.path, r.superSize, error);
        if (ok) Debug::Log("Screenshot written to " + r.path);
        else Debug::LogError("Screenshot '" + r.path + "' was not written: " + error);
        // Listeners hear of failures too, with false; one failed picture does not stop the rest.
        Captured().Invoke(r.path, ok);
    }
}

// Drops the waiting requests only; listeners of the captured event stay subscribed.
void ScreenCapture::Reset() { Pending().clear(); }

namespace {
const GameStateRegistrar kScreenCaptureState{"Engine::ScreenCapture", {GameState::kEngineLayer, 0},
                                             &ScreenCapture::Reset};
}

}  // namespace Engine
