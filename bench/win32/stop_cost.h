// A host that says stop (answers 0) at its second delivery and 1 at every other, as a host that
// signals a stop on the key press only, on the real engine: alone, and through voxgate.dll with
// the engine tap between the front and the engine, which notes when the engine returned. How much
// the host hears after its answer, and how long the engine and the front take from the answer to
// their return.
#pragma once

#include <cstdint>

#include "engine_tap.h"
#include "voxgate.h"

namespace bench {

struct StopFigures {
  uint64_t most_samples_after = 0;  // the most any request delivered after the stop answer
  uint32_t most_chunks_after = 0;   // the most chunks the engine played after the answer
  double engine_alone_ms = 0;       // answer to the engine's return, without the front (median)
  double engine_ms = 0;             // answer to the engine's return, through the front (median)
  double front_ms = 0;              // answer to the front's return (median)
  double stopped_at_ms = 0;         // the engine's audio before the answer, through the front
};

// `pairs` pairs of requests of `text`, the engine alone and through the front in turn; the front
// is the one beside the tap, its speed already set.
StopFigures measure_stop(voxgate_speak_fn engine_alone, voxgate_speak_fn tapped_front,
                         tap_counts_fn counts, const char* text, int pairs);

}  // namespace bench
