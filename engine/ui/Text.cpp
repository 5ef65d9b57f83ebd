// Text measurement for layouts.
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

namespace {
// Measures text through one replaceable function shared by all Text widgets, falling back to an
// estimate while none is installed. The preferred width and height each run a full measurement and
// keep one axis of it. Being a local static, the function object is constructed on first use,
// whichever caller comes first.
Text::Measurer& CurrentMeasurer() {
    static Text::Measurer m;
    return m;
}

// Counts UTF-8 code points of the longest line and the number of lines.
Vector2 Estimate(const Text& t) {
    if (t.text.empty()) return Vector2(0.0f);
    int lines = 1, longest = 0, current = 0;
    for (unsigned char ch : t.text) {
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte
            // letter counts once.
            ++current;
        }
    }
    // The last line has no newline to close it, so it is compared here.
    longest = std::max(longest, current);
    const float em = static_cast<float>(std::max(t.fontSize, 0));
    // "ab\nabc" at size 10 with line spacing 1 gives 3 * 10 * 0.5 = 15 wide and 2 * 10 * 1.15 = 23
    // high.
    return {longest * em * 0.5f, lines * em * 1.15f * std::max(t.lineSpacing, 0.0f)};
}

Vector2 Measure(const Text& t) {
    const auto& m = CurrentMeasurer();
    return m ? m(t) : Estimate(t);
}
}  // namespace

float Text::preferredWidth() const { return Measure(*this).x; }
float Text::preferredHeight() const { return Measure(*this).y; }

void Text::SetMeasurer(Measurer m) { CurrentMeasurer() = std::move(m); }

}  // namespace Engine
