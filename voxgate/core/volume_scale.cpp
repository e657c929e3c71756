#include "volume_scale.h"

#include "float_bits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace voxgate {
namespace {

constexpr uint32_t kBoundBits = 0x47000000u;  // 32768.0f

float bounded_volume(uint32_t bits) noexcept {
  if (is_nan_bits(bits)) return 0.0f;
  if ((bits & ~kFloatSignBit) > kBoundBits) bits = (bits & kFloatSignBit) | kBoundBits;
  return float_from_bits(bits);
}

int16_t scale_one(int16_t sample, float volume) noexcept {
#if defined(__i386__) && !defined(__SSE_MATH__)
  // x87 arithmetic keeps the product in extended precision; the store rounds it to single.
  volatile float rounded = static_cast<float>(sample) * volume;
  const float product = rounded;
#else
  const float product = static_cast<float>(sample) * volume;
#endif
  const auto truncated = static_cast<int32_t>(product);  // |product| <= 2^30
  if (truncated > INT16_MAX) return INT16_MAX;
  if (truncated < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(truncated);
}

}  // namespace

void scale_samples(int16_t* samples, int32_t count, uint32_t volume_bits) noexcept {
  if (volume_bits == kFloatOneBits) return;  // every product equals its sample
  const float volume = bounded_volume(volume_bits);
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128 factor = _mm_set1_ps(volume);
  for (; i + 8 <= count; i += 8) {
    auto* at = reinterpret_cast<__m128i*>(samples + i);
    const __m128i pcm = _mm_loadu_si128(at);
    // Each sample into the upper half of a 32-bit lane, then shifted down with its sign.
    const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(pcm, pcm), 16);
    const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(pcm, pcm), 16);
    // Exact conversions, a single-precision multiply (mulps), truncation (cvttps2dq).
    const __m128i low_product = _mm_cvttps_epi32(_mm_cvtepi32_ps(low) * factor);
    const __m128i high_product = _mm_cvttps_epi32(_mm_cvtepi32_ps(high) * factor);
    _mm_storeu_si128(at, _mm_packs_epi32(low_product, high_product));
  }
#endif
  for (; i < count; ++i) samples[i] = scale_one(samples[i], volume);
}

}  // namespace voxgate
