// The WAV reader and writer: what it writes reads back sample for sample, the chunk walk copes
// with what real writers leave in files, and every other format is refused with a reason.
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wav_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v little-endian into four bytes that already exist; for example, 44100 (0xAC44) gives 44
// AC 00 00 at `at`.
void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A canonical 44-byte header file holding `samples`, then edited by each test.
Bytes wav_of(const std::vector<int16_t>& samples) {
  // The output here is 44 bytes of header plus two bytes per sample.
  return voxwav::encode_wav(samples.data(), samples.size());
}

Bytes file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file; a file that cannot be opened gives no bytes.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool put_file_bytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Returns true only when both the write and the flush left the stream good.
  return static_cast<bool>(out.flush());
}

// Zero, plus and minus one, and both 16-bit extremes check sign and byte order.
const std::vector<int16_t> kSamples = {0, 1, -1, 32767, -32768, 1234, -4321};

TEST(WavRoundTrip, EncodedSamplesParseBackUnchanged) {
  const Bytes bytes = wav_of(kSamples);
  // The expected size is 44 + 2 * 7 = 58 bytes.
  ASSERT_EQ(bytes.size(), 44u + 2 * kSamples.size());
  std::vector<int16_t> got;
  std::string error;
  ASSERT_TRUE(voxwav::parse_wav(bytes.data(), bytes.size(), got, error)) << error;
  EXPECT_EQ(got, kSamples);
}

TEST(WavRoundTrip, FileWrittenReadsBackUnchanged) {
  const std::string path = ::testing::TempDir() + "voxwav_round_trip.wav";
  std::string error;
  ASSERT_TRUE(voxwav::write_wav_file(path, kSamples.data(), kSamples.size(), error)) << error;
  std::vector<int16_t> got;
  ASSERT_TRUE(voxwav::read_wav_file(path, got, error)) << error;
  EXPECT_EQ(got, kSamples);
  std::remove(path.c_str());
}

TEST(WavRoundTrip, EmptyAudioIsAValidFile) {
  const Bytes bytes = voxwav::encode_wav(nullptr, 0);
  // got starts non-empty to show that parse_wav replaces it rather than appending.
  std::vector<int16_t> got = {5};
  std::string error;
  EXPECT_TRUE(voxwav::parse_wav(bytes.data(), bytes.size(), got, error)) << error;
  EXPECT_TRUE(got.empty());
}

// The streaming writer: appended pieces make the same file as writing them at once.
TEST(WavRoundTrip, StreamedPiecesMakeTheSameFileAsOneWrite) {
  const std::string streamed = ::testing::TempDir() + "voxwav_streamed.wav";
  voxwav::WavWriter writer;
  std::string error;
  ASSERT_TRUE(writer.open(streamed, error)) << error;
  writer.append(kSamples.data(), 3);
  // A zero-length append in between must leave the file unchanged.
  writer.append(kSamples.data() + 3, 0);
  writer.append(kSamples.data() + 3, kSamples.size() - 3);
  EXPECT_EQ(writer.samples_written(), kSamples.size());
  ASSERT_TRUE(writer.finish(error)) << error;

  // Byte-for-byte equality means finish leaves the same header sizes as the one-shot encoder.
  EXPECT_EQ(file_bytes(streamed), wav_of(kSamples));
  std::remove(streamed.c_str());
}

