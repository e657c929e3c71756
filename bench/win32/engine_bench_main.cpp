// engine_bench: the real engine (eSpeak, voxgate2.dll) alone against the same engine through
// voxgate.dll, under Wine. Prints Markdown tables; it checks nothing and fails only when it
// cannot run.
//
//   engine_bench [--dir DIR] [--pairs 25]
//
// DIR (default: this program's folder) holds voxgate.dll, the engine voxgate2.dll with its
// espeak-data, and engine-tap\: another voxgate.dll beside the engine tap (engine_tap.h), which
// passes requests on to DIR's engine and counts what it delivers to the front.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "engine_tap.h"
#include "front_client.h"
#include "stop_cost.h"

namespace {

// The text of every request. Its strlen is printed as the paragraph's length.
const char kParagraph[] =
    "A screen reader speaks everything its user does: every key, every line of a document, every "
    "item of a menu. Many of its users set the speech far faster than a listener new to it could "
    "follow, and they stop it in the middle of a sentence as soon as they have heard enough. What "
    "counts for them is how soon the first sound comes after a key is pressed, and that the voice "
    "stays clear at any speed.";
// Columns of both tables, and the boosts set on both fronts.
const float kSpeeds[] = {1.0f, 1.5f, 2.0f};
constexpr size_t kSpeedCount = sizeof kSpeeds / sizeof kSpeeds[0];
// Sample rate used to turn the host's and tap's sample counts into seconds and milliseconds.
constexpr double kRate = 22050.0;

// An empty dir means this program's own folder.
struct Options {
  std::string dir;
  int pairs = 25;
};

// Same flag and value pairing as the stage benchmark. A lone trailing flag leaves argc even and
// fails, and a non-numeric --pairs gives 0 and is rejected.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--dir")
      o.dir = argv[i + 1];
    else if (arg == "--pairs")
      o.pairs = std::atoi(argv[i + 1]);
    else
      return false;
  }
  return o.pairs > 0 && argc % 2 == 1;
}

// What the host saw of one request.
struct Heard {
  // now_seconds() just before the speak call; host() measures its first-sample time from it.
  double start = 0;
  double first = 0;  // when the first sample arrived, seconds since start; 0 if none did
  // Total 16-bit samples delivered to host() in this request.
  uint64_t samples = 0;
  uint64_t engine_samples_before_first = 0;  // from the tap, when there is one
};

// Written by host() during a speak call; speak() clears it before each request and copies it out
// after.
Heard g_heard;
// Non-null only while the tapped front is timed, so host() reads tap counts only for those
// requests.
tap_counts_fn g_tap = nullptr;

// The host callback. It always answers 1, so the engine is never told to stop here.
int32_t __stdcall host(int16_t*, int32_t bytes) {
  // A delivery under one sample is ignored and does not count as the first.
  if (bytes < 2) return 1;
  // Only the first delivery with samples records the first-sample time and the tap's count at that
  // moment.
  if (g_heard.samples == 0) {
    g_heard.first = bench::now_seconds() - g_heard.start;
    if (g_tap != nullptr) g_heard.engine_samples_before_first = g_tap()->samples;
  }
  // Bytes are halved into samples; an odd trailing byte is dropped.
  g_heard.samples += static_cast<uint64_t>(bytes) / 2;
  return 1;
}

struct Request {
  double seconds = 0;
  Heard heard;
};

// Times one request of kParagraph through `fn` with host() as the callback.
bool speak(voxgate_speak_fn fn, Request& r) {
  g_heard = Heard{};
  // The request takes the paragraph's address as a uint32_t.
  const auto text = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kParagraph));
  g_heard.start = bench::now_seconds();
  const int32_t result = fn(text, 0, 0, 0, 0, host);
  r.seconds = bench::now_seconds() - g_heard.start;
  r.heard = g_heard;
  if (result != 0) std::fprintf(stderr, "engine_bench: spcSynSpeak returned %d\n", result);
  // A request that returned 0 but delivered nothing still counts as a failure.
  return result == 0 && g_heard.samples > 0;
}

