// How a stored "speed" or "volume" value becomes a percentage, from its registry type and data.
//
// Numbers (REG_DWORD, REG_BINARY, any type but the string ones): the data's 1 to 4 bytes as a
// little-endian unsigned number; no data reads as 100; more than 4 bytes is a failed read.
// Strings (REG_SZ, REG_EXPAND_SZ, and REG_MULTI_SZ holding one string): the decimal number that the
// text spells, the text running up to its first zero byte or the end of the data, with no
// expansion. Digits only, 1 to 10 of them, at most 4294967295: anything else ("", "80%", "+80",
// " 80", "0.8", two strings) is a failed read. Nobody who types "80" means the bytes 0x3038.
#pragma once

#include <cstdint>

namespace voxgate {

// Registry value types, by their Windows numbers.
constexpr uint32_t kValueString = 1;           // REG_SZ
constexpr uint32_t kValueExpandString = 2;     // REG_EXPAND_SZ
constexpr uint32_t kValueMultiString = 7;      // REG_MULTI_SZ
constexpr uint32_t kMaxSettingValueSize = 16;  // longer data, of any type, is a failed read

// Whether a value of this type is read as text (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ).
bool is_text_value_type(uint32_t type) noexcept;

// The stored percentage; false for a failed read (the factor is then 1.0). 0 is returned as 0:
// the caller counts it as 100.
bool percent_from_value(uint32_t type, const uint8_t* data, uint32_t size,
                        uint32_t* percent) noexcept;

}  // namespace voxgate
