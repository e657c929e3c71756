/*
 * Turns a stored value's type and bytes into a percentage. percent_from_value first refuses data
 * longer than kMaxSettingValueSize. It then uses is_text_value_type to choose between parsing
 * decimal text and assembling a little-endian number.
 */
#include "settings_value.h"

namespace voxgate {
namespace {

// Empty numeric data reads as 100, while empty text is a failed read.
constexpr uint32_t kNoDataPercent = 100;
constexpr uint32_t kMaxNumberSize = 4;
constexpr uint32_t kMaxDigits = 10;  // 4294967295

bool percent_from_number(const uint8_t* data, uint32_t size, uint32_t* percent) {
  if (size > kMaxNumberSize) return false;
  if (size == 0) {
    *percent = kNoDataPercent;
    return true;
  }
  uint32_t n = 0;
  // Walks from the last byte down, so data[0] ends up lowest: the bytes {0x50, 0x00} give 80.
  for (uint32_t i = size; i-- > 0;) n = n << 8 | data[i];
  *percent = n;
  return true;
}

bool percent_from_text(uint32_t type, const uint8_t* data, uint32_t size, uint32_t* percent) {
  uint32_t length = 0;
  while (length < size && data[length] != 0) ++length;
  // A multi-string holds one string only when nothing but terminators follows the first one.
  if (type == kValueMultiString)
    for (uint32_t i = length; i < size; ++i)
      if (data[i] != 0) return false;
  if (length == 0 || length > kMaxDigits) return false;

  // Parsed in 64 bits, so ten digits up to 9999999999 cannot wrap before the UINT32_MAX check.
  uint64_t n = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (data[i] < '0' || data[i] > '9') return false;
    n = n * 10 + static_cast<uint64_t>(data[i] - '0');
  }
  if (n > UINT32_MAX) return false;
  *percent = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

bool is_text_value_type(uint32_t type) noexcept {
  return type == kValueString || type == kValueExpandString || type == kValueMultiString;
}

bool percent_from_value(uint32_t type, const uint8_t* data, uint32_t size,
                        uint32_t* percent) noexcept {
  if (size > kMaxSettingValueSize) return false;
  return is_text_value_type(type) ? percent_from_text(type, data, size, percent)
                                  : percent_from_number(data, size, percent);
}

}  // namespace voxgate
