// A single-line text entry: the typed text with a character limit and a content type that filters what may be
// typed, a placeholder shown while it is empty, and events on each change and when editing ends.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Engine {

class InputField : public Selectable {
public:
    // The values are stored in content files. Autocorrected, Name and EmailAddress accept any text.
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
    };

    // Shows the text (masked for passwords and pins).
    Ref<Text> textComponent;
    // Shown while the text is empty; usually a Text holding the hint.
    Ref<Graphic> placeholder;
    // In characters; 0 means no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    HALVORN_REFLECT_DERIVED(InputField, Selectable, textComponent, placeholder, characterLimit, contentType, readOnly,
                            HALVORN_FIELD_AS("text", text_))

    const std::string& text() const { return text_; }
    // Filters the text by the content type and cuts it to the limit; listeners hear of a change only.
    void SetText(std::string_view s);
    void SetTextWithoutNotify(std::string_view s);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing (Enter, or focus moving elsewhere): onEndEdit runs with the text when the field was focused.
    void DeactivateInputField();
    // Types at the end of the text as the keyboard would: each accepted character is one change; '\b' erases the
    // last character and '\n' ends editing. Focuses the field; nothing happens when it is read-only or not
    // interactable.
    void Type(std::string_view chars);

    // Shows the current text and placeholder now (after the placeholder's text or the content type changed).
    void ForceLabelUpdate();

    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnEnable() override { ForceLabelUpdate(); }
    void OnDisable() override { focused_ = false; }

private:
    void Set(std::string_view s, bool notify);
    std::string Filter(std::string_view s) const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace Engine
