/*
 * Checks two deliveries for byte equality. record_audio appends every byte it gets; compare_audio
 * matches each byte against the kept ones at a running offset; comparison() adds the length check.
 * The order is start_recording, then the recorded run, then the compared one.
 */
#include "output_compare.h"

#include <algorithm>
#include <vector>

namespace bench {
namespace {

std::vector<uint8_t> g_kept;
Comparison g_comparison;

}  // namespace

void start_recording(size_t expected_samples) {
  g_kept.clear();
  g_kept.reserve(expected_samples * 2);
  g_comparison = Comparison{};
}

int32_t __stdcall record_audio(int16_t* samples, int32_t bytes) {
  if (bytes <= 0) return 1;
  const auto* begin = reinterpret_cast<const uint8_t*>(samples);
  g_kept.insert(g_kept.end(), begin, begin + bytes);
  g_comparison.kept_bytes += static_cast<uint64_t>(bytes);
  return 1;
}

int32_t __stdcall compare_audio(int16_t* samples, int32_t bytes) {
  if (bytes <= 0) return 1;
  const auto* given = reinterpret_cast<const uint8_t*>(samples);
  const uint64_t at = g_comparison.compared_bytes;
  // The offset advances even after a difference, so compared_bytes still totals the whole delivery
  // for the length check.
  g_comparison.compared_bytes += static_cast<uint64_t>(bytes);
  if (!g_comparison.same) return 1;
  for (int32_t i = 0; i < bytes; ++i) {
    const uint64_t offset = at + static_cast<uint64_t>(i);
    if (offset >= g_kept.size() || g_kept[static_cast<size_t>(offset)] != given[i]) {
      g_comparison.same = false;
      g_comparison.first_difference = offset;
      break;
    }
  }
  return 1;
}

Comparison comparison() {
  Comparison result = g_comparison;
  if (result.same && result.compared_bytes != result.kept_bytes) {
    result.same = false;
    // With equal bytes but unequal lengths, the difference lies where the shorter ends: 100 kept
    // and 96 compared gives 96.
    result.first_difference = std::min(result.compared_bytes, result.kept_bytes);
  }
  return result;
}

void free_recording() { std::vector<uint8_t>().swap(g_kept); }

}  // namespace bench
