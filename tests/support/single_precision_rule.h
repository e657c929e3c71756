// The volume rule as the tests state it, independent of the front's code: the exact product of a
// 16-bit sample and a single-precision factor (16 x 24 bits, exact in a double), rounded once to
// single precision, truncated toward zero and saturated to the 16-bit range; NaN stores 0.
// Compute it under the default floating-point environment (round to nearest).
#pragma once

#include <cstdint>

namespace vox_test {

inline int16_t single_precision_scaled(int16_t sample, float factor) {
  const double exact = static_cast<double>(sample) * factor;
  if (exact != exact) return 0;
  // Far beyond the 16-bit range either way, also once rounded (and no float overflow here).
  if (exact >= 65536.0) return 32767;
  if (exact <= -65536.0) return -32768;
  // volatile: an x87 build would otherwise keep the product in extended precision.
  volatile float product = static_cast<float>(exact);
  const float rounded = product;
  if (rounded >= 32767.0f) return 32767;
  if (rounded <= -32768.0f) return -32768;
  return static_cast<int16_t>(rounded);
}

}  // namespace vox_test