TEST(WavRoundTrip, StreamingIntoAnUnwritablePathFailsWithThePath) {
  // The folder does not exist, so opening fails, and the message must name the path.
  const std::string path = ::testing::TempDir() + "no_such_folder/x.wav";
  voxwav::WavWriter writer;
  std::string error;
  EXPECT_FALSE(writer.open(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(WavChunkWalk, SkipsAnOddSizedChunkAndItsPadByteBeforeData) {
  const Bytes plain = wav_of(kSamples);
  // RIFF header + fmt chunk (36 bytes), then a 3-byte LIST chunk padded to 4, then data.
  Bytes bytes(plain.begin(), plain.begin() + 36);
  // The chunk has size 3, three bytes of body and one pad byte, 12 bytes in all. The walk must
  // skip 8 + 3 + 1 bytes to reach the data.
  const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  bytes.insert(bytes.end(), list, list + sizeof list);
  bytes.insert(bytes.end(), plain.begin() + 36, plain.end());
  std::vector<int16_t> got;
  std::string error;
  ASSERT_TRUE(voxwav::parse_wav(bytes.data(), bytes.size(), got, error)) << error;
  EXPECT_EQ(got, kSamples);
}

TEST(WavChunkWalk, DataSizeRunningPastTheEndReadsTheWholeSamplesPresent) {
  Bytes bytes = wav_of(kSamples);
  // Offset 40 holds the data chunk's size in the canonical header.
  put32(bytes, 40, 0xFFFFFFFFu);  // what a writer streaming to a pipe leaves
  // The 15 data bytes make 7 whole samples, and the odd byte is dropped.
  bytes.push_back(0x7F);          // half a sample at the end
  std::vector<int16_t> got;
  std::string error;
  ASSERT_TRUE(voxwav::parse_wav(bytes.data(), bytes.size(), got, error)) << error;
  EXPECT_EQ(got, kSamples);
}

struct BadFile {
  const char* name;
  void (*edit)(Bytes&);
  const char* reason;  // part of the message that must appear
};

// Offsets in the canonical header: 8 is the WAVE tag, 12 the fmt chunk's id, 16 its size, 20 the
// format tag, 22 the channel count, 24 the sample rate, 34 the bits per sample, and 36 the start
// of the data chunk.
const BadFile kBadFiles[] = {
    {"not RIFF", [](Bytes& b) { std::memcpy(b.data(), "RIFX", 4); }, "not a RIFF WAVE"},
    {"not WAVE", [](Bytes& b) { std::memcpy(b.data() + 8, "AVI ", 4); }, "not a RIFF WAVE"},
    {"stereo", [](Bytes& b) { b[22] = 2; }, "2 channel(s)"},
    {"44100 Hz", [](Bytes& b) { put32(b, 24, 44100); }, "44100 Hz"},
    {"8-bit", [](Bytes& b) { b[34] = 8; }, "8-bit"},
    {"float", [](Bytes& b) { b[20] = 3; }, "format 3"},
    {"short fmt", [](Bytes& b) { put32(b, 16, 14); }, "too short"},
    {"no data chunk", [](Bytes& b) { b.resize(36); }, "no data chunk"},
    {"data before fmt", [](Bytes& b) { std::memcpy(b.data() + 12, "junk", 4); }, "before any fmt"},
    {"fmt cut off", [](Bytes& b) { b.resize(30); }, "cut off"},
    {"too short for a header", [](Bytes& b) { b.resize(10); }, "not a RIFF WAVE"},
};

TEST(WavRefusal, EveryOtherFormatIsRefusedWithItsReason) {
  for (const BadFile& bad : kBadFiles) {
    Bytes bytes = wav_of(kSamples);
    bad.edit(bytes);
    // got starts with two samples so the test sees that a refusal empties it.
    std::vector<int16_t> got = {1, 2};
    std::string error;
    EXPECT_FALSE(voxwav::parse_wav(bytes.data(), bytes.size(), got, error)) << bad.name;
    EXPECT_TRUE(got.empty()) << bad.name << ": got " << got.size() << " samples, expected none";
    EXPECT_NE(error.find(bad.reason), std::string::npos)
        << bad.name << ": got message \"" << error << "\", expected it to contain \"" << bad.reason
        << "\"";
  }
}

TEST(WavRefusal, FileErrorsNameThePath) {
  std::vector<int16_t> got;
  std::string error;
  const std::string missing = ::testing::TempDir() + "voxwav_no_such_file.wav";
  EXPECT_FALSE(voxwav::read_wav_file(missing, got, error));
  // The error for a missing file must name its path.
  EXPECT_NE(error.find(missing), std::string::npos) << "got \"" << error << "\"";

  const std::string stereo = ::testing::TempDir() + "voxwav_stereo.wav";
  Bytes bytes = wav_of(kSamples);
  // A channel count of 2 at offset 22 makes a file that can be read but whose format is refused.
  bytes[22] = 2;
  ASSERT_TRUE(put_file_bytes(stereo, bytes));
  EXPECT_FALSE(voxwav::read_wav_file(stereo, got, error));
  // The format refusal is prefixed with the path and "cannot be used".
  EXPECT_NE(error.find(stereo + " cannot be used"), std::string::npos) << "got \"" << error << "\"";
  std::remove(stereo.c_str());
}

}  // namespace
