// spcSynSpeak of the real voxgate.dll, end to end with the test engine and real speech.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "front_under_test.h"
#include "speech_sample.h"

namespace {

using namespace win_test;

const std::vector<int16_t>& speech() {
  static const std::vector<int16_t> s = vox_test::load_speech_sample();
  return s;
}

// Whether `address` lies in an executable section of `module`'s image.
bool in_code_of(HMODULE module, const void* address) {
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  const auto* at = static_cast<const uint8_t*>(address);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section)
    if ((section->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0 &&
        at >= base + section->VirtualAddress &&
        at < base + section->VirtualAddress + section->Misc.VirtualSize)
      return true;
  return false;
}

void expect_deliveries_well_formed() {
  for (const Delivery& d : g_deliveries) {
    EXPECT_EQ(d.bytes % 2, 0) << "odd delivery of " << d.bytes << " bytes";
    EXPECT_GT(d.bytes, 0);
    EXPECT_LE(d.bytes, 22050);
  }
}

class StageDll : public ::testing::Test {
 protected:
  void SetUp() override {
    delete_settings_key();  // registry mode with no key: both factors 1.0
    ASSERT_FALSE(speech().empty()) << "speech fixture missing";
    ASSERT_TRUE(front_.loaded()) << "error " << front_.load_error();
  }
  FrontUnderTest front_;
};

TEST_F(StageDll, VolumeScalesTruncatesAndSaturatesLeavingTheOddByte) {
  front_.setvolume(0.5f);
  front_.set_script_bytes({{{100, 3, -3, 0x1234}, 7}});
  EXPECT_EQ(front_.speak(host_a), 0x5EED);
  EXPECT_EQ(delivered(), (std::vector<int16_t>{50, 1, -1}));
  EXPECT_EQ(front_.engine_state()->last_chunk_after[6], 0x34) << "odd byte changed";

  reset_host();
  front_.setvolume(3.0f);
  front_.set_script({{20000, -20000, 100}});
  front_.speak(host_a);
  EXPECT_EQ(delivered(), (std::vector<int16_t>{32767, -32768, 300}));
}

TEST_F(StageDll, UnitFactorsPassSpeechThroughChunkByChunk) {
  std::vector<std::vector<int16_t>> chunks;
  const std::size_t sizes[] = {1024, 1, 12000, 333, 4096};
  for (std::size_t at = 0, i = 0; at < speech().size(); ++i) {
    const std::size_t n = std::min(sizes[i % 5], speech().size() - at);
    chunks.emplace_back(speech().begin() + at, speech().begin() + at + n);
    at += n;
  }
  front_.set_script(chunks);
  front_.speak(host_a);
  expect_deliveries_well_formed();
  EXPECT_EQ(delivered(), speech());
  // Each chunk came out while its own callback ran, in full (the 12000-sample ones in two reads).
  std::vector<std::size_t> per_chunk(chunks.size() + 1, 0);
  for (const Delivery& d : g_deliveries) per_chunk[d.chunk] += d.samples.size();
  EXPECT_EQ(per_chunk[0], 0u) << "samples delivered after the engine returned";
  for (std::size_t i = 0; i < chunks.size(); ++i)
    EXPECT_EQ(per_chunk[i + 1], chunks[i].size()) << "chunk " << i;
}

TEST_F(StageDll, ArgumentsAndResultsPassThrough) {
  front_.setboost(2.0f);
  front_.set_script(split(std::vector<int16_t>(speech().begin(), speech().begin() + 8000), 256));
  front_.engine_state()->speak_result = -77;
  g_host_result = 42;
  EXPECT_EQ(front_.speak(host_a, 1, 2, 3, 4, 5), -77);
  const FixtureCall& call = front_.engine_state()->last_call;
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(call.args[i], i + 1) << "argument " << i;
  // The engine gets the front's own chunk callback: code of voxgate.dll, not the host's callback,
  // null, or an address elsewhere.
  const void* given = reinterpret_cast<const void*>(front_.engine_state()->speak_callback);
  EXPECT_TRUE(in_code_of(front_.front(), given))
      << "engine got " << given << ", not code of voxgate.dll at " << front_.front()
      << " (host_a is at " << reinterpret_cast<const void*>(&host_a) << ")";
  EXPECT_NE(given, front_.entry("spcSynSpeak"));
  EXPECT_EQ(front_.engine_state()->callback_results[0], 1) << "nothing ready after the first chunk";
  bool any_delivery_result = false;
  for (int i = 0; i < 8000 / 256; ++i)
    any_delivery_result |= front_.engine_state()->callback_results[i] == 42;
  EXPECT_TRUE(any_delivery_result);
}

// A host that answers 1 up to delivery `at` (counted from 1), `answer` there and `after` at every
// later delivery, against the test engine delivering 2-second chunks (each 4 to 8 reads at these
// speeds) that stops on 0 or goes on.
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

TEST_F(StageDll, HostAnswersOtherThanOneReachTheEngineAndNothingIsHeardAfterAStop) {
  constexpr std::size_t kTwoSeconds = 44100;
  ASSERT_GT(speech().size(), 4 * kTwoSeconds) << "speech fixture too short";
  const std::vector<std::vector<int16_t>> chunks = split(speech(), kTwoSeconds);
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
  };
  FixtureState* engine = front_.engine_state();
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c);
    // What a host that always goes on hears.
    reset_host();
    engine->stop_on_zero = 0;
    front_.setboost(c.speed);
    front_.set_script(chunks);
    front_.speak(host_a);
    const std::vector<int16_t> going_on = delivered();

    reset_host();
    g_answers.assign(static_cast<std::size_t>(c.at - 1), 1);
    g_answers.push_back(c.answer);
    g_host_result = c.after;
    engine->stop_on_zero = c.engine_stops_on_zero ? 1 : 0;
    EXPECT_EQ(front_.speak(host_a), 0x5EED);
    ASSERT_GE(g_deliveries.size(), static_cast<std::size_t>(c.at));
    const int32_t stop_chunk = g_deliveries[c.at - 1].chunk;
    ASSERT_GT(stop_chunk, 0) << "the answer fell on the request's tail";
    // The engine gets the answer for the chunk in which the host gave it, and 1 for all others.
    for (int32_t i = 1; i <= engine->chunks_played; ++i)
      EXPECT_EQ(engine->callback_results[i - 1], i == stop_chunk ? c.answer : 1) << "chunk " << i;
    std::size_t later_in_chunk = 0;
    for (std::size_t i = static_cast<std::size_t>(c.at); i < g_deliveries.size(); ++i)
      later_in_chunk += g_deliveries[i].chunk == stop_chunk;
    EXPECT_EQ(later_in_chunk, 0u) << "deliveries in the chunk after the answer";
    if (c.answer == 0 && c.engine_stops_on_zero) {
      EXPECT_EQ(engine->chunks_played, stop_chunk) << "the engine went on";
      EXPECT_EQ(g_deliveries.size(), static_cast<std::size_t>(c.at))
          << "deliveries after the host said stop";
    } else {
      EXPECT_EQ(engine->chunks_played, static_cast<int32_t>(chunks.size()));
      EXPECT_TRUE(delivered() == going_on)
          << "heard " << delivered().size() << " samples, a host that always goes on hears "
          << going_on.size();
    }

    // The next request, at speed 1.0, delivers exactly its own samples.
    reset_host();
    engine->stop_on_zero = 0;
    front_.setboost(1.0f);
    front_.set_script(split(next, kTwoSeconds));
    EXPECT_EQ(front_.speak(host_b), 0x5EED);
    EXPECT_TRUE(delivered(1) == next) << "the next request delivered " << delivered(1).size()
                                      << " samples, expected its own " << next.size();
  }
  engine->stop_on_zero = 0;
}

