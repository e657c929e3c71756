// The tempo and volume stage on a real Sonic stream, with a fake engine and recording hosts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>

#include "float_bits.h"
#include "speech_sample.h"
#include "stage_harness.h"
#include "volume_scale.h"

using namespace stage_test;

namespace {

int32_t speak_with(voxgate::AudioCallback host) { return voxgate::speak(11, 22, 33, 44, 55, host); }

void expect_deliveries_well_formed() {
  for (const Delivery& d : g_deliveries) {
    EXPECT_EQ(d.bytes % 2, 0) << "odd delivery of " << d.bytes << " bytes";
    EXPECT_GT(d.bytes, 0);
    EXPECT_LE(d.bytes, 22050) << "delivery above the transfer buffer";
  }
}

const std::vector<int16_t>& speech() {
  static const std::vector<int16_t> samples = vox_test::load_speech_sample();
  return samples;
}

TEST(VolumeScale, TruncatesTowardZeroAndSaturates) {
  const struct {
    float volume;
    std::vector<int16_t> in, out;
  } cases[] = {
      {0.5f, {100, 3, -3, 1, -1, 0}, {50, 1, -1, 0, 0, 0}},
      {2.0f, {20000, -20000, 16383, -16384}, {32767, -32768, 32766, -32768}},
      {1.0f, {32767, -32768, 5}, {32767, -32768, 5}},
      {0.0f, {32767, -32768}, {0, 0}},
      {-1.0f, {-32768, 100}, {32767, -100}},
      {std::numeric_limits<float>::infinity(), {1, -1, 0}, {32767, -32768, 0}},
      {std::numeric_limits<float>::quiet_NaN(), {1, -1, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<int16_t> samples = c.in;
    voxgate::scale_samples(samples.data(), static_cast<int32_t>(samples.size()),
                           voxgate::float_bits(c.volume));
    EXPECT_EQ(samples, c.out) << "volume " << c.volume;
  }
}

TEST(SafeSpeed, MapsUnsafeFactorsIntoTheStreamsRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in, out;
  } cases[] = {{1.5f, 1.5f},   {0.1f, 0.1f},
               {10.0f, 10.0f}, {0.01f, 0.1f},
               {1000.f, 10.f}, {0.0f, 1.0f},
               {-1.0f, 1.0f},  {inf, 1.0f},
               {-inf, 1.0f},   {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
  for (const auto& c : cases)
    EXPECT_EQ(voxgate::safe_speed(voxgate::float_bits(c.in)), c.out) << "speed " << c.in;
  // Judged by bits: signalling NaNs, negative zero, denormals.
  const struct {
    uint32_t in;
    float out;
  } by_bits[] = {{0x7F800001u, 1.0f}, {0xFF800001u, 1.0f}, {0x7FC00000u, 1.0f},
                 {0xFFC00000u, 1.0f}, {0x80000000u, 1.0f}, {0x00000001u, 0.1f},
                 {0x80000001u, 1.0f}, {0x7F7FFFFFu, 10.0f}};
  for (const auto& c : by_bits)
    EXPECT_EQ(voxgate::safe_speed(c.in), c.out) << "speed bits 0x" << std::hex << c.in;
}

TEST(TempoStage, UnitFactorsPassSpeechThroughWithinEachChunksCallback) {
  ASSERT_FALSE(speech().empty()) << "speech fixture missing";
  BoundStage stage;
  // Varying chunk sizes, one above the transfer buffer.
  std::vector<int16_t> input(speech().begin(), speech().begin() + 30000);
  const std::size_t sizes[] = {1024, 1, 333, 12000, 4096, 777};
  for (std::size_t at = 0, i = 0; at < input.size(); ++i) {
    const std::size_t n = std::min(sizes[i % 6], input.size() - at);
    g_script.push_back(chunk_of(std::vector<int16_t>(input.data() + at, input.data() + at + n)));
    at += n;
  }
  EXPECT_EQ(speak_with(host_a), kEngineResult);
  expect_deliveries_well_formed();
  EXPECT_EQ(delivered(), input);
  for (const Delivery& d : g_deliveries) EXPECT_NE(d.chunk_index, -1) << "delivered after return";
  // Each chunk came out while its own callback ran, in full.
  std::vector<std::size_t> per_chunk(g_script.size(), 0);
  for (const Delivery& d : g_deliveries) per_chunk[d.chunk_index] += d.samples.size();
  for (std::size_t i = 0; i < g_script.size(); ++i)
    EXPECT_EQ(per_chunk[i], g_script[i].samples.size()) << "chunk " << i;
}

TEST(TempoStage, ScalesInPlaceLeavingTheOddByteAndPassesArgumentsThrough) {
  BoundStage stage;
  voxgate::set_volume(0.5f);
  // 7 bytes: three samples and a trailing byte that belongs to no sample.
  Chunk odd{{100, 3, -3, 0x1234}, 7};
  g_script = {odd};
  EXPECT_EQ(speak_with(host_a), kEngineResult);
  EXPECT_EQ(delivered(), (std::vector<int16_t>{50, 1, -1}));
  ASSERT_EQ(g_deliveries.size(), 1u);
  EXPECT_EQ(g_deliveries[0].bytes, 6);
  const std::vector<uint8_t>& after = g_engine.chunk_bytes_after[0];
  EXPECT_EQ(after[6], 0x34) << "the odd byte must stay untouched";
  EXPECT_EQ(after[7], 0x12);
  EXPECT_EQ(int16_t(after[0] | after[1] << 8), 50) << "scaled in the engine's own buffer";
  const uint32_t expected_args[5] = {11, 22, 33, 44, 55};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_engine.args[i], expected_args[i]) << "argument " << i;
}

TEST(TempoStage, ResultsGoBackToTheEngineAndTheHost) {
  BoundStage stage;
  voxgate::set_boost(2.0f);  // the stream holds the first chunks back
  g_script = split(std::vector<int16_t>(speech().begin(), speech().begin() + 20000), 500);
  g_script.push_back(Chunk{{}, 0, true});  // empty chunk with a null pointer
  g_script.push_back(Chunk{{}, -5});       // negative count: treated as 0
  g_host_result = 42;
  EXPECT_EQ(speak_with(host_a), kEngineResult) << "the host's answer at the end is not returned";
  ASSERT_EQ(g_engine.callback_results.size(), g_script.size());
  EXPECT_EQ(g_engine.callback_results.front(), 1) << "nothing ready yet: 1";
  int delivered_chunks = 0;
  std::vector<int> deliveries_of(g_script.size(), 0);
  for (const Delivery& d : g_deliveries)
    if (d.chunk_index >= 0) ++deliveries_of[d.chunk_index];
  for (std::size_t i = 0; i < g_script.size(); ++i) {
    EXPECT_EQ(g_engine.callback_results[i], deliveries_of[i] > 0 ? 42 : 1) << "chunk " << i;
    delivered_chunks += deliveries_of[i] > 0;
  }
  EXPECT_GT(delivered_chunks, 0);
}

// ---- the host's answers: 1 goes on, anything else ends the chunk's deliveries ----------------

// A host that answers 1 up to delivery `at` (counted from 1), `answer` there and `after` at every
// later delivery, against an engine that delivers 2-second chunks (each 4 to 8 reads at these
// speeds) and stops on 0 or goes on.
struct AnswerCase {
  float speed;
  int at;
  int32_t answer;
  int32_t after;
  bool engine_stops_on_zero;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
  return out << "speed " << c.speed << ", answer " << c.answer << " at delivery " << c.at << " and "
             << c.after << " after it, engine "
             << (c.engine_stops_on_zero ? "stops on 0" : "goes on");
}

constexpr std::size_t kTwoSeconds = 44100;

// What a host that always answers 1 hears of `input` at `speed`, in 2-second chunks.
std::vector<int16_t> heard_going_on(const std::vector<int16_t>& input, float speed) {
  BoundStage stage;
  voxgate::set_boost(speed);
  g_script = split(input, kTwoSeconds);
  speak_with(host_a);
  return delivered(0);
}

TEST(HostAnswers, OtherThanOneReachesTheEngineAndNothingIsHeardAfterAStop) {
  ASSERT_GT(speech().size(), 4 * kTwoSeconds) << "speech fixture too short";
  const std::vector<int16_t> next(speech().begin(), speech().begin() + 30000);
  const AnswerCase cases[] = {
      // 0 once, then 1 again, as a host that signals a stop on the key press only.
      {0.5f, 1, 0, 1, true},
      {1.0f, 1, 0, 1, true},
      {1.5f, 1, 0, 1, true},
      // 0 from then on.
      {0.5f, 2, 0, 0, true},
      {1.0f, 2, 0, 0, true},
      {1.5f, 2, 0, 0, true},
      // Anything but go on, once, with an engine that goes on: every sample still comes, in order.
      {0.5f, 2, 2, 1, false},
      {1.0f, 2, 2, 1, false},
      {1.5f, 3, 2, 1, false},
      {1.5f, 5, 0, 1, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c);
    const std::vector<int16_t> going_on = heard_going_on(speech(), c.speed);
    BoundStage stage;
    voxgate::set_boost(c.speed);
    g_script = split(speech(), kTwoSeconds);
    g_answers.assign(static_cast<std::size_t>(c.at - 1), 1);
    g_answers.push_back(c.answer);
    g_host_result = c.after;
    g_engine_stops_on_zero = c.engine_stops_on_zero;
    EXPECT_EQ(speak_with(host_a), kEngineResult);

    ASSERT_GE(g_deliveries.size(), static_cast<std::size_t>(c.at));
    const int stop_chunk = g_deliveries[c.at - 1].chunk_index;
    ASSERT_GE(stop_chunk, 0) << "the answer fell on the request's tail";
    // The engine gets the answer for the chunk in which the host gave it, and 1 for all others.
    const std::vector<int32_t>& results = g_engine.callback_results;
    for (std::size_t i = 0; i < results.size(); ++i)
      EXPECT_EQ(results[i], static_cast<int>(i) == stop_chunk ? c.answer : 1) << "chunk " << i;
    // No delivery after the answer within its chunk.
    std::size_t later_in_chunk = 0;
    for (std::size_t i = static_cast<std::size_t>(c.at); i < g_deliveries.size(); ++i)
      later_in_chunk += g_deliveries[i].chunk_index == stop_chunk;
    EXPECT_EQ(later_in_chunk, 0u) << "deliveries in the chunk after the answer";
    if (c.answer == 0 && c.engine_stops_on_zero) {
      EXPECT_EQ(results.size(), static_cast<std::size_t>(stop_chunk) + 1) << "the engine went on";
      EXPECT_EQ(g_deliveries.size(), static_cast<std::size_t>(c.at))
          << "deliveries after the host said stop";
    } else {
      EXPECT_EQ(results.size(), g_script.size());
      EXPECT_TRUE(delivered(0) == going_on)
          << "heard " << delivered(0).size() << " samples, a host that always goes on hears "
          << going_on.size();
    }
    EXPECT_EQ(sonicSamplesAvailable(stage.stream()), 0) << "output left in the stream";

    // The next request, at speed 1.0, delivers exactly its own samples.
    g_deliveries.clear();
    g_answers.clear();
    g_host_result = 1;
    voxgate::set_boost(1.0f);
    g_script = split(next, kTwoSeconds);
    EXPECT_EQ(speak_with(host_b), kEngineResult);
    EXPECT_TRUE(delivered(1) == next) << "the next request delivered " << delivered(1).size()
                                      << " samples, expected its own " << next.size();
  }
}

class TempoStageSpeed : public ::testing::TestWithParam<float> {};

TEST_P(TempoStageSpeed, TotalOutputFollowsTheSpeed) {
  ASSERT_FALSE(speech().empty());
  BoundStage stage;
  const float speed = GetParam();
  voxgate::set_boost(speed);
  g_script = split(speech(), 1024);
  speak_with(host_a);
  expect_deliveries_well_formed();
  const double expected = static_cast<double>(speech().size()) / static_cast<double>(speed);
  EXPECT_NEAR(static_cast<double>(delivered().size()), expected, expected * 0.03)
      << "speed " << speed << ": " << speech().size() << " samples in";
  EXPECT_EQ(sonicSamplesAvailable(stage.stream()), 0) << "output left in the stream";
}

INSTANTIATE_TEST_SUITE_P(Speeds, TempoStageSpeed, ::testing::Values(0.5f, 1.5f, 2.0f, 0.1f, 10.0f));

TEST(TempoStage, FullDrainKeepsEachRequestsAudioToItsOwnHost) {
  BoundStage stage;
  voxgate::set_boost(0.5f);  // slow: output outruns the transfer buffer
  const std::vector<int16_t> first(speech().begin(), speech().begin() + 40000);
  g_script = split(first, 12000);
  speak_with(host_a);
  const std::size_t first_total = delivered(0).size();
  EXPECT_NEAR(first_total, 80000.0, 80000.0 * 0.03);
  expect_deliveries_well_formed();

  g_script = {chunk_of(std::vector<int16_t>(2000, 0))};
  speak_with(host_b);
  EXPECT_EQ(delivered(0).size(), first_total) << "request one's audio reached request two";
  EXPECT_NEAR(delivered(1).size(), 4000.0, 4000.0 * 0.05);
}

TEST(TempoStage, RequestWithNoChunksDeliversNothing) {
  BoundStage stage;
  // Half speed in 12000-sample chunks: each chunk makes about 24000 samples, more than two reads
  // of the transfer buffer, so a stage that read once per chunk would leave audio behind.
  voxgate::set_boost(0.5f);
  g_script = split(std::vector<int16_t>(speech().begin(), speech().begin() + 48000), 12000);
  speak_with(host_a);
  ASSERT_GT(delivered(0).size(), 90000u) << "the first request's own audio";
  g_deliveries.clear();
  g_script.clear();
  EXPECT_EQ(speak_with(host_b), kEngineResult);
  EXPECT_TRUE(g_deliveries.empty()) << g_deliveries.size() << " deliveries from an empty request";
}

TEST(TempoStage, NullHostCallbackDrainsAndDiscards) {
  BoundStage stage;
  voxgate::set_boost(1.5f);
  g_script = split(speech(), 4096);
  EXPECT_EQ(speak_with(nullptr), kEngineResult);
  for (int32_t r : g_engine.callback_results) EXPECT_EQ(r, 1);
  EXPECT_EQ(sonicSamplesAvailable(stage.stream()), 0);
  g_script = {chunk_of({1, 2, 3})};
  voxgate::set_boost(1.0f);
  speak_with(host_a);
  EXPECT_EQ(delivered(0), (std::vector<int16_t>{1, 2, 3})) << "the next host gets only its own";
}

TEST(TempoStage, UnsafeSpeedFactorsNeitherCrashNorHang) {
  const float inf = std::numeric_limits<float>::infinity();
  // Output lengths stated, not derived from the clamp under test: 20000 samples at the speed the
  // stream may run at (1.0 for no usable factor, else clamped to [0.1, 10]).
  const struct {
    float speed;
    double samples_out;
  } cases[] = {
      {0.0f, 20000},        {-1.0f, 20000},  {std::numeric_limits<float>::quiet_NaN(), 20000},
      {inf, 20000},         {-inf, 20000},   {1e9f, 2000},
      {42949672.95f, 2000}, {0.001f, 200000}};
  for (const auto& c : cases) {
    BoundStage stage;
    voxgate::set_boost(c.speed);
    g_script = split(std::vector<int16_t>(speech().begin(), speech().begin() + 20000), 1024);
    EXPECT_EQ(speak_with(host_a), kEngineResult) << "speed " << c.speed;
    expect_deliveries_well_formed();
    EXPECT_NEAR(static_cast<double>(delivered().size()), c.samples_out, c.samples_out * 0.05 + 50)
        << "speed " << c.speed;
  }
}

TEST(TempoStage, SettingsChangedInsideTheHostCallbackCountFromTheNextChunk) {
  BoundStage stage;
  g_script = {chunk_of({1000, 1000}), chunk_of({1000, 1000}), chunk_of({1000, 1000})};
  g_inside_host = [] { voxgate::set_volume(0.5f); };
  speak_with(host_a);
  EXPECT_EQ(delivered(), (std::vector<int16_t>{1000, 1000, 500, 500, 500, 500}));
}

TEST(TempoStage, MissingEngineSpeakRefusesWithoutTouchingTheStream) {
  BoundStage stage;
  voxgate::bind_stage(stage.stream(), nullptr);
  g_script = {chunk_of({1, 2, 3})};
  EXPECT_EQ(speak_with(host_a), VOXGATE_SPEAK_UNAVAILABLE);
  EXPECT_EQ(g_engine.calls, 0);
  EXPECT_TRUE(g_deliveries.empty());
  EXPECT_EQ(sonicSamplesAvailable(stage.stream()), 0);
}

// One request at a time: a request that begins while another is under way is refused at once.
// What the refused requests returned, and what the first request's helpers saw.
std::vector<int32_t> g_refused_results;
std::thread g_second_thread;
bool g_second_in_time = false;

const std::vector<int16_t>& first_input() {
  static const std::vector<int16_t> samples(speech().begin(), speech().begin() + 22050);
  return samples;
}

// The first request's output is whole, the refused ones reached neither the engine nor their
// callback, and a later request plays in full.
void expect_refused_requests_left_no_trace() {
  EXPECT_EQ(g_engine_speaks, 1) << "the engine was entered by a refused request";
  EXPECT_TRUE(delivered(1).empty()) << delivered(1).size() << " samples reached a refused host";
  EXPECT_TRUE(delivered(0) == first_input())
      << "first request: got " << delivered(0).size() << " samples, expected its "
      << first_input().size() << " input samples unchanged";

  g_inside_host = nullptr;
  g_between_chunks = nullptr;
  g_deliveries.clear();
  const std::vector<int16_t> later(speech().begin() + 30000, speech().begin() + 40000);
  g_script = split(later, 1000);
  EXPECT_EQ(speak_with(host_b), kEngineResult) << "the request after them";
  EXPECT_EQ(g_engine_speaks, 2);
  EXPECT_TRUE(delivered(1) == later)
      << "later request: got " << delivered(1).size() << " samples, expected " << later.size();
}

TEST(OneRequestAtATime, ARequestFromInsideTheHostCallbackIsRefused) {
  BoundStage stage;
  g_refused_results.clear();
  g_script = split(first_input(), 1024);
  // From the first three deliveries only: a front that took the nested request would otherwise
  // recurse without end.
  static int tries;
  tries = 0;
  g_inside_host = [] {
    if (++tries <= 3) g_refused_results.push_back(speak_with(host_b));
  };
  EXPECT_EQ(speak_with(host_a), kEngineResult);
  ASSERT_FALSE(g_refused_results.empty()) << "the host callback never ran";
  for (int32_t r : g_refused_results)
    EXPECT_EQ(r, VOXGATE_SPEAK_BUSY) << "nested request: got " << r << ", expected -2";
  expect_refused_requests_left_no_trace();
}

TEST(OneRequestAtATime, ARequestFromAnotherThreadIsRefusedWithoutWaiting) {
  BoundStage stage;
  g_refused_results.clear();
  g_second_in_time = false;
  g_script = split(first_input(), 1024);
  // Between the engine's third and fourth chunk, a second thread speaks; the engine waits for
  // its answer, with a timeout, so a front that makes it wait fails here instead of hanging.
  g_between_chunks = [](std::size_t done) {
    static std::atomic<bool> started{false};
    if (done != 3 || started.exchange(true)) return;  // once: the second request has chunks too
    auto answer = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> result = answer->get_future();
    g_second_thread = std::thread([answer] { answer->set_value(speak_with(host_b)); });
    g_second_in_time = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (g_second_in_time) g_refused_results.push_back(result.get());
  };
  EXPECT_EQ(speak_with(host_a), kEngineResult);
  if (g_second_thread.joinable()) g_second_thread.join();
  EXPECT_TRUE(g_second_in_time) << "the second thread's request waited for the first one";
  EXPECT_EQ(g_refused_results, std::vector<int32_t>{VOXGATE_SPEAK_BUSY});
  expect_refused_requests_left_no_trace();
}

// A request that ends by unwinding: the platform layer calls abort_request() in place of the
// request's return. Here the aborted request is the engine's first chunks at speed 1.5, which the
// stream holds back in part; the next request, at 1.0, delivers exactly its own samples.
TEST(AbortedRequest, LetsTheNextRequestInWithItsOwnAudioOnly) {
  BoundStage stage;
  const std::vector<int16_t> aborted(speech().begin(), speech().begin() + 5000);
  const std::vector<int16_t> next(speech().begin() + 20000, speech().begin() + 30000);
  const voxgate::FloatEnv entered = voxgate::read_float_env();

  ASSERT_TRUE(voxgate::begin_request());
  sonicSetSpeed(stage.stream(), 1.5f);
  for (const Chunk& chunk : split(aborted, 1024)) {
    std::vector<int16_t> samples = chunk.samples;
    voxgate::chunk_callback(samples.data(), chunk.bytes);
  }
  voxgate::load_float_env({0x0C7F, 0x7F80});  // as a fault in the front's own work leaves it
  voxgate::abort_request(entered);
  const voxgate::FloatEnv after = voxgate::read_float_env();
  EXPECT_EQ(after.x87_control, entered.x87_control);
  EXPECT_EQ(after.mxcsr & 0xFFC0u, entered.mxcsr & 0xFFC0u);

  g_deliveries.clear();
  g_script = split(next, 1000);
  EXPECT_EQ(speak_with(host_a), kEngineResult) << "the next request was not let in";
  EXPECT_TRUE(delivered(0) == next) << "the next request delivered " << delivered(0).size()
                                    << " samples, expected its own " << next.size();

  // Marked once: the request after that one begins as usual.
  g_deliveries.clear();
  g_script = split(next, 1000);
  EXPECT_EQ(speak_with(host_a), kEngineResult);
  EXPECT_TRUE(delivered(0) == next) << delivered(0).size() << " samples";
}

}  // namespace
