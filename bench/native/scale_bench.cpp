// scale_bench: the volume loop's cost natively, in nanoseconds a sample. Prints a Markdown table;
// checks nothing.
#include <cmath>
#include <cstdio>
#include <vector>

#include "scale_cost.h"

int main() {
  // Ten minutes of a 140 Hz buzz with a slow loudness swing, as loud and quiet as speech.
  const size_t samples = size_t{600} * 22050;
  std::vector<int16_t> input(samples);
  for (size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / 22050.0;
    input[i] = static_cast<int16_t>(20000.0 * std::sin(2 * M_PI * 140 * t) *
                                    (0.55 + 0.45 * std::sin(2 * M_PI * 0.7 * t)));
  }
  const bench::ScaleCost cost = bench::measure_scale_cost(input, 5);
  std::printf("### Volume loop, native (x86-64)\n\n| figure | ns per sample |\n|---|---:|\n");
  std::printf("| volume 0.7, one 1024-sample chunk in cache | %.3f |\n", cost.in_cache_ns);
  std::printf("| volume 0.7, %.0f s of audio once, 1024-sample chunks | %.3f |\n\n",
              static_cast<double>(samples) / 22050.0, cost.over_memory_ns);
  std::printf("Best of 5 runs.\n\n");
  return 0;
}
