// A speed factor in words, as the setup program says it: "1.5 times normal speed",
// "normal speed". Portable, tested natively.
#pragma once

#include <string>

namespace voxgate_setup {

// The factor rounded to two decimals, trailing zeros dropped: 1.5 gives "1.5 times normal speed",
// 1.0 "normal speed", 0.25 "0.25 times normal speed".
std::wstring speed_words(double factor);

// The same rounding for any factor: 1.5 gives "1.5", 2.0 "2", 0.33 "0.33".
std::wstring short_number(double value);

}  // namespace voxgate_setup
