#include "front_runs.h"

#include <algorithm>
#include <vector>

#include "audio_sink.h"
#include "bench_clock.h"

namespace bench {

double run_front(const demo::FrontClient& front, const int16_t* samples, size_t count,
                 uint32_t chunk_samples) {
  const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(samples));
  const double start = now_seconds();
  front.speak(address, static_cast<uint32_t>(count), chunk_samples, 0, 0, count_audio);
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
  VolumePairs result{1e30, 1e30, 0};
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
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
  std::sort(ratios.begin(), ratios.end());
  const size_t n = ratios.size();
  result.median_ratio = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  return result;
}

}  // namespace bench