class StageDllSpeed : public StageDll, public ::testing::WithParamInterface<float> {};

TEST_P(StageDllSpeed, TotalOutputFollowsTheSpeed) {
  front_.setboost(GetParam());
  front_.set_script(split(speech(), 1024));
  front_.speak(host_a);
  expect_deliveries_well_formed();
  const double expected = speech().size() / GetParam();
  EXPECT_NEAR(delivered().size(), expected, expected * 0.03) << "speed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Speeds, StageDllSpeed, ::testing::Values(0.5f, 1.5f, 2.0f));

TEST_F(StageDll, FullDrainAcrossTwoRequestsWithTwoHosts) {
  front_.setboost(0.5f);
  front_.set_script(split(speech(), 12000));
  front_.speak(host_a);
  const std::size_t first = delivered(0).size();
  EXPECT_NEAR(first, speech().size() * 2.0, speech().size() * 2.0 * 0.03);
  front_.set_script({std::vector<int16_t>(1000, 5)});
  front_.speak(host_b);
  EXPECT_EQ(delivered(0).size(), first) << "the first request's audio went to the second host";
  EXPECT_NEAR(delivered(1).size(), 2000.0, 100.0);
  expect_deliveries_well_formed();
}

TEST_F(StageDll, EmptyAndNegativeChunksAndANullHost) {
  front_.setboost(1.0f);
  front_.set_script_bytes({{{}, 0}, {{7, 8}, -4}, {{9}, 2}});
  EXPECT_EQ(front_.speak(host_a), 0x5EED);
  EXPECT_EQ(delivered(), (std::vector<int16_t>{9}));
  EXPECT_EQ(front_.engine_state()->callback_results[0], 1);
  EXPECT_EQ(front_.engine_state()->callback_results[1], 1);

  reset_host();
  front_.set_script(split(speech(), 1024));
  EXPECT_EQ(front_.speak(nullptr), 0x5EED);
  front_.set_script({{1, 2}});
  front_.speak(host_a);
  EXPECT_EQ(delivered(), (std::vector<int16_t>{1, 2})) << "audio for a null host leaked on";
}

TEST_F(StageDll, UnsafeSpeedFactorsNeitherCrashNorHang) {
  const std::vector<int16_t> input(speech().begin(), speech().begin() + 22050);
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float speed;
    double effective;
  } cases[] = {{0.0f, 1.0}, {-1.0f, 1.0}, {std::numeric_limits<float>::quiet_NaN(), 1.0},
               {inf, 1.0},  {1e9f, 10.0}, {0.001f, 0.1}};
  for (const auto& c : cases) {
    reset_host();
    front_.setboost(c.speed);
    front_.set_script(split(input, 1024));
    front_.speak(host_a);
    expect_deliveries_well_formed();
    const double expected = input.size() / c.effective;
    EXPECT_NEAR(delivered().size(), expected, expected * 0.05 + 100) << "speed " << c.speed;
  }
}

