// Keeps the desktop cursor locked and hidden while the player aims, and tells the aiming, firing and ammunition
// keys whether they may act. Escape flips the lock; holding Left Alt shows the cursor for as long as it is held.
// On phones (and in the editor on macOS and Windows, which stand in for them) it does nothing unless the control
// setting Monitor is on.
#pragma once

#include "engine/scene/Component.h"

namespace Halvorn::Core {

class MouseLockModule : public Engine::Component {
public:
    static MouseLockModule* instance;
    // The player wants the cursor locked.
    static bool isHideMode;
    // Left Alt is held.
    static bool isForceShow;
    // This module does nothing (a phone without monitor mode).
    bool isMobile = false;

    // The scene's module, made (an entity "MouseLockModule") when there is none.
    static MouseLockModule* Instance();
    // Locked and not forced visible: desktop aiming and firing may act.
    static bool isLock() { return isHideMode && !isForceShow; }

    void OnHide();
    void OnVisible();
    void ToggleVisiblity();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    // Locks and hides the cursor, or frees and shows it, as isLock says.
    static void ApplyCursor();
};

}  // namespace Halvorn::Core
