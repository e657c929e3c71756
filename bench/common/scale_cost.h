// The cost of the volume loop alone (voxgate::scale_samples as voxgate.dll builds it), in
// nanoseconds a sample, for the benchmark natively and under Wine.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct ScaleCost {
  double in_cache_ns;     // one 1024-sample chunk, scaled over and over
  double over_memory_ns;  // every sample of the input once, in 1024-sample chunks
};

// Best of `reps` runs at volume 0.7; `input` is left as it was.
ScaleCost measure_scale_cost(const std::vector<int16_t>& input, int reps);

}  // namespace bench
