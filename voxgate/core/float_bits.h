// A single-precision factor as its IEEE-754 bit pattern. The front passes factors around as bits:
// on i386 a float that a function takes from memory or returns travels through the x87 register
// file, and loading a signalling NaN there raises an invalid-operation exception when the host
// has unmasked it. Bits are judged with integer operations before they ever become a float.
#pragma once

#include <cstdint>
#include <cstring>

namespace voxgate {

constexpr uint32_t kFloatSignBit = 0x80000000u;
constexpr uint32_t kFloatExponentBits = 0x7F800000u;  // all ones: infinity or NaN
constexpr uint32_t kFloatOneBits = 0x3F800000u;       // 1.0f

inline uint32_t float_bits(float value) noexcept {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float float_from_bits(uint32_t bits) noexcept {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// NaN of either kind and sign: all-ones exponent and a non-zero fraction.
constexpr bool is_nan_bits(uint32_t bits) noexcept {
  return (bits & ~kFloatSignBit) > kFloatExponentBits;
}

}  // namespace voxgate
