// stage_bench: the benchmark of voxgate.dll under Wine. Prints its figures as Markdown tables;
// it checks nothing and fails only when it cannot run.
//
//   stage_bench --in SPEECH.wav [--minutes 10] [--reps 3] [--front DIR] [--o2-front DIR]
//
// The speech is repeated to at least --minutes of audio and played in 1024-sample engine chunks
// through the front (demo engine behind it) and through a bare Sonic loop of the same chunking in
// this process. Each figure is the best of --reps runs, front and bare runs interleaved so that
// machine noise hits both alike. The front is also timed against the same front built over Sonic
// at -O2 (--o2-front, default the sonic-o2 folder beside this program), in adjacent pairs of runs.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio_sink.h"
#include "bare_sonic.h"
#include "call_cost.h"
#include "demo_engine.h"
#include "float_bits.h"
#include "front_client.h"
#include "front_runs.h"
#include "request_cost.h"
#include "scale_cost.h"
#include "settings_cost.h"
#include "volume_scale.h"
#include "wav_file.h"

namespace {

// The speeds of every throughput table, in column order; Row arrays and the printed headers are
// indexed by position in this list.
const float kSpeeds[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f};
constexpr size_t kSpeedCount = sizeof kSpeeds / sizeof kSpeeds[0];
// Speeds at which Sonic works on every sample (at 1.0 it copies its input through).
const float kBuildSpeeds[] = {0.5f, 1.5f, 2.0f, 3.0f};
// Number of entries in kBuildSpeeds; sizes the BuildPairs array and the columns of the build
// table.
constexpr size_t kBuildSpeedCount = sizeof kBuildSpeeds / sizeof kBuildSpeeds[0];
// Median speed ratio that the -O3 front must reach over the -O2 front at each build speed for the
// build goal to be met.
constexpr double kBuildGoal = 2.5;
// Samples given to the front or bare loop per call; also the divisor for the chunk count.
constexpr uint32_t kChunk = kDemoChunkSamples;
// Calls made in each loop that times spcSynInit directly and through the front.
constexpr uint32_t kCalls = 50000000;
// Registry reads made in each timing of registry_read_microseconds.
constexpr uint32_t kSettingsReads = 5000;
// Requests made in each call of request_costs.
constexpr uint32_t kRequests = 200000;
constexpr double kMiB = 1024.0 * 1024.0;
// The volume of the scaled side of the volume pairs, and the factor that pre-scales the other
// side.
constexpr float kVolume = 0.7f;

// Command-line settings; minutes and reps keep their defaults when their flags are absent.
struct Options {
  std::string input;
  std::string front_dir;
  std::string o2_front_dir;
  double minutes = 10;
  int reps = 3;
};

// Reads flag and value pairs; any unknown flag fails. For `--in a.wav --reps`, argc is 4: the loop
// stops at i = 3, and argc % 2 == 0 makes the result false. A non-numeric --minutes or --reps
// gives 0 from atof or atoi and is rejected by the checks below.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--in")
      o.input = argv[i + 1];
    else if (arg == "--front")
      o.front_dir = argv[i + 1];
    else if (arg == "--o2-front")
      o.o2_front_dir = argv[i + 1];
    else if (arg == "--minutes")
      o.minutes = std::atof(argv[i + 1]);
    else if (arg == "--reps")
      o.reps = std::atoi(argv[i + 1]);
    else
      return false;
  }
  // An input file is required. An odd argc means every flag got a value.
  return !o.input.empty() && o.minutes > 0 && o.reps > 0 && argc % 2 == 1;
}

