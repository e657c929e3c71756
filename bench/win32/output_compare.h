// Host callbacks for checking that two fronts deliver the same audio: one keeps everything it is
// given, the other compares what it is given with what was kept, sample by sample.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

struct Comparison {
  bool same = true;               // same length and every byte equal
  uint64_t kept_bytes = 0;        // delivered to record_audio
  uint64_t compared_bytes = 0;    // delivered to compare_audio
  uint64_t first_difference = 0;  // byte offset of the first difference, if any
};

// Empties the kept audio (keeping room for `expected_samples`) and the comparison.
void start_recording(size_t expected_samples);
int32_t __stdcall record_audio(int16_t* samples, int32_t bytes);
int32_t __stdcall compare_audio(int16_t* samples, int32_t bytes);
// The comparison so far; a shorter or longer second delivery counts as a difference.
Comparison comparison();
// Gives the kept audio's memory back.
void free_recording();

}  // namespace bench
