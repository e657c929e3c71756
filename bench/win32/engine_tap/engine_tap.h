// The engine tap: a stand-in voxgate2.dll for the benchmark that passes spcSynSpeak on to the real
// engine, the voxgate2.dll one folder up, and counts the audio that engine hands its caller (the
// front beside the tap). Read from inside the host's callback, the counts say how much of the
// engine's audio the front had been given when the host heard its first sample.
#pragma once

#include <cstdint>

struct TapCounts {
  uint32_t chunks = 0;               // chunks delivered by the engine in the current request
  uint64_t samples = 0;              // the samples in them
  uint32_t first_chunk_samples = 0;  // the first chunk's
  uint32_t load_error = 0;           // 0, or GetLastError() from loading the real engine
  double returned_seconds = 0;       // when the real engine returned (bench::now_seconds)
};

// Exported as "tap_counts": the counts of the current (or last) request; spcSynSpeak resets them.
typedef const TapCounts*(__stdcall* tap_counts_fn)(void);
