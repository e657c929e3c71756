// Volume scaling of PCM samples in place.
//
// Each sample becomes the single-precision product float(sample) * volume rounded to nearest,
// truncated toward zero and saturated to the 16-bit range; a NaN product stores 0. Saturation
// keeps loud samples at full scale where wrapping would turn them into noise.
//
// The volume arrives as its bit pattern and is judged by its bits (see float_bits.h), then bounded
// once per call: NaN becomes 0 and anything beyond +-32768 becomes +-32768. That stores exactly
// the samples that the rule above stores for the factor as given (a sample of magnitude 1 or more
// saturates either way, 0 stays 0), and it keeps every product within +-2^30, where the truncating
// conversion is exact. The loop runs on SSE2 where the build has it: eight samples at a time
// (multiply in single precision, truncate, pack with saturation), and the same operations one by
// one for the tail. The rounding mode is the caller's; the front calls it under OwnFloatEnv.
#pragma once

#include <cstdint>

namespace voxgate {

void scale_samples(int16_t* samples, int32_t count, uint32_t volume_bits) noexcept;

}  // namespace voxgate
