/*
 * Times speak requests through a front and pits a front against another build. run_front brackets
 * one speak call with the clock. The pair runners alternate which side goes first in each pair,
 * then reduce the runs to best times or medians, setting the fronts before their runs and
 * resetting the sink before each timed one.
 */
#include "front_runs.h"

#include <algorithm>
#include <vector>

#include "audio_sink.h"
#include "bench_clock.h"

namespace bench {
namespace {

// Takes the vector by value, so sorting leaves the caller's untouched. An odd size gives the
// middle value: {3,1,2} sorts to {1,2,3} and gives 2. An even size averages the two middle ones:
// {4,1,3,2} gives 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

double run_front(const demo::FrontClient& front, const int16_t* samples, size_t count,
                 uint32_t chunk_samples, voxgate_audio_callback host) {
  // The samples' address travels as the first 32-bit argument, the count as the second and the
  // chunk size as the third.
  const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(samples));
  const double start = now_seconds();
  front.speak(address, static_cast<uint32_t>(count), chunk_samples, 0, 0, host);
  return now_seconds() - start;
}

VolumePairs run_volume_pairs(const demo::FrontClient& front, const int16_t* input,
                             const int16_t* prescaled, size_t count, uint32_t chunk_samples,
                             float volume, int pairs) {
  const auto timed = [&](bool scaled) {
    front.set_volume(scaled ? volume : 1.0f);
    reset_sink();
    return run_front(front, scaled ? input : prescaled, count, chunk_samples);
  };
  // Best times start at 1e30, so the first pair's runs replace them through std::min.
  VolumePairs result{1e30, 1e30, 0};
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    // Pair 0 runs the scaled side first, pair 1 the pre-scaled side first, and so on.
    const bool scaled_first = pair % 2 == 0;
    const double first = timed(scaled_first);
    const double second = timed(!scaled_first);
    const double scaled = scaled_first ? first : second;
    const double unit = scaled_first ? second : first;
    result.best_scaled = std::min(result.best_scaled, scaled);
    result.best_prescaled = std::min(result.best_prescaled, unit);
    ratios.push_back(scaled / unit);
  }
  front.set_volume(1.0f);
  result.median_ratio = median(ratios);
  return result;
}

BuildPairs run_build_pairs(const demo::FrontClient& front, const demo::FrontClient& other,
                           const int16_t* input, size_t count, uint32_t chunk_samples, float speed,
                           int pairs) {
  for (const demo::FrontClient* f : {&front, &other}) {
    f->set_boost(speed);
    f->set_volume(1.0f);
  }
  BuildPairs result;
  // Room for the recording is the sample count divided by the speed, plus 4096: 220500 samples at
  // speed 2.0 reserve 114346.
  start_recording(static_cast<size_t>(static_cast<double>(count) / double{speed}) + 4096);
  run_front(front, input, count, chunk_samples, record_audio);
  // The front's run is kept and the other build's is checked against it, so the comparison holds
  // both runs' output.
  run_front(other, input, count, chunk_samples, compare_audio);
  result.output = comparison();
  free_recording();

  std::vector<double> mine, others, ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    const bool front_first = pair % 2 == 0;
    const auto timed = [&](const demo::FrontClient& f) {
      reset_sink();
      return run_front(f, input, count, chunk_samples);
    };
    const double first = timed(front_first ? front : other);
    const double second = timed(front_first ? other : front);
    mine.push_back(front_first ? first : second);
    others.push_back(front_first ? second : first);
    ratios.push_back(others.back() / mine.back());
  }
  result.median_seconds = median(mine);
  result.median_other_seconds = median(others);
  result.median_ratio = median(ratios);
  return result;
}

}  // namespace bench
