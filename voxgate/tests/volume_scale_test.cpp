// The volume loop against the rule: every 16-bit sample value, factors whose products round both
// ways and the extremes, and lengths that leave a tail after the eight-sample vectors.
#include "volume_scale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

#include "float_bits.h"
#include "single_precision_rule.h"

namespace {

using voxgate::float_bits;

// Factors whose products round up and down, the unit and the extremes; NaNs by their bits.
const uint32_t kFactorBits[] = {float_bits(0.7f),
                                float_bits(0.9f),
                                float_bits(0.3f),
                                float_bits(1.1f),
                                float_bits(0.66f),
                                float_bits(1.3f),
                                float_bits(0.123f),
                                float_bits(2.7f),
                                float_bits(0.5f),
                                float_bits(1.0f),
                                float_bits(-0.7f),
                                float_bits(-1.0f),
                                float_bits(-2.7f),
                                float_bits(0.0f),
                                float_bits(-0.0f),
                                float_bits(1e38f),
                                float_bits(-1e38f),
                                float_bits(FLT_MAX),
                                float_bits(-FLT_MAX),
                                float_bits(32768.0f),
                                float_bits(65535.0f),
                                0x47000001u,
                                0x46FFFFFFu,
                                0x38000000u /* 2^-15 */,
                                0x00000001u,
                                0x80000001u,
                                0x007FFFFFu /* denormals */,
                                0x7F800000u,
                                0xFF800000u /* infinities */,
                                0x7FC00000u,
                                0xFFC00000u,
                                0x7F800001u,
                                0xFF800001u /* NaNs */};

std::vector<int16_t> every_sample_value() {
  std::vector<int16_t> all(65536);
  for (int32_t i = 0; i < 65536; ++i) all[i] = static_cast<int16_t>(i - 32768);
  return all;
}

TEST(VolumeScale, EverySampleAndFactorFollowsTheSinglePrecisionRule) {
  const std::vector<int16_t> input = every_sample_value();
  for (uint32_t bits : kFactorBits) {
    std::vector<int16_t> expected(input.size());
    for (std::size_t i = 0; i < input.size(); ++i)
      expected[i] = vox_test::single_precision_scaled(input[i], voxgate::float_from_bits(bits));
    std::vector<int16_t> got = input;
    voxgate::scale_samples(got.data(), static_cast<int32_t>(got.size()), bits);
    int wrong = 0;
    for (std::size_t i = 0; i < input.size() && wrong < 5; ++i)
      if (got[i] != expected[i]) {
        ++wrong;
        ADD_FAILURE() << "factor bits 0x" << std::hex << bits << std::dec << " ("
                      << voxgate::float_from_bits(bits) << "), sample " << input[i] << ": got "
                      << got[i] << ", expected " << expected[i];
      }
  }
}

// Every length from 0 to 40, at every offset into a buffer: the vector part and the tail agree
// with the rule, and nothing outside [0, count) is written.
TEST(VolumeScale, LengthsAndOffsetsOffTheVectorWidth) {
  const std::vector<int16_t> input = every_sample_value();
  const uint32_t factors[] = {float_bits(0.7f), float_bits(2.7f), float_bits(-1.0f), 0x7FC00000u};
  constexpr int16_t kGuard = 0x5A5A;
  for (uint32_t bits : factors)
    for (int32_t offset = 0; offset < 8; ++offset)
      for (int32_t count = 0; count <= 40; ++count) {
        std::vector<int16_t> buffer(offset + count + 8, kGuard);
        // Loud and quiet samples, spread over the whole range.
        for (int32_t i = 0; i < count; ++i) buffer[offset + i] = input[(i * 4099 + 17) % 65536];
        const std::vector<int16_t> before = buffer;
        voxgate::scale_samples(buffer.data() + offset, count, bits);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
          const bool inside =
              static_cast<int32_t>(i) >= offset && static_cast<int32_t>(i) < offset + count;
          const int16_t expected =
              inside ? vox_test::single_precision_scaled(before[i], voxgate::float_from_bits(bits))
                     : before[i];
          ASSERT_EQ(buffer[i], expected)
              << "factor bits 0x" << std::hex << bits << std::dec << ", offset " << offset
              << ", count " << count << ", index " << i;
        }
      }
}

}  // namespace
