// The video-advert service, as a local service of our own: no advert network exists on the desktop, so it logs
// what it is asked and has no advert ready unless a setting or a test makes a placement ready.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class AdvertService {
public:
    // How a shown advert ended. A reward is earned only by Finished (watched to the end).
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

    // The placement plain video adverts use.
    static constexpr const char* DefaultPlacement = "video";

    // Starts the service for the game id; it is ready from the next frame on (as a real service answers later).
    // A second call changes nothing.
    static void Initialize(const std::string& gameId, bool testMode);
    // True once the start has finished.
    static bool IsInitialized();

    // Whether the placement has an advert ready; always false before the start has finished.
    static bool IsReady(const std::string& placement);
    // Shows the placement's advert. The callback (optional) runs in a later frame with how it ended; a
    // placement that is not ready ends at once as Failed, also in a later frame.
    static void Show(const std::string& placement, std::function<void(ShowResult)> onFinish = nullptr);

    // Makes a placement ready (or not) and says how its adverts end when shown. Settings and tests use this;
    // by default nothing is ready.
    static void SetPlacement(const std::string& placement, bool ready, ShowResult outcome = ShowResult::Finished);

    // Placements shown so far, oldest first (for tests).
    static std::vector<std::string> Shown();
    // Back to the state at program start (tests).
    static void Reset();
};

}  // namespace Engine
