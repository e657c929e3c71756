/*
 * Times voxgate::scale_samples at a fixed volume two ways in each rep and keeps the best of all
 * reps, in nanoseconds a sample. One way scales one chunk of at most 1024 samples in place 100000
 * times, so the chunk stays in cache. The other scales a fresh copy of the whole input once, in
 * 1024-sample chunks. Each time is divided by the number of samples scaled.
 */
#include "scale_cost.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "float_bits.h"
#include "volume_scale.h"

namespace bench {
namespace {

constexpr int32_t kChunk = 1024;
constexpr int kInCacheRounds = 100000;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

ScaleCost measure_scale_cost(const std::vector<int16_t>& input, int reps) {
  const uint32_t volume = voxgate::float_bits(0.7f);
  ScaleCost best{1e30, 1e30};
  // The chunk holds the first min(1024, input size) samples and is a copy, so scaling it over and
  // over never touches `input`.
  const auto chunk_length = static_cast<std::ptrdiff_t>(std::min<size_t>(kChunk, input.size()));
  std::vector<int16_t> chunk(input.begin(), input.begin() + chunk_length);
  std::vector<int16_t> copy;
  for (int rep = 0; rep < reps; ++rep) {
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kInCacheRounds; ++round)
      voxgate::scale_samples(chunk.data(), static_cast<int32_t>(chunk.size()), volume);
    const double in_cache = seconds_since(start) / (double(kInCacheRounds) * double(chunk.size()));

    // Copied again in every rep, before the clock starts, so each rep scales the original samples
    // and not ones that earlier reps have already scaled.
    copy = input;
    start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < copy.size(); at += kChunk) {
      const auto n = static_cast<int32_t>(std::min<size_t>(kChunk, copy.size() - at));
      voxgate::scale_samples(copy.data() + at, n, volume);
    }
    const double over_memory = seconds_since(start) / double(copy.size());

    best.in_cache_ns = std::min(best.in_cache_ns, in_cache * 1e9);
    best.over_memory_ns = std::min(best.over_memory_ns, over_memory * 1e9);
  }
  return best;
}

}  // namespace bench
