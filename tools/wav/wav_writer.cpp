/*
 * Streams samples into a WAV file without holding them in memory. open writes encode_wav's header
 * with zero sizes, append writes raw samples and counts them, and finish seeks back to patch both
 * sizes, then closes. The first write error or overflow is latched in failed_ and too_long_, which
 * stops later appends and is reported by finish.
 */
#include "wav_writer.h"

#include <vector>

#include "wav_file.h"

namespace voxwav {
namespace {

constexpr size_t kHeaderSize = 44;
// The largest data chunk whose RIFF size (data + 36) still fits in 32 bits, in whole samples.
constexpr uint64_t kMaxDataBytes = (0xFFFFFFFFull - 36) & ~1ull;

}  // namespace

WavWriter::~WavWriter() {
  // A file that finish never closed is closed here, and its header keeps zero sizes.
  if (file_ != nullptr) std::fclose(file_);
}

bool WavWriter::open(const std::string& path, std::string& error) {
  path_ = path;
  samples_ = 0;
  failed_ = too_long_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error = "cannot write " + path;
    return false;
  }
  // A 1 MiB buffer keeps small appends from each reaching the disk.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  const std::vector<uint8_t> header = encode_wav(nullptr, 0);
  if (std::fwrite(header.data(), 1, kHeaderSize, file_) != kHeaderSize) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void WavWriter::append(const int16_t* samples, size_t count) {
  if (file_ == nullptr || failed_ || count == 0) return;
  // The sum is taken in 64 bits so it cannot wrap. Rejecting it here also keeps samples_ * 2
  // within 32 bits for finish.
  if ((static_cast<uint64_t>(samples_) + count) * 2 > kMaxDataBytes) {
    failed_ = too_long_ = true;
    return;
  }
  // Samples are stored as the processor holds them: little-endian on every target of this code.
  if (std::fwrite(samples, sizeof(int16_t), count, file_) != count) failed_ = true;
  samples_ += count;
}

bool WavWriter::finish(std::string& error) {
  if (file_ == nullptr) {
    error = "cannot write " + path_ + ": it was never opened";
    return false;
  }
  if (!failed_) {
    std::vector<uint8_t> header = encode_wav(nullptr, 0);
    // This cannot overflow, because append never let the data pass kMaxDataBytes.
    const uint32_t data_bytes = static_cast<uint32_t>(samples_ * 2);
    const uint32_t riff_bytes = data_bytes + 36;
    // Bytes 4–7 hold the RIFF size and bytes 40–43 the data size, both little-endian.
    for (int i = 0; i < 4; ++i) {
      header[4 + i] = static_cast<uint8_t>(riff_bytes >> (8 * i));
      header[40 + i] = static_cast<uint8_t>(data_bytes >> (8 * i));
    }
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, kHeaderSize, file_) != kHeaderSize)
      failed_ = true;
  }
  // Nulling file_ keeps the destructor and a repeated finish from closing the file again.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) {
    error = too_long_ ? path_ + " would pass the 4 GiB a WAV file can hold"
                      : "cannot write " + path_ + " (is the disk full?)";
    return false;
  }
  return true;
}

}  // namespace voxwav
