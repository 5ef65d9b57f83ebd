// Input field text rules (content types, character limit), typing, focus and the shown label.
#include "engine/ui/InputField.h"

#include "engine/scene/Entity.h"

namespace Engine {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// UTF-8 continuation bytes have the form 10xxxxxx, so counting only the other bytes counts code
// points.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Cuts a UTF-8 text after `limit` characters.
std::string CutToCharacters(std::string s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // Tested before the increment, so the cut falls on the first byte of the first character
        // too many: with a limit of 4, "Жук12" is cut at byte 7 and no character is split.
        if (count == limit) {
            s.resize(i);
            break;
        }
        ++count;
    }
    return s;
}

int CharacterCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

void EraseLastCharacter(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if (!IsContinuation(c)) break;
    }
}
}  // namespace

std::string InputField::Filter(std::string_view s) const {
    std::string out;
    switch (contentType) {
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber: {
            const bool decimal = contentType == ContentType::DecimalNumber;
            bool point = false;
            for (char c : s) {
                // A minus counts only while nothing has been kept yet, so "-12-3.4a" becomes
                // "-1234" for an integer. A lone "-" or "." also passes, so a number can be typed
                // one character at a time.
                if (IsDigit(c) || (c == '-' && out.empty())) out.push_back(c);
                else if (decimal && c == '.' && !point) {
                    point = true;
                    out.push_back(c);
                }
            }
            break;
        }
        case ContentType::Pin:
            for (char c : s)
                if (IsDigit(c)) out.push_back(c);
            break;
        case ContentType::Alphanumeric:
            for (char c : s)
                if (IsDigit(c) || IsAsciiLetter(c)) out.push_back(c);
            break;
        default:
            // A single-line field keeps no line breaks.
            for (char c : s)
                if (c != '\n' && c != '\r') out.push_back(c);
            break;
    }
    // Cut after filtering, so dropped characters use up none of the limit: a pin limited to 4
    // turns "12a34" into "1234".
    return CutToCharacters(std::move(out), characterLimit);
}

void InputField::SetText(std::string_view s) { Set(s, true); }
void InputField::SetTextWithoutNotify(std::string_view s) { Set(s, false); }

void InputField::Set(std::string_view s, bool notify) {
    std::string filtered = Filter(s);
    // Compares the filtered text, so input that differs only in refused characters is no change.
    // The label is still refreshed, as the content type may have changed since.
    if (filtered == text_) {
        ForceLabelUpdate();
        return;
    }
    // The text and the label are updated before the event, so a listener that reads the field sees
    // the new value.
    text_ = std::move(filtered);
    ForceLabelUpdate();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Focus is cleared before the event, so a listener that ends editing again stops at the check
    // above and onEndEdit does not repeat.
    focused_ = false;
    ForceLabelUpdate();
    onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view chars) {
    if (!IsInteractable() || readOnly) return;
    focused_ = true;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char c = chars[i];
        // Characters after the line break are dropped.
        if (c == '\n') {
            DeactivateInputField();
            return;
        }
        std::string next = text_;
        if (c == '\b') {
            EraseLastCharacter(next);
        } else {
            // One character: a lead byte with its continuation bytes.
            std::size_t end = i + 1;
            while (end < chars.size() && IsContinuation(static_cast<unsigned char>(chars[end]))) ++end;
            if (characterLimit > 0 && CharacterCount(text_) >= characterLimit) {
                // Steps to the character's last byte, so the loop's increment lands on the next
                // character. The loop goes on when the field is full, because a later '\b' can
                // make room again.
                i = end - 1;
                continue;
            }
            next.append(chars.substr(i, end - i));
            i = end - 1;
        }
        // The whole text is filtered again, not just the new character, because a minus or a point
        // depends on what comes before it. A refused character, or '\b' on empty text, leaves the
        // text equal and raises no event.
        next = Filter(next);
        if (next == text_) continue;
        text_ = std::move(next);
        ForceLabelUpdate();
        onValueChanged.Invoke(text_);
    }
}

void InputField::ForceLabelUpdate() {
    if (Text* label = textComponent.get()) {
        const bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
        // One asterisk per character, not per byte: "пароль" has twelve bytes and shows six.
        label->text = masked ? std::string(static_cast<std::size_t>(CharacterCount(text_)), '*') : text_;
    }
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace Engine
