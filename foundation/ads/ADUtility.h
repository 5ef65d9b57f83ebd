// The video-advert service's front: start it, play a video when one is ready, tell whether one is.
#pragma once

#include <string>

namespace Halvorn::Core {

class ADUtility {
public:
    // While set, no video advert plays. Nothing in the game sets it.
    static bool isBlockAD;
    // Set by the first Initialize; the service itself answers a frame later (AdvertService::IsInitialized).
    static bool initialized;
    // Identifies the game to the advert service: a setting, replaced by "gameId" in the data folder's
    // "Adverts.json".
    static std::string gameId;

    // Starts the service with the game id and test mode off. Reads "Adverts.json" from the data folder when it
    // is there: {"gameId":"...","readyPlacements":["video"]}, the latter making placements ready (adverts shown
    // there end as watched). Called by the start screen's start button; later calls change nothing.
    static void Initialize();
    // Shows the default placement when the service has started, has one ready and adverts are not blocked;
    // otherwise does nothing.
    static void PlayVideoAD();
    // Whether the default placement has an advert ready.
    static bool IsADReady();
    // No banners are shown; the garage screens call these.
    static void ShowBannerAD() {}
    static void CloseBannerAD() {}

    // Back to the state at program start (tests).
    static void ResetStatics();
};

}  // namespace Halvorn::Core
