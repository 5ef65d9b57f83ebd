// Texts of the battle screen: money in the en-US currency form the whole game shows it in, and "{0}" patterns
// of the language tables filled with their arguments.
#pragma once

#include <string>
#include <vector>

namespace Halvorn::Core {

// "$150,000.00": dollar sign, thousands separated by commas, two decimals rounded to the nearest cent. A
// negative amount carries a leading minus, "-$500.00"; an amount that rounds to zero cents shows no sign.
std::string CurrencyText(double amount);

// A whole count with thousands separated by commas, "12,345" or "-1,200": the "#,##0" form of the screens.
std::string CountText(long long value);

// The pattern with every "{n}" replaced by the n-th argument; a "{n}" without an argument stays as it is.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);

// A real number in its shortest form that reads back the same ("4", "2.5", "-0.5").
std::string NumberText(float value);

}  // namespace Halvorn::Core
