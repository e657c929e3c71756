#include "stop_cost.h"

#include <algorithm>
#include <vector>

#include "bench_clock.h"

namespace bench {
namespace {

// The delivery the host answers 0; it answers 1 to all others, as a host that signals a stop on
// the key press and not after it.
constexpr uint32_t kStopAt = 2;

// What the host saw of one request.
struct StopRun {
  uint32_t deliveries = 0;
  double answered = 0;  // when the host answered 0
  uint64_t samples_after = 0;
  uint32_t engine_chunks_at_answer = 0;
  uint64_t engine_samples_at_answer = 0;
};

StopRun g_run;
tap_counts_fn g_counts = nullptr;

int32_t __stdcall stopping_host(int16_t*, int32_t bytes) {
  ++g_run.deliveries;
  if (g_run.deliveries > kStopAt) {
    g_run.samples_after += static_cast<uint64_t>(bytes > 0 ? bytes / 2 : 0);
    return 1;
  }
  if (g_run.deliveries < kStopAt) return 1;
  if (g_counts != nullptr) {
    g_run.engine_chunks_at_answer = g_counts()->chunks;
    g_run.engine_samples_at_answer = g_counts()->samples;
  }
  g_run.answered = now_seconds();
  return 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One request; the time of its return in `returned`.
StopRun speak(voxgate_speak_fn fn, const char* text, double& returned) {
  g_run = StopRun{};
  fn(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)), 0, 0, 0, 0, stopping_host);
  returned = now_seconds();
  return g_run;
}

}  // namespace

StopFigures measure_stop(voxgate_speak_fn engine_alone, voxgate_speak_fn tapped_front,
                         tap_counts_fn counts, const char* text, int pairs) {
  std::vector<double> alone, engine, front, stopped_at;
  StopFigures f;
  for (int pair = 0; pair < pairs; ++pair) {
    for (int side = 0; side < 2; ++side) {
      const bool through_front = (side == 0) == (pair % 2 == 0);
      g_counts = through_front ? counts : nullptr;
      double returned = 0;
      const StopRun run = speak(through_front ? tapped_front : engine_alone, text, returned);
      if (run.deliveries < kStopAt) continue;  // too short to be stopped: not counted
      f.most_samples_after = std::max(f.most_samples_after, run.samples_after);
      if (!through_front) {
        alone.push_back((returned - run.answered) * 1e3);
        continue;
      }
      const TapCounts* c = counts();
      f.most_chunks_after = std::max(f.most_chunks_after, c->chunks - run.engine_chunks_at_answer);
      engine.push_back((c->returned_seconds - run.answered) * 1e3);
      front.push_back((returned - run.answered) * 1e3);
      stopped_at.push_back(static_cast<double>(run.engine_samples_at_answer) / 22050.0 * 1e3);
    }
  }
  g_counts = nullptr;
  f.engine_alone_ms = median(alone);
  f.engine_ms = median(engine);
  f.front_ms = median(front);
  f.stopped_at_ms = median(stopped_at);
  return f;
}

}  // namespace bench
