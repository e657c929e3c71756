/*
 * Measures two fixed request costs. First a loop of empty requests is timed. Then one real request
 * runs whose host callback, at its first delivery, makes the given number of further requests
 * while that request is still under way, and averages their time.
 */
#include "request_cost.h"

#include "bench_clock.h"

namespace bench {
namespace {

const demo::FrontClient* g_front = nullptr;
uint32_t g_requests = 0;
RequestCosts g_costs;
const int16_t kSilence[1024] = {};

uint32_t address_of(const int16_t* samples) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(samples));
}

int32_t __stdcall ignore_audio(int16_t*, int32_t) { return 1; }

// The host callback of the one request under way: makes all the refused requests in a row.
int32_t __stdcall speak_again(int16_t*, int32_t) {
  if (g_requests == 0) return 1;
  const uint32_t requests = g_requests;
  // Zeroed before the loop, so later deliveries of the outer request return at once instead of
  // repeating the loop.
  g_requests = 0;  // once, at the first delivery
  const voxgate_speak_fn speak = g_front->speak;
  int32_t result = 0;
  const double start = now_seconds();
  for (uint32_t i = 0; i < requests; ++i)
    result = speak(address_of(kSilence), 1024, 1024, 0, 0, ignore_audio);
  // Only the last inner request's result is kept.
  g_costs.refused_ns = (now_seconds() - start) * 1e9 / requests;
  g_costs.refused_result = result;
  return 1;
}

}  // namespace

RequestCosts request_costs(const demo::FrontClient& front, uint32_t requests) {
  g_costs = RequestCosts{};
  const double start = now_seconds();
  for (uint32_t i = 0; i < requests; ++i)
    front.speak(address_of(kSilence), 0, 1024, 0, 0, ignore_audio);
  g_costs.empty_ns = (now_seconds() - start) * 1e9 / requests;

  g_front = &front;
  g_requests = requests;
  front.speak(address_of(kSilence), 1024, 1024, 0, 0, speak_again);
  return g_costs;
}

}  // namespace bench
