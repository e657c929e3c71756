/*
 * Reads whole percent from typed text, telling a fraction apart from text that is no number.
 */
#include "settings/percent_argument.h"

namespace voxgate_setup {
namespace {

constexpr uint32_t kTooLarge = 1000000;  // stops reading digits long before 32 bits overflow

bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

PercentArgument read_percent(const std::wstring& text, uint32_t minimum, uint32_t maximum) {
  PercentArgument result;
  size_t begin = text.find_first_not_of(L' ');
  size_t end = text.find_last_not_of(L' ');
  if (begin == std::wstring::npos) return result;
  ++end;
  // Only spaces are trimmed and one trailing '%' dropped: " 150% " reads the digits 150, while
  // "150 %" keeps an inner space and is no number.
  if (text[end - 1] == L'%') --end;
  if (begin == end) return result;

  uint32_t value = 0;
  bool separator = false;
  for (size_t i = begin; i < end; ++i) {
    const wchar_t c = text[i];
    if (is_digit(c)) {
      if (value < kTooLarge) value = value * 10 + static_cast<uint32_t>(c - L'0');
    } else if ((c == L'.' || c == L',') && !separator && i + 1 < end && is_digit(text[i + 1])) {
      separator = true;
    } else {
      return result;
    }
  }
  if (separator) {
    result.problem = PercentProblem::kFraction;
    return result;
  }
  result.percent = value;
  result.problem =
      value < minimum || value > maximum ? PercentProblem::kOutOfRange : PercentProblem::kNone;
  return result;
}

}  // namespace voxgate_setup
