// Texts of the battle screen.
#include "battles/ui/ScreenText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Halvorn::Core {

namespace {

// Digits grouped by three from the right.
std::string Grouped(const std::string& whole) {
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: "15000" gets one at i
        // = 2, with three left, giving "15,000". The i > 0 test keeps "150" from starting with a
        // comma.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return grouped;
}

}  // namespace

std::string CountText(long long value) {
    // The magnitude as unsigned, so the lowest value has one too.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // The sign is added after grouping; counted as a digit, it would turn "-500" into "-,500".
    return (value < 0 ? "-" : "") + Grouped(std::to_string(magnitude));
}

std::string CurrencyText(double amount) {
    // NaN and infinity show as "$0.00"; their printed forms have no decimal point to split at
    // below.
    if (!std::isfinite(amount)) amount = 0.0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(amount));
    std::string plain(digits);
    const std::size_t point = plain.find('.');
    const std::string grouped = Grouped(plain.substr(0, point));
    // The sign is judged on the rounded digits, so -0.001, printed as "0.00", shows no minus.
    const bool negative = amount < 0.0 && plain != "0.00";
    return std::string(negative ? "-$" : "$") + grouped + plain.substr(point);
}

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string::npos && close > i + 1) {
                std::size_t index = 0;
                const char* first = pattern.data() + i + 1;
                const char* last = pattern.data() + close;
                auto [end, ec] = std::from_chars(first, last, index);
                // The whole text between the braces must be a number, so "{1x}" stays as written.
                // The argument goes in unscanned: a "{0}" inside it is not filled again.
                if (ec == std::errc() && end == last && index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied before looking again, so in "{{0}" the first brace stays
        // and "{0}" is still filled.
        out += pattern[i++];
    }
    return out;
}

std::string NumberText(float value) {
    char buffer[32];
    // The shorter of plain and exponent notation is chosen, so 100000 gives "1e+05".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace Halvorn::Core