// Takes its vector by value, so sorting leaves the caller's data as it was. An even count averages
// the middle two: {1, 2, 3, 4} gives 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Medians for one speed, filled after that speed's pairs and tap runs.
struct SpeedRow {
  double engine_ms = 0, front_ms = 0, share = 0;
  double engine_first_ms = 0, front_first_ms = 0;  // wall clock to the host's first sample
  double input_seconds = 0;                        // the engine's audio for the paragraph
  double before_first_ms = 0, first_chunk_ms = 0;  // ms of input, from the tap
};

// The engine's chunk lengths for the stop table: its own, and one that makes several deliveries
// of the front per chunk (ESPEAK_ENGINE_BUFFER_MS, read when the engine loads eSpeak).
struct ChunkLength {
  // A string of milliseconds put into ESPEAK_ENGINE_BUFFER_MS before the engine reloads.
  const char* buffer_ms;  // null: the engine's own 200 ms
  const char* label;
};
// Rows of the stop table, in order; the first uses the engine's own length.
const ChunkLength kChunkLengths[] = {{nullptr, "200 ms"}, {"2000", "2 s"}};
constexpr size_t kChunkLengthCount = sizeof kChunkLengths / sizeof kChunkLengths[0];

// Loads eSpeak again with the chunk length `buffer_ms` (null: its own) and makes one untimed
// request, as the first after a load reads the synthesizer's data.
bool reload_engine(HMODULE engine, const char* buffer_ms, voxgate_speak_fn engine_speak) {
  using EngineCall = int32_t(__stdcall*)();
  // Both entries come from the engine itself, not the front, so the reload bypasses voxgate.dll.
  const auto term =
      reinterpret_cast<EngineCall>(reinterpret_cast<void*>(GetProcAddress(engine, "spcSynTerm")));
  const auto init =
      reinterpret_cast<EngineCall>(reinterpret_cast<void*>(GetProcAddress(engine, "spcSynInit")));
  // Either entry missing fails the reload before anything changes.
  if (term == nullptr || init == nullptr) return false;
  // A null value deletes the variable, so the engine falls back to its own chunk length.
  SetEnvironmentVariableA("ESPEAK_ENGINE_BUFFER_MS", buffer_ms);
  Request warm;
  // The variable must be set before init loads eSpeak. Short-circuit order means a failed term
  // skips init, and a failed init skips the warm request.
  return term() == 0 && init() == 0 && speak(engine_speak, warm);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: engine_bench [--dir DIR] [--pairs 25]\n");
    return 2;
  }
  // Every DLL is found through this one folder: the front, its engine, and the engine-tap copies.
  const std::string dir = o.dir.empty() ? demo::own_directory() : o.dir;
  std::string error;
  demo::FrontClient front, tapped;
  if (!demo::load_front(dir, front, error) ||
      !demo::load_front(dir + "\\engine-tap", tapped, error)) {
    std::fprintf(stderr, "engine_bench: %s\n", error.c_str());
    return 1;
  }
  // Handles are looked up by full path, because the engine and the tap share one file name and
  // differ only by folder.
  HMODULE engine = GetModuleHandleA((dir + "\\voxgate2.dll").c_str());
  HMODULE tap = GetModuleHandleA((dir + "\\engine-tap\\voxgate2.dll").c_str());
  const auto engine_speak = reinterpret_cast<voxgate_speak_fn>(
      reinterpret_cast<void*>(GetProcAddress(engine, "spcSynSpeak")));
  const auto counts =
      reinterpret_cast<tap_counts_fn>(reinterpret_cast<void*>(GetProcAddress(tap, "tap_counts")));
  // A missing engine speak entry or tap counter ends the run before any request.
  if (engine_speak == nullptr || counts == nullptr) {
    std::fprintf(stderr, "engine_bench: no engine or no tap in %s\n", dir.c_str());
    return 1;
  }

  // The first request loads the synthesizer's data: not timed.
  Request warm;
  if (!speak(engine_speak, warm)) return 1;

  SpeedRow rows[kSpeedCount];
  for (size_t s = 0; s < kSpeedCount; ++s) {
    std::fprintf(stderr, "speed %.1f", double{kSpeeds[s]});
    // Both fronts get the speed, so the timed pairs and the tap runs below match.
    for (const demo::FrontClient* f : {&front, &tapped}) {
      f->set_boost(kSpeeds[s]);
      f->set_volume(1.0f);
    }
    std::vector<double> alone, through, share, alone_first, through_first, input, before, chunk;
    for (int pair = 0; pair < o.pairs; ++pair) {
      Request a, f;
      // Even pairs run the engine alone first and odd pairs the front first, so order effects fall
      // on both sides alike.
      const bool engine_first = pair % 2 == 0;
      if (!speak(engine_first ? engine_speak : front.speak, engine_first ? a : f) ||
          !speak(engine_first ? front.speak : engine_speak, engine_first ? f : a))
        return 1;
      alone.push_back(a.seconds * 1e3);
      through.push_back(f.seconds * 1e3);
      // Share of the through-front time that the front adds; 110 ms through and 100 ms alone give
      // 0.091, printed 9.1%.
      share.push_back((f.seconds - a.seconds) / f.seconds);
      alone_first.push_back(a.heard.first * 1e3);
      through_first.push_back(f.heard.first * 1e3);
      // Seconds of audio the engine produced alone; its median is the divisor of the per-second
      // row.
      input.push_back(static_cast<double>(a.heard.samples) / kRate);
      std::fprintf(stderr, ".");
    }
    // Set only around these three tapped requests and cleared after, so host() reads the tap only
    // for them.
    g_tap = counts;
    for (int i = 0; i < 3; ++i) {
      Request t;
      if (!speak(tapped.speak, t)) return 1;
      // Engine audio the tap had counted when the host's first sample came, in ms.
      before.push_back(static_cast<double>(t.heard.engine_samples_before_first) / kRate * 1e3);
      // Read after the request returns, from the same tap counters.
      chunk.push_back(counts()->first_chunk_samples / kRate * 1e3);
    }
    g_tap = nullptr;
    std::fprintf(stderr, "\n");
    SpeedRow& r = rows[s];
    // Medians over the pairs, and over the three tap runs for the last two fields.
    r.engine_ms = median(alone);
    r.front_ms = median(through);
    r.share = median(share);
    r.engine_first_ms = median(alone_first);
    r.front_first_ms = median(through_first);
    r.input_seconds = median(input);
    r.before_first_ms = median(before);
    r.first_chunk_ms = median(chunk);
  }
  // A host that says stop, at the engine's own chunks and at 2-second chunks.
  bench::StopFigures stops[kChunkLengthCount][kSpeedCount];
  for (size_t l = 0; l < kChunkLengthCount; ++l) {
    // Each chunk length needs eSpeak loaded again with its variable, followed by a warm request,
    // before its columns are measured.
    if (!reload_engine(engine, kChunkLengths[l].buffer_ms, engine_speak)) {
      std::fprintf(stderr, "engine_bench: eSpeak did not load again with %s chunks\n",
                   kChunkLengths[l].label);
      return 1;
    }
    for (size_t s = 0; s < kSpeedCount; ++s) {
      std::fprintf(stderr, "a host that says stop: %s chunks, speed %.1f\n", kChunkLengths[l].label,
                   double{kSpeeds[s]});
      tapped.set_boost(kSpeeds[s]);
      // Only the tapped front's boost is set for this speed; measure_stop runs o.pairs pairs over
      // the same paragraph.
      stops[l][s] = bench::measure_stop(engine_speak, tapped.speak, counts, kParagraph, o.pairs);
    }
  }
  // Loads eSpeak back with its own chunk length before the fronts are freed.
  if (!reload_engine(engine, nullptr, engine_speak)) return 1;
  FreeLibrary(tapped.module);
  FreeLibrary(front.module);

  std::printf("### The real engine alone and through the front\n\n");
  std::printf(
      "eSpeak 1.48 (voxgate2.dll built from Debian's source, voice \"en\") speaking a paragraph of "
      "%zu characters, %.1f s of speech; through voxgate.dll in memory mode at volume 1.0. %d "
      "adjacent pairs of requests per speed, the engine alone and through the front, the order "
      "alternating; medians. The engine's state carries from one request to the next, so its "
      "requests differ by a few samples.\n\n",
      std::strlen(kParagraph), rows[0].input_seconds, o.pairs);
  std::printf("| speed |");
  for (float s : kSpeeds) std::printf(" %.1f |", double{s});
  std::printf("\n|---|");
  for (size_t i = 0; i < kSpeedCount; ++i) std::printf("---:|");
  std::printf("\n| engine alone, ms a request |");
  for (const auto& r : rows) std::printf(" %.1f |", r.engine_ms);
  std::printf("\n| engine and front, ms a request |");
  for (const auto& r : rows) std::printf(" %.1f |", r.front_ms);
  std::printf("\n| front's share of a request's time (median of the pairs) |");
  for (const auto& r : rows) std::printf(" %.1f%% |", r.share * 100.0);
  std::printf("\n| front's time a second of speech, ms |");
  // Extra ms through the front per second of speech: 110 ms against 100 ms over 4 s of audio gives
  // 2.50.
  for (const auto& r : rows) std::printf(" %.2f |", (r.front_ms - r.engine_ms) / r.input_seconds);
  std::printf("\n| engine's audio given to the front before the host's first sample, ms |");
  for (const auto& r : rows) std::printf(" %.0f |", r.before_first_ms);
  std::printf("\n| the same without the front: the engine's first chunk, ms |");
  for (const auto& r : rows) std::printf(" %.0f |", r.first_chunk_ms);
  std::printf("\n| first sample at the host, engine alone, ms after the call |");
  for (const auto& r : rows) std::printf(" %.1f |", r.engine_first_ms);
  std::printf("\n| first sample at the host, through the front, ms after the call |");
  for (const auto& r : rows) std::printf(" %.1f |", r.front_first_ms);
  std::printf(
      "\n\nThe engine's audio before the host's first sample is counted by a tap between the "
      "front and the engine (a stand-in voxgate2.dll that passes the request on to the real "
      "engine) in milliseconds of the engine's audio: the host hears nothing until the front has "
      "been given that much. Without the front the host hears the engine's first chunk as it "
      "comes, so "
      "the difference between those two rows is the delay the front adds for a screen-reader "
      "user, after every key.\n\n");

  std::printf("### A host that says stop\n\n");
  std::printf(
      "The same paragraph; the host answers 0 (stop) at its second delivery and 1 (go on) at "
      "every other, as a host that signals a stop on the key press only, and the engine stops at "
      "a 0. With the engine's own 200 ms chunks, and with 2 s "
      "chunks (ESPEAK_ENGINE_BUFFER_MS=2000), which make 4 to 8 deliveries each. %d adjacent pairs "
      "of requests per column, the engine alone and through the front (the engine tap between "
      "them notes when the engine returned), the order alternating; times are medians, counts "
      "the most of any request.\n\n",
      o.pairs);
  std::printf("| chunks, speed |");
  for (const ChunkLength& l : kChunkLengths)
    for (float s : kSpeeds) std::printf(" %s, %.1f |", l.label, double{s});
  std::printf("\n|---|");
  for (size_t i = 0; i < kChunkLengthCount * kSpeedCount; ++i) std::printf("---:|");
  // Prints a row label, then one cell per chunk length and speed, lengths outer and speeds inner,
  // matching the header loops above.
  const auto row = [&](const char* name, auto value) {
    std::printf("\n| %s |", name);
    for (const auto& per_length : stops)
      for (const bench::StopFigures& f : per_length) value(f);
  };
  row("samples the host received after its stop answer (goal 0)", [](const bench::StopFigures& f) {
    std::printf(" %.0f |", static_cast<double>(f.most_samples_after));
  });
  row("chunks the engine played after the stop answer",
      [](const bench::StopFigures& f) { std::printf(" %u |", f.most_chunks_after); });
  row("engine's audio given to the front before the answer, ms",
      [](const bench::StopFigures& f) { std::printf(" %.0f |", f.stopped_at_ms); });
  row("answer to the engine's return, engine alone, microseconds",
      [](const bench::StopFigures& f) { std::printf(" %.1f |", f.engine_alone_ms * 1e3); });
  row("answer to the engine's return, through the front, microseconds",
      [](const bench::StopFigures& f) { std::printf(" %.1f |", f.engine_ms * 1e3); });
  row("answer to the front's return, microseconds",
      [](const bench::StopFigures& f) { std::printf(" %.1f |", f.front_ms * 1e3); });
  std::printf(
      "\n\nThe last two rows differ by the front's own work after the engine returned: emptying "
      "what the stream still holds without delivering it.\n\n");
  return 0;
}
