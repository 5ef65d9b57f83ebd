// Interactive rebinding: waits for the player to press a control and points one binding of an action at it.
//
// Only a fresh press counts: a control already pushed when the operation starts must come back to rest first,
// so the key that finished the previous part of a composite does not also bind the next part. Escape gives up.
// Buttons always count (keys, mouse and pad buttons, triggers, stick and d-pad directions); when the binding does
// not expect buttons, single axes (a stick's x, the wheel) count as well. Mouse movement never does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class InputAction;

class InputRebindingOperation {
public:
    using Callback = std::function<void(InputRebindingOperation&)>;

    InputRebindingOperation(const InputRebindingOperation&) = delete;
    InputRebindingOperation& operator=(const InputRebindingOperation&) = delete;
    // Destroying a running operation stops it without calling either callback.
    ~InputRebindingOperation();

    // Each callback may destroy the operation.
    InputRebindingOperation& OnComplete(Callback cb);
    InputRebindingOperation& OnCancel(Callback cb);

    // Starts watching the devices; the match is looked for at each frame's input step.
    void Start();
    // Stops a running operation and calls its cancel callback; nothing otherwise.
    void Cancel();

    bool started() const { return started_; }
    bool completed() const { return completed_; }
    bool canceled() const { return canceled_; }
    // Null once the action's asset is gone.
    InputAction* action() const;
    int bindingIndex() const { return bindingIndex_; }
    // "Button" for a part of a composite (parts are read as buttons) or for an action that expects buttons, else
    // empty.
    const std::string& expectedControlType() const { return expectedControlType_; }
    // The path the binding got, once completed.
    const std::string& selectedControlPath() const { return selected_; }

private:
    friend class InputAction;
    friend class InputSystem;
    InputRebindingOperation(InputAction& action, int bindingIndex);
    void Update();
    void Finish(bool complete);
    bool IsCandidate(std::size_t controlIndex) const;

    InputAction* action_;
    std::shared_ptr<bool> alive_;
    int bindingIndex_;
    std::string expectedControlType_;
    std::string selected_;
    bool started_ = false;
    bool completed_ = false;
    bool canceled_ = false;
    Callback onComplete_;
    Callback onCancel_;
    // Per control of the table: seen below the press point since the start.
    std::vector<bool> armed_;
};

}  // namespace Engine