// Looks up an export and casts it to the function type through void*; GetProcAddress gives null
// when the export is absent.
template <typename Function>
Function entry(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The size field must be set before the call; the zeroed struct is returned if the call fails.
PROCESS_MEMORY_COUNTERS memory() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

// Results of one way of playing the input, across all its runs. Rows hold the minimum time per
// speed and counts gathered from the sink after each run.
struct Row {
  // Best (lowest) seconds per speed, starting at 1e30 so the first run always replaces it.
  double best[kSpeedCount];
  // Overwritten on every run, so it holds the last run's ratio, not the best run's.
  double ratio[kSpeedCount];  // output / input duration
  int32_t largest = 0;
  // Summed over every run added to this row, not a per-run figure.
  uint64_t odd = 0;
  Row() {
    std::fill(best, best + kSpeedCount, 1e30);
    std::fill(ratio, ratio + kSpeedCount, 0.0);
  }
  // Reads the sink, so it must follow the run it records, and the sink must be reset before that
  // run.
  void add(size_t speed, double seconds, size_t input_samples) {
    best[speed] = std::min(best[speed], seconds);
    // Halves the sink's byte count into 16-bit samples. At speed 2.0, output near half the input
    // gives a ratio near 0.5.
    ratio[speed] =
        static_cast<double>(bench::g_sink.bytes / 2) / static_cast<double>(input_samples);
    largest = std::max(largest, bench::g_sink.largest);
    odd += bench::g_sink.odd;
  }
};

void print_header() {
  std::printf("| speed |");
  for (float s : kSpeeds) std::printf(" %.1f |", static_cast<double>(s));
  std::printf("\n|---|");
  for (size_t i = 0; i < kSpeedCount; ++i) std::printf("---:|");
  std::printf("\n");
}

// Each speed's figure is audio seconds over best seconds; 600 s of audio processed in 2 s prints
// 300x.
void print_realtime(const char* name, const Row& row, double audio_seconds) {
  std::printf("| %s |", name);
  for (double t : row.best) std::printf(" %.0fx |", audio_seconds / t);
  std::printf("\n");
}

// Percent of a row's best time over the bare row's at each speed; 1.10 s against 1.00 s prints
// +10.0%.
void print_cost(const char* name, const Row& row, const Row& bare) {
  std::printf("| %s |", name);
  for (size_t i = 0; i < kSpeedCount; ++i)
    std::printf(" %+.1f%% |", (row.best[i] / bare.best[i] - 1.0) * 100.0);
  std::printf("\n");
}

// Prints the -O3 against -O2 table and judges the build goal from the rows run_build_pairs filled.
void print_build_pairs(const bench::BuildPairs (&rows)[kBuildSpeedCount], size_t input_samples,
                       int pairs) {
  // Million input samples a second; 13230000 samples in 2 s gives 6.62.
  const auto rate = [&](double seconds) {
    return static_cast<double>(input_samples) / seconds / 1e6;
  };
  std::printf("### voxgate.dll's Sonic (-O3) against the same front with Sonic at -O2\n\n");
  std::printf(
      "The same front twice in this process, each beside its own copy of the demo engine: as "
      "built (Sonic at -O3, SSE2) and over Sonic at -O2 (SSE2), memory mode, volume 1.0, "
      "%u-sample chunks. One untimed run of each compares their output byte for byte; then %d "
      "adjacent pairs of runs per speed, the order alternating; medians.\n\n",
      kChunk, pairs);
  std::printf("| speed |");
  for (float s : kBuildSpeeds) std::printf(" %.1f |", double{s});
  std::printf("\n|---|");
  for (size_t i = 0; i < kBuildSpeedCount; ++i) std::printf("---:|");
  std::printf("\n| voxgate.dll, million input samples a second |");
  for (const auto& r : rows) std::printf(" %.2f |", rate(r.median_seconds));
  std::printf("\n| over Sonic at -O2, million input samples a second |");
  for (const auto& r : rows) std::printf(" %.2f |", rate(r.median_other_seconds));
  std::printf("\n| times as fast, median of the pairs |");
  for (const auto& r : rows) std::printf(" %.2f |", r.median_ratio);
  std::printf("\n| output, byte for byte |");
  for (const auto& r : rows) {
    if (r.output.same)
      std::printf(" same, %llu bytes |", static_cast<unsigned long long>(r.output.kept_bytes));
    else
      std::printf(" DIFFERENT from byte %llu |",
                  static_cast<unsigned long long>(r.output.first_difference));
  }
  bool met = true;
  // The goal needs both identical output and a median ratio of at least kBuildGoal at every build
  // speed; one failing speed prints MISSED.
  for (const auto& r : rows) met = met && r.output.same && r.median_ratio >= kBuildGoal;
  std::printf(
      "\n\nGoal (at least %.1f times as fast at each of these speeds, median of the pairs, and "
      "the same bytes): %s.\n\n",
      kBuildGoal, met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: stage_bench --in SPEECH.wav [--minutes 10] [--reps 3] [--front DIR] "
                 "[--o2-front DIR]\n");
    return 2;
  }
  std::vector<int16_t> speech;
  std::string error;
  // An empty file fails too. The message falls back to "empty input" when the reader left no error
  // text.
  if (!voxwav::read_wav_file(o.input, speech, error) || speech.empty()) {
    std::fprintf(stderr, "stage_bench: %s\n", error.empty() ? "empty input" : error.c_str());
    return 1;
  }
  // Target length in samples. Whole copies of the speech are appended until it is reached, so
  // input ends at least that long; 4 s of speech for a 10 s target gives three copies, 12 s.
  const auto wanted = static_cast<size_t>(o.minutes * 60 * voxwav::kSampleRate);
  std::vector<int16_t> input;
  // The input never exceeds wanted + speech.size(), so this one reserve covers every insert below.
  input.reserve(wanted + speech.size());
  while (input.size() < wanted) input.insert(input.end(), speech.begin(), speech.end());
  const double audio_seconds = voxwav::duration_seconds(input.size());
  // Rounds up, so a final partial chunk counts as a chunk.
  const size_t chunks = (input.size() + kChunk - 1) / kChunk;
  // What the stream sees at volume 0.7: the volume-1.0 runs on it time everything but the scaling.
  std::vector<int16_t> prescaled = input;
  // The whole input is scaled once here, outside any timing. The count is narrowed to the int32_t
  // that scale_samples takes.
  voxgate::scale_samples(prescaled.data(), static_cast<int32_t>(prescaled.size()),
                         voxgate::float_bits(kVolume));

  demo::FrontClient front;
  if (!demo::load_front(o.front_dir, front, error)) {
    std::fprintf(stderr, "stage_bench: %s\n", error.c_str());
    return 1;
  }
  // Handle to the engine module already loaded by the front; taken before o2_front loads its own
  // copy, so it names the first.
  HMODULE engine = GetModuleHandleA("voxgate2.dll");
  // Counters before any speaking: the working set already holds the input and prescaled buffers.
  const PROCESS_MEMORY_COUNTERS before = memory();

  // Registry mode first: the first setboost/setvolume switches the front to memory mode for good.
  Row bare, registry, memory_mode;
  // Filled only after the build pairs, once the front is in memory mode.
  bench::VolumePairs volume_pairs[kSpeedCount];
  // Zero means not yet taken; it is set after the first front run only.
  SIZE_T peak_while_speaking = 0;
  std::fprintf(stderr, "registry mode");
  for (int rep = 0; rep < o.reps; ++rep) {
    for (size_t s = 0; s < kSpeedCount; ++s) {
      // Speed as a rounded percent for the registry: 1.5 gives 150, 0.5 gives 50.
      const auto percent = static_cast<uint32_t>(kSpeeds[s] * 100.0f + 0.5f);
      if (!demo::write_registry_settings(percent, 100, error)) {
        std::fprintf(stderr, "stage_bench: %s\n", error.c_str());
        return 1;
      }
      bench::reset_sink();
      // Each reset_sink comes just before its run, so Row::add reads only that run's deliveries.
      registry.add(s, bench::run_front(front, input.data(), input.size(), kChunk), input.size());
      if (peak_while_speaking == 0) peak_while_speaking = memory().PeakWorkingSetSize;
      bench::reset_sink();
      // The bare loop runs right after the front at the same speed, so both see similar machine
      // load. Bare is also added in the memory-mode loop, so its best spans 2 × reps runs per
      // speed.
      bare.add(s, bench::run_bare_sonic(input.data(), input.size(), kChunk, kSpeeds[s]),
               input.size());
      std::fprintf(stderr, ".");
    }
  }
  std::fprintf(stderr, "\nmemory mode");
  for (int rep = 0; rep < o.reps; ++rep) {
    for (size_t s = 0; s < kSpeedCount; ++s) {
      // Volume 1.0 keeps the front's scaling out of these timings.
      front.set_boost(kSpeeds[s]);
      front.set_volume(1.0f);
      bench::reset_sink();
      memory_mode.add(s, bench::run_front(front, input.data(), input.size(), kChunk), input.size());
      bench::reset_sink();
      bare.add(s, bench::run_bare_sonic(input.data(), input.size(), kChunk, kSpeeds[s]),
               input.size());
      std::fprintf(stderr, ".");
    }
  }
  // Always odd, so a median is one pair's own value; reps 3 gives 13 pairs.
  const int pairs = 4 * o.reps + 1;
  // After the engine's handle is taken above: this front loads another copy of the engine.
  demo::FrontClient o2_front;
  // Without --o2-front, the folder sonic-o2 beside this program is used.
  if (!demo::load_front(
          o.o2_front_dir.empty() ? demo::own_directory() + "\\sonic-o2" : o.o2_front_dir, o2_front,
          error)) {
    std::fprintf(stderr, "stage_bench: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "\nagainst Sonic at -O2, %d pairs", pairs);
  // One entry per build speed, each from run_build_pairs over the same input and chunking as
  // above.
  bench::BuildPairs build_pairs[kBuildSpeedCount];
  for (size_t s = 0; s < kBuildSpeedCount; ++s) {
    build_pairs[s] = bench::run_build_pairs(front, o2_front, input.data(), input.size(), kChunk,
                                            kBuildSpeeds[s], pairs);
    std::fprintf(stderr, ".");
  }
  // Unloaded once the build pairs are done; later measurements use only the first front.
  FreeLibrary(o2_front.module);
  std::fprintf(stderr, "\nvolume %.1f against pre-scaled 1.0, %d pairs", double{kVolume}, pairs);
  // Each speed is set by set_boost before its pairs. run_volume_pairs gets both the raw input,
  // played at kVolume, and the pre-scaled copy, played at 1.0.
  for (size_t s = 0; s < kSpeedCount; ++s) {
    front.set_boost(kSpeeds[s]);
    volume_pairs[s] = bench::run_volume_pairs(front, input.data(), prescaled.data(), input.size(),
                                              kChunk, kVolume, pairs);
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\nvolume loop\n");
  // Runs the loop on the benchmark's own copy of scale_samples, with o.reps reps.
  const bench::ScaleCost loop_cost = bench::measure_scale_cost(input, o.reps);
  std::fprintf(stderr, "calls and settings reads\n");

  // Both pointers name spcSynInit: one in the engine, one in the front, so their difference is the
  // forwarding cost.
  const auto direct = entry<bench::IdleEntry>(engine, "spcSynInit");
  const auto forwarded = entry<bench::IdleEntry>(front.module, "spcSynInit");
  double direct_ns = 1e30, forwarded_ns = 1e30;
  // The two loops alternate within each of 5 reps, and each keeps its own minimum.
  for (int rep = 0; rep < 5; ++rep) {
    direct_ns = std::min(direct_ns, bench::ns_per_call(direct, kCalls));
    forwarded_ns = std::min(forwarded_ns, bench::ns_per_call(forwarded, kCalls));
  }
  // Speed 1.0 here, set in memory mode.
  front.set_boost(1.0f);  // memory mode: no registry read in the request's cost
  bench::RequestCosts requests;
  // Start high so the first rep's figures replace them. refused_result is simply the last rep's.
  requests.empty_ns = requests.refused_ns = 1e30;
  for (int rep = 0; rep < 5; ++rep) {
    const bench::RequestCosts r = bench::request_costs(front, kRequests);
    requests.empty_ns = std::min(requests.empty_ns, r.empty_ns);
    requests.refused_ns = std::min(requests.refused_ns, r.refused_ns);
    requests.refused_result = r.refused_result;
  }
  // Settings are written once, before the read timing, so each timed read finds a value at 150
  // percent speed and 100 volume.
  demo::write_registry_settings(150, 100, error);
  double read_us = 1e30;
  for (int rep = 0; rep < o.reps; ++rep)
    read_us = std::min(read_us, bench::registry_read_microseconds(kSettingsReads));
  // Taken after every measurement, so PeakWorkingSetSize covers the whole benchmark.
  const PROCESS_MEMORY_COUNTERS after = memory();

  std::printf("### Stage throughput under Wine\n\n");
  std::printf(
      "%.1f s of speech (repeated espeak-ng output) in %u-sample engine chunks, %zu chunks per "
      "run; best of %d runs; x realtime = seconds of input audio per second of processing.\n\n",
      audio_seconds, kChunk, chunks, o.reps);
  print_header();
  print_realtime("bare Sonic, same chunking", bare, audio_seconds);
  print_realtime("front, memory mode (volume 1.0)", memory_mode, audio_seconds);
  print_cost("front cost over bare, memory mode", memory_mode, bare);
  print_realtime("front, registry mode (volume 100%)", registry, audio_seconds);
  print_cost("front cost over bare, registry mode", registry, bare);
  std::printf("| output / input duration (front, memory mode) |");
  for (double r : memory_mode.ratio) std::printf(" %.4f |", r);
  std::printf("\n\n");
  std::printf(
      "Largest delivery to the host: %d bytes (limit 22050); odd-sized deliveries: %llu.\n\n",
      std::max(registry.largest, memory_mode.largest),
      static_cast<unsigned long long>(registry.odd + memory_mode.odd));
  bool goal_met = true;
  // Speed 1.0 is left out of this goal. 1.02 s against 1.00 s is 2% over and passes; 1.04 s fails.
  for (size_t s = 0; s < kSpeedCount; ++s)
    if (kSpeeds[s] != 1.0f && memory_mode.best[s] / bare.best[s] - 1.0 > 0.03) goal_met = false;
  std::printf(
      "Memory-mode goal (front at most 3%% over bare Sonic at 0.5, 1.5, 2.0 and 3.0): %s.\n\n",
      goal_met ? "met" : "MISSED");

  print_build_pairs(build_pairs, input.size(), pairs);

  std::printf("### Volume %.1f against volume 1.0 on the same samples\n\n", double{kVolume});
  std::printf(
      "Memory mode. The volume-1.0 runs play the input scaled by %.1f beforehand, so the stream "
      "sees the same samples in both; the difference is the front's scaling. %d adjacent pairs "
      "of runs per speed, the order alternating; best run of each side, and the median over the "
      "pairs of the time ratio.\n\n",
      double{kVolume}, pairs);
  print_header();
  std::printf("| front, volume %.1f |", double{kVolume});
  for (const auto& p : volume_pairs) std::printf(" %.0fx |", audio_seconds / p.best_scaled);
  std::printf("\n| front, volume 1.0, input pre-scaled by %.1f |", double{kVolume});
  for (const auto& p : volume_pairs) std::printf(" %.0fx |", audio_seconds / p.best_prescaled);
  std::printf("\n| cost of volume %.1f over pre-scaled 1.0 (best runs) |", double{kVolume});
  for (const auto& p : volume_pairs)
    std::printf(" %+.1f%% |", (p.best_scaled / p.best_prescaled - 1.0) * 100.0);
  std::printf("\n| the same, median of the pairs |");
  for (const auto& p : volume_pairs) std::printf(" %+.1f%% |", (p.median_ratio - 1.0) * 100.0);
  std::printf("\n| speed of volume %.1f / pre-scaled 1.0 (best runs) |", double{kVolume});
  for (const auto& p : volume_pairs) std::printf(" %.2f |", p.best_prescaled / p.best_scaled);
  std::printf("\n| scaling in the front, ns a sample (best runs) |");
  for (const auto& p : volume_pairs)
    std::printf(" %.2f |",
                (p.best_scaled - p.best_prescaled) / static_cast<double>(input.size()) * 1e9);
  std::printf("\n\n");
  // Judged on the best runs, as the other goals of this benchmark: the fastest run is the one
  // least disturbed by the rest of the machine. The median shows how much the load moved.
  bool half_speed_met = false, three_percent_met = true;
  // Speed 1.0 is judged on the half-speed goal and every other speed on the 3% goal.
  for (size_t s = 0; s < kSpeedCount; ++s) {
    // Time at kVolume over time at pre-scaled 1.0; 1.0 / ratio is the relative speed.
    const double ratio = volume_pairs[s].best_scaled / volume_pairs[s].best_prescaled;
    // A ratio of 1.8 gives 0.56, which meets the half-speed goal; a ratio above 2.0 misses it.
    if (kSpeeds[s] == 1.0f)
      half_speed_met = 1.0 / ratio >= 0.5;
    else if (ratio - 1.0 > 0.03)
      three_percent_met = false;
  }
  std::printf(
      "Goal at speed 1.0 (volume %.1f at least half as fast as pre-scaled 1.0, best runs): %s.\n\n",
      double{kVolume}, half_speed_met ? "met" : "MISSED");
  std::printf(
      "Goal at speeds 0.5, 1.5, 2.0 and 3.0 (volume %.1f at most 3%% over pre-scaled 1.0, best "
      "runs): %s.\n\n",
      double{kVolume}, three_percent_met ? "met" : "MISSED");
  std::printf("### Volume loop under Wine\n\n| figure | ns per sample |\n|---|---:|\n");
  std::printf("| volume 0.7, one 1024-sample chunk in cache | %.3f |\n", loop_cost.in_cache_ns);
  std::printf("| volume 0.7, the %.0f s input once, 1024-sample chunks | %.3f |\n\n", audio_seconds,
              loop_cost.over_memory_ns);
  std::printf(
      "The loop of the benchmark's own copy of the core, built as voxgate.dll's; best of "
      "%d runs.\n\n",
      o.reps);

  std::printf("### Forwarded call\n\n| call | ns per call |\n|---|---:|\n");
  std::printf("| engine's spcSynInit, called directly | %.2f |\n", direct_ns);
  std::printf("| voxgate.dll's spcSynInit (forwarding jmp) | %.2f |\n", forwarded_ns);
  std::printf("| difference | %.2f (goal: within 1 ns, %s) |\n\n", forwarded_ns - direct_ns,
              forwarded_ns - direct_ns <= 1.0 ? "met" : "MISSED");
  std::printf("Best of 5 loops of %u calls each; both include the same loop overhead.\n\n", kCalls);

  std::printf(
      "### Speak request: the one-request guard\n\n| request | ns per request |\n|---|---:|\n");
  std::printf("| empty request (the engine plays nothing), memory mode | %.1f |\n",
              requests.empty_ns);
  std::printf(
      "| request refused while another is under way (result %d): call, guard, return | "
      "%.2f |\n",
      requests.refused_result, requests.refused_ns);
  std::printf("| forwarded call, for comparison (call, jmp, return) | %.2f |\n", forwarded_ns);
  std::printf(
      "| guard's cost per request, at most (refused request less forwarded call) | %.2f |\n\n",
      requests.refused_ns - forwarded_ns);
  std::printf(
      "Best of 5 loops of %u requests each. Every request takes the guard once (one interlocked "
      "exchange on entry, one store on exit); a refused request does nothing else.\n\n",
      kRequests);

  // Index 2 of kSpeeds is speed 1.5; the best whole-input time is spread evenly over the chunks,
  // in microseconds.
  const double chunk_us = memory_mode.best[2] / static_cast<double>(chunks) * 1e6;
  // The chunk's length in real time, in microseconds: kChunk samples at the sample rate.
  const double chunk_real_us = kChunk * 1e6 / voxwav::kSampleRate;
  std::printf("### Settings read (registry mode)\n\n| figure | value |\n|---|---:|\n");
  std::printf("| one read: open key, read value, close (Wine registry) | %.1f us |\n", read_us);
  std::printf("| chunk processing time, memory mode, speed 1.5 | %.1f us |\n", chunk_us);
  // A registry-mode chunk is taken as one read plus the chunk's own work; a 20 us read and a 60 us
  // chunk give 25%.
  std::printf("| share of a chunk's processing time in registry mode | %.0f%% |\n",
              read_us / (read_us + chunk_us) * 100.0);
  std::printf("| share of a chunk's real-time duration (%.1f ms) | %.3f%% |\n\n",
              chunk_real_us / 1000.0, read_us / chunk_real_us * 100.0);

  std::printf("### Memory under Wine\n\n| figure | MiB |\n|---|---:|\n");
  // The input's size in MiB, at two bytes a sample.
  std::printf("| working set before speaking (holds the %.1f MiB input) | %.1f |\n",
              static_cast<double>(input.size() * 2) / kMiB,
              static_cast<double>(before.WorkingSetSize) / kMiB);
  std::printf("| peak working set after the first %.0f s request | %.1f |\n", audio_seconds,
              static_cast<double>(peak_while_speaking) / kMiB);
  std::printf("| peak working set at the end of the benchmark | %.1f |\n\n",
              static_cast<double>(after.PeakWorkingSetSize) / kMiB);
  // The front is unloaded only after all printing.
  FreeLibrary(front.module);
  return 0;
}
