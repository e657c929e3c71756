// The number of "voxgate-setup set speed N" and "set volume N": whole percent, as "150" or
// "150%". Portable, tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace voxgate_setup {

enum class PercentProblem {
  kNone,
  kFraction,    // "1.5", "1,5": a factor or a fraction typed where percent is asked
  kNotANumber,  // "", "fast", "-5", "150 %x"
  kOutOfRange,  // a whole number outside [minimum, maximum]
};

struct PercentArgument {
  PercentProblem problem = PercentProblem::kNotANumber;
  uint32_t percent = 0;  // the number read, when problem is kNone or kOutOfRange
};

// Digits, optionally followed by one '%'; spaces around it are ignored.
PercentArgument read_percent(const std::wstring& text, uint32_t minimum, uint32_t maximum);

}  // namespace voxgate_setup
