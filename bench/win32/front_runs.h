// Timed speak requests through the real voxgate.dll and the demo engine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio_sink.h"
#include "front_client.h"
#include "output_compare.h"

namespace bench {

// One spcSynSpeak of `count` samples in chunks of `chunk_samples`, delivered to `host`; returns
// the seconds it took. Speed and volume are whatever the front's settings give (registry or
// memory mode).
double run_front(const demo::FrontClient& front, const int16_t* samples, size_t count,
                 uint32_t chunk_samples, voxgate_audio_callback host = count_audio);

// Volume `volume` on `input` against volume 1.0 on `prescaled` (`input` scaled beforehand, so
// that the stream sees the same samples), in `pairs` adjacent pairs of runs whose order alternates,
// so that a changing load on the machine hits both sides alike. Leaves the front at volume 1.0.
struct VolumePairs {
  double best_scaled = 0;     // seconds, best run at `volume`
  double best_prescaled = 0;  // seconds, best run at 1.0 on the pre-scaled input
  double median_ratio = 0;    // median over the pairs of scaled / pre-scaled time
};
VolumePairs run_volume_pairs(const demo::FrontClient& front, const int16_t* input,
                             const int16_t* prescaled, size_t count, uint32_t chunk_samples,
                             float volume, int pairs);

// The front against another build of it, `other`, at `speed` in memory mode, volume 1.0: one
// untimed run of each whose deliveries are compared byte for byte, then `pairs` adjacent pairs
// of timed runs whose order alternates. Both should hold no output from earlier requests.
struct BuildPairs {
  Comparison output;
  double median_seconds = 0;        // the front's runs
  double median_other_seconds = 0;  // the other build's runs
  double median_ratio = 0;          // over the pairs: the other's time / the front's time
};
BuildPairs run_build_pairs(const demo::FrontClient& front, const demo::FrontClient& other,
                           const int16_t* input, size_t count, uint32_t chunk_samples, float speed,
                           int pairs);

}  // namespace bench