// One request at a time: a request that begins while another is under way is refused at once
// with VOXGATE_SPEAK_BUSY. What the refused requests returned, for the hooks below.
std::vector<int32_t> g_refused;
const FrontUnderTest* g_front = nullptr;
int g_tries = 0;
HANDLE g_second = nullptr;
bool g_second_in_time = false;

DWORD WINAPI speak_for_host_b(void* result) {
  *static_cast<int32_t*>(result) = g_front->speak(host_b);
  return 0;
}

class OneRequestAtATime : public StageDll {
 protected:
  void SetUp() override {
    StageDll::SetUp();
    g_refused.clear();
    g_front = &front_;
    g_tries = 0;
    input_.assign(speech().begin(), speech().begin() + 22050);
    front_.set_script(split(input_, 1024));
    speaks_before_ = front_.engine_state()->speak_calls;
  }
  void TearDown() override {
    front_.engine_state()->between_chunks = nullptr;
    g_inside_host = nullptr;
  }

  // The refused requests reached neither the engine nor their host, the first request's output
  // is whole, and a later request plays in full.
  void expect_refused_requests_left_no_trace() {
    EXPECT_EQ(front_.engine_state()->speak_calls - speaks_before_, 1u)
        << "the engine was entered by a refused request";
    EXPECT_TRUE(delivered(1).empty()) << delivered(1).size() << " samples reached a refused host";
    EXPECT_TRUE(delivered(0) == input_)
        << "first request: got " << delivered(0).size() << " samples, expected its "
        << input_.size() << " unchanged";
    front_.engine_state()->between_chunks = nullptr;
    reset_host();
    const std::vector<int16_t> later(speech().begin() + 30000, speech().begin() + 40000);
    front_.set_script(split(later, 1000));
    EXPECT_EQ(front_.speak(host_b), 0x5EED) << "the request after them";
    EXPECT_TRUE(delivered(1) == later)
        << "later request: got " << delivered(1).size() << " samples, expected " << later.size();
  }

  std::vector<int16_t> input_;
  uint32_t speaks_before_ = 0;
};

TEST_F(OneRequestAtATime, ARequestFromInsideTheHostCallbackIsRefused) {
  // From the first three deliveries only: a front that took it would otherwise recurse.
  g_inside_host = [] {
    if (++g_tries <= 3) g_refused.push_back(g_front->speak(host_b));
  };
  EXPECT_EQ(front_.speak(host_a), 0x5EED);
  EXPECT_EQ(g_refused, std::vector<int32_t>(3, VOXGATE_SPEAK_BUSY));
  expect_refused_requests_left_no_trace();
}

TEST_F(OneRequestAtATime, ARequestFromAnotherThreadIsRefusedWithoutWaiting) {
  static int32_t result = 0;
  g_second = nullptr;
  g_second_in_time = false;
  // Between the engine's third and fourth chunk, a second thread speaks; the engine waits for it
  // with a timeout, so a front that makes it wait fails here instead of hanging.
  front_.engine_state()->between_chunks = [](int32_t done) {
    if (done != 3 || g_second != nullptr) return;
    g_second = CreateThread(nullptr, 0, speak_for_host_b, &result, 0, nullptr);
    g_second_in_time = WaitForSingleObject(g_second, 10000) == WAIT_OBJECT_0;
    if (g_second_in_time) g_refused.push_back(result);
  };
  EXPECT_EQ(front_.speak(host_a), 0x5EED);
  ASSERT_NE(g_second, nullptr) << "the second thread was not started";
  WaitForSingleObject(g_second, INFINITE);
  CloseHandle(g_second);
  EXPECT_TRUE(g_second_in_time) << "the second thread's request waited for the first one";
  EXPECT_EQ(g_refused, std::vector<int32_t>{VOXGATE_SPEAK_BUSY});
  expect_refused_requests_left_no_trace();
}

}  // namespace
