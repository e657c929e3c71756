// speak_threads_soak [SECONDS]: two threads speak through one loaded voxgate.dll in a loop, at
// speeds 1.0, 1.5 and 0.75 (a third of the time each). Thread 0's input lies in [1000, 1999],
// thread 1's in [-1999, -1000]. Every request must be either refused (VOXGATE_SPEAK_BUSY, nothing
// delivered to its callback) or complete: at speed 1.0 its callback receives exactly its own input,
// at the other speeds an output length within 3% of input / speed, every sample on its own side of
// zero (never a sample of the other thread's input). Fails too when a thread never completes a
// request or no request is ever refused (then the threads never met).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "front_under_test.h"
#include "speech_sample.h"

namespace {

constexpr int kThreads = 2;
constexpr int32_t kEngineResult = 0x5EED;

struct ThreadFigures {
  long completed = 0;
  long refused = 0;
  long wrong = 0;
  double worst_length_error = 0;  // |output / (input / speed) - 1| of completed requests
};

const win_test::FrontUnderTest* g_front = nullptr;
std::vector<int16_t> g_input[kThreads];
std::vector<int16_t> g_output[kThreads];
ThreadFigures g_figures[kThreads];
float g_speed = 1.0f;
DWORD g_until = 0;

template <int Thread>
int32_t __stdcall host(int16_t* samples, int32_t bytes) {
  g_output[Thread].insert(g_output[Thread].end(), samples, samples + bytes / 2);
  return 1;
}

bool on_own_side(int thread, int16_t sample) {
  return thread == 0 ? sample >= 0 && sample <= 1999 : sample <= 0 && sample >= -1999;
}

// One request's outcome: refused with nothing delivered, or complete and its own.
bool request_is_sound(int thread, int32_t result, ThreadFigures& figures) {
  const std::vector<int16_t>& out = g_output[thread];
  if (result == VOXGATE_SPEAK_BUSY) {
    ++figures.refused;
    return out.empty();
  }
  ++figures.completed;
  if (result != kEngineResult) return false;
  if (g_speed == 1.0f) return out == g_input[thread];
  for (int16_t sample : out)
    if (!on_own_side(thread, sample)) return false;
  const double expected = g_input[thread].size() / static_cast<double>(g_speed);
  const double error = std::fabs(out.size() / expected - 1.0);
  if (error > figures.worst_length_error) figures.worst_length_error = error;
  return error <= 0.03;
}

template <int Thread>
DWORD WINAPI speak_loop(void*) {
  ThreadFigures& figures = g_figures[Thread];
  while (GetTickCount() < g_until) {
    g_output[Thread].clear();
    const int32_t result = g_front->speak(host<Thread>, Thread);
    if (!request_is_sound(Thread, result, figures)) {
      ++figures.wrong;
      if (figures.wrong <= 3)
        std::printf("thread %d: request returned %d with %zu samples delivered (input %zu)\n",
                    Thread, result, g_output[Thread].size(), g_input[Thread].size());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const std::vector<int16_t> speech = vox_test::load_speech_sample();
  if (speech.size() < 11025) {
    std::printf("FAIL: speech fixture missing\n");
    return 1;
  }
  win_test::FrontUnderTest front;
  if (!front.loaded()) {
    std::printf("FAIL: front did not load, error %lu\n", front.load_error());
    return 1;
  }
  g_front = &front;

  // Half a second of speech each, moved to each thread's own side of zero.
  std::vector<std::vector<FixtureChunk>> chunks(kThreads);
  FixtureScript scripts[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    for (std::size_t i = 0; i < 11025; ++i) {
      const int16_t level = static_cast<int16_t>(1000 + std::abs(speech[i]) % 1000);
      g_input[t].push_back(t == 0 ? level : static_cast<int16_t>(-level));
    }
    g_output[t].reserve(4 * g_input[t].size());
    for (std::size_t at = 0; at < g_input[t].size(); at += 1024) {
      const std::size_t n = std::min<std::size_t>(1024, g_input[t].size() - at);
      chunks[t].push_back(FixtureChunk{g_input[t].data() + at, static_cast<int32_t>(n * 2)});
    }
    scripts[t] = FixtureScript{chunks[t].data(), static_cast<int32_t>(chunks[t].size())};
  }
  front.engine_state()->scripts = scripts;
  front.engine_state()->script_count = kThreads;

  int failures = 0;
  long all_refused = 0;
  for (float speed : {1.0f, 1.5f, 0.75f}) {
    g_speed = speed;
    front.setboost(speed);
    for (ThreadFigures& f : g_figures) f = ThreadFigures();
    g_until = GetTickCount() + static_cast<DWORD>(seconds * 1000.0 / 3.0);
    HANDLE threads[kThreads] = {CreateThread(nullptr, 0, speak_loop<0>, nullptr, 0, nullptr),
                                CreateThread(nullptr, 0, speak_loop<1>, nullptr, 0, nullptr)};
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (HANDLE h : threads) CloseHandle(h);
    for (int t = 0; t < kThreads; ++t) {
      const ThreadFigures& f = g_figures[t];
      std::printf(
          "speed %.2f, thread %d: %ld complete, %ld refused, %ld wrong; worst length error "
          "%.2f%%\n",
          static_cast<double>(speed), t, f.completed, f.refused, f.wrong,
          f.worst_length_error * 100);
      all_refused += f.refused;
      if (f.wrong != 0 || f.completed == 0) ++failures;
    }
  }
  if (all_refused == 0) {
    std::printf("FAIL: no request was ever refused: the threads never met\n");
    ++failures;
  }
  std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
  return failures == 0 ? 0 : 1;
}
