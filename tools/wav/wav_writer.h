// Writes a WAV file (16-bit PCM mono, 22050 Hz) as its samples arrive, so that hours of speech
// never have to be held in memory: a header with zero sizes first, the samples appended through a
// large buffer, and the sizes filled in by finish().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace voxwav {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (or truncates) `path` and writes the header. False with `error` set on failure.
  bool open(const std::string& path, std::string& error);

  // Appends samples. A write error, or data past the 4 GiB a WAV's sizes can state, is kept and
  // reported by finish(); later appends are ignored.
  void append(const int16_t* samples, size_t count);

  // Fills in the header's sizes and closes the file. False with `error` set when any write failed.
  bool finish(std::string& error);

  size_t samples_written() const { return samples_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  size_t samples_ = 0;
  bool failed_ = false;
  bool too_long_ = false;
};

}  // namespace voxwav
