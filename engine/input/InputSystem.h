// The input step of each frame: devices hand over what was fed since the previous frame, the key-and-axis
// mapper moves its axes, enabled actions update and raise their events, and rebinding operations look for the
// player's press. It runs at the start of every frame (Runtime::onBeginFrame), before any component updates.
//
// Feeding: the desktop window pumps its events into the devices (Keyboard, Mouse, Gamepad, Joystick,
// Touchscreen) before it calls Runtime::Frame, so they count for that frame. Tests feed the devices the same way.
#pragma once

namespace Engine {

class InputActionAsset;
class InputRebindingOperation;

class InputSystem {
public:
    // Hooks the input step on the frame loop; done by the devices and assets themselves, harmless to repeat.
    static void Install();
    // One input step; the frame loop calls it, and tools without a frame loop may.
    static void Update();
    // Devices, cursor and key-and-axis mapper back to rest (tests).
    static void Reset();

private:
    friend class InputActionAsset;
    friend class InputRebindingOperation;
    static void Register(InputActionAsset* a);
    static void Unregister(InputActionAsset* a);
    static void Register(InputRebindingOperation* op);
    static void Unregister(InputRebindingOperation* op);
};

}  // namespace Engine
