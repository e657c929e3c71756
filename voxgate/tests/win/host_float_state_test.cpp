// voxgate.dll under the floating-point states that hosts leave on their threads: exact volume,
// no exception for any factor, the host's state in its callbacks and after every call, and a
// time-scale stream whose output does not depend on the state.
#include "host_float_state.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "front_under_test.h"
#include "single_precision_rule.h"
#include "speech_sample.h"

namespace {

using namespace win_test;
using namespace vox_test;

struct HostState {
  const char* name;
  FloatState state;
};

// Every host state the front must be indifferent to.
const HostState kHostStates[] = {
    {"x87 64-bit precision (MinGW's default)", {0x037F, 0x1F80}},
    {"x87 53-bit precision (MSVC's default)", {0x027F, 0x1F80}},
    {"x87 24-bit precision (as Direct3D 9 leaves it)", {0x007F, 0x1F80}},
    {"exceptions unmasked (Delphi)", {0x1332, 0x1900}},
    {"denormals flushed", {0x037F, 0x9FC0}},
    {"rounding up", {0x087F, 0x5F80}},
    {"rounding toward zero", {0x0C7F, 0x7F80}},
};

// Copies the float's bits into an integer without any numeric conversion, so NaN payloads and the
// sign of zero survive exactly.
uint32_t bits_of(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Builds the float from raw bits by memcpy rather than by arithmetic, so any pattern, including
// denormals and signalling NaNs, can be turned into a factor.
float float_of(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The setters take the float's 32 bits; passing them as an integer keeps a signalling NaN out of
// this test's own x87 registers.
using SetFactorBits = void(__stdcall*)(uint32_t);
// Looks the setter up by its export name and calls it through the integer-taking signature, so the
// bits reach the front unchanged.
void set_bits(const FrontUnderTest& front, const char* setter, uint32_t bits) {
  reinterpret_cast<SetFactorBits>(front.entry(setter))(bits);
}

// The function-local static loads the sample once per process and shares it with every test, which
// keeps repeated fixtures cheap.
const std::vector<int16_t>& speech() {
  static const std::vector<int16_t> s = vox_test::load_speech_sample();
  return s;
}

// Speech and the extremes (0 meets infinity, full scale meets large factors), in chunks of
// varying length.
std::vector<int16_t> test_input() {
  // The leading samples put zero, tiny values and both full-scale ends in front of the speech: for
  // example, 32767 at factor 2.7 must saturate, and 0 must meet an infinite factor.
  std::vector<int16_t> input = {0, 1, -1, 2, -2, 180, -180, 10, 1000, 32767, -32768, 0};
  input.insert(input.end(), speech().begin(), speech().end());
  return input;
}

// Cycles through the seven sizes and cuts the last chunk to whatever remains. For example, 1040
// samples give chunks of 1024, 7 and 9. An empty input gives no chunks.
std::vector<std::vector<int16_t>> varied_chunks(const std::vector<int16_t>& samples) {
  const std::size_t sizes[] = {1024, 7, 333, 4096, 1, 2048, 15};
  std::vector<std::vector<int16_t>> chunks;
  for (std::size_t at = 0, i = 0; at < samples.size(); ++i) {
    const std::size_t n = std::min(sizes[i % 7], samples.size() - at);
    chunks.emplace_back(samples.begin() + at, samples.begin() + at + n);
    at += n;
  }
  return chunks;
}

// Builds the reference sample by sample from the single-precision rule, outside any HostFloatState
// scope, so it never depends on the state under test.
std::vector<int16_t> expected_scaled(const std::vector<int16_t>& input, float factor) {
  std::vector<int16_t> out(input.size());
  for (std::size_t i = 0; i < input.size(); ++i)
    out[i] = vox_test::single_precision_scaled(input[i], factor);
  return out;
}

// First difference between delivered and expected samples, for the failure message.
std::string first_difference(const std::vector<int16_t>& got, const std::vector<int16_t>& expected,
                             const std::vector<int16_t>& input) {
  // A size mismatch is reported before any sample comparison. After that check, got, expected and
  // input are read at the same index, so all three must have equal length. An empty result means
  // the outputs match.
  if (got.size() != expected.size())
    return "got " + std::to_string(got.size()) + " samples, expected " +
           std::to_string(expected.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != expected[i])
      return "sample " + std::to_string(input[i]) + " (index " + std::to_string(i) + "): got " +
             std::to_string(got[i]) + ", expected " + std::to_string(expected[i]);
  return "";
}

// The state seen inside each host delivery.
std::vector<FloatState> g_seen_in_host;
// Runs as the g_inside_host hook, which pushes one entry for each delivery to the host.
void record_state_in_host() { g_seen_in_host.push_back(read_float_state()); }

class HostFloatStates : public ::testing::Test {
 protected:
  // Deleting the key leaves the front in registry mode with no stored values. TearDown deletes it
  // again so no later test inherits a volume.
  void SetUp() override {
    delete_settings_key();
    ASSERT_FALSE(speech().empty()) << "speech fixture missing";
  }
  void TearDown() override { delete_settings_key(); }
};

TEST_F(HostFloatStates, VolumeIsTheSinglePrecisionProductUnderEveryState) {
  const std::vector<int16_t> input = test_input();
  const float factors[] = {0.7f, 0.9f, 0.3f, 1.1f, 0.66f, 1.3f, 0.123f, 2.7f};
  const struct {
    DWORD percent;
    float factor;
  } registry[] = {{70, 0.7f}, {90, 0.9f}};

  // Each host state gets a new front, so the registry cases run before any setter has switched
  // that front to memory mode.
  for (const HostState& host : kHostStates) {
    FrontUnderTest front;  // fresh: registry mode
    ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
    for (const auto& r : registry) {
      // The percentage is written before speak, so it is what the front reads for this request.
      set_setting_dword("volume", r.percent);
      front.set_script(varied_chunks(input));
      reset_host();
      {
        // The scope limits the host state to the speak call. Loading the front and computing the
        // expectation run under the test's own state.
        HostFloatState state(host.state);
        front.speak(host_a);
      }
      const std::string diff =
          first_difference(delivered(), expected_scaled(input, r.factor), input);
      EXPECT_TRUE(diff.empty()) << host.name << ", registry volume " << r.percent << ": " << diff;
    }
    for (float factor : factors) {
      front.set_script(varied_chunks(input));
      reset_host();
      {
        HostFloatState state(host.state);
        // The setter is called inside the scope, so setting the factor runs under the host state
        // as well as playing.
        set_bits(front, "setvolume", bits_of(factor));
        front.speak(host_a);
      }
      const std::string diff = first_difference(delivered(), expected_scaled(input, factor), input);
      EXPECT_TRUE(diff.empty()) << host.name << ", volume " << factor << ": " << diff;
    }
  }
}

// Every awkward factor, passed by its bits to setvolume and setboost under Delphi's state: no
// exception (one would end this process), volume by the rule, speed as the stream may run it.
TEST_F(HostFloatStates, NoExceptionForAnyFactorUnderDelphisState) {
  // The same bit patterns are reused below as speed factors, so a single list covers both setters.
  const uint32_t factor_bits[] = {
      0x7FC00000u,    0xFFC00000u,     0x7F800001u,      0xFF800001u,  // quiet and signalling NaNs
      0x7F800000u,    0xFF800000u,                                     // infinities
      bits_of(1e38f), bits_of(-1e38f), bits_of(FLT_MAX), bits_of(-FLT_MAX),
      0x00000001u,    0x80000001u,     0x007FFFFFu,  // denormals
      0x00000000u,    0x80000000u,                   // zeros
      bits_of(-0.7f), bits_of(-1.0f),  bits_of(-2.7f)};
  const std::vector<int16_t> input = test_input();
  FrontUnderTest front;
  ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
  for (uint32_t bits : factor_bits) {
    // The expectation is computed before the Delphi state is installed.
    const std::vector<int16_t> expected = expected_scaled(input, float_of(bits));
    front.set_script(varied_chunks(input));
    reset_host();
    FloatState set{}, after{};
    uint16_t status = 0;
    {
      HostFloatState state(kDelphiFloatState);
      // Records the state actually installed, which is the baseline for the checks that follow.
      set = state.set();
      set_bits(front, "setboost", bits_of(1.0f));
      set_bits(front, "setvolume", bits);
      front.speak(host_a);
      status = x87_status();
      after = read_float_state();
    }
    const std::string diff = first_difference(delivered(), expected, input);
    EXPECT_TRUE(diff.empty()) << "volume bits 0x" << std::hex << bits << std::dec << ": " << diff;
    EXPECT_TRUE(same_control(after, set)) << "volume bits 0x" << std::hex << bits << ": after "
                                          << describe(after) << ", set " << describe(set);
    // The low six bits of the x87 status word are exception flags, and the matching control-word
    // bits mask them. Only a flag whose mask bit is clear would fault the host later, so only
    // those flags must be zero.
    EXPECT_EQ(status & 0x3F & ~set.x87_control, 0)
        << "x87 exception left pending after volume bits 0x" << std::hex << bits;
  }

  // The same bits as speed factors: 1.0 for no usable factor, else clamped to [0.1, 10].
  const std::vector<int16_t> part(speech().begin(), speech().begin() + 22050);
  for (uint32_t bits : factor_bits) {
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    // Positive floats order like their bit patterns, so comparing magnitudes as integers is valid.
    // A usable factor is nonzero, has a clear sign bit and lies below infinity's pattern, which
    // rules out both zeros, negative values, infinities and NaNs.
    const bool usable = bits != 0 && (bits & 0x80000000u) == 0 && magnitude < 0x7F800000u;
    // Every usable factor in the list is either far below 0.1 or far above 10, so it clamps to one
    // end. For example, 0x00000001 gives 0.1, while 1e38f gives 10.0.
    const double speed = !usable ? 1.0 : magnitude < bits_of(0.1f) ? 0.1 : 10.0;
    front.set_script(split(part, 1024));
    reset_host();
    {
      HostFloatState state(kDelphiFloatState);
      set_bits(front, "setvolume", bits_of(1.0f));
      set_bits(front, "setboost", bits);
      front.speak(host_a);
    }
    // At speed 10.0 this expects 22050 / 10 = 2205 samples, with a tolerance of 110.25 + 100.
    const double expected = part.size() / speed;
    EXPECT_NEAR(delivered().size(), expected, expected * 0.05 + 100)
        << "speed bits 0x" << std::hex << bits;
  }
}

TEST_F(HostFloatStates, HostStateSeenInCallbacksAndAfterEveryCall) {
  FrontUnderTest front;
  ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
  for (const HostState& host : kHostStates) {
    front.set_script(split(speech(), 1024));
    reset_host();
    g_seen_in_host.clear();
    // The hook is installed before the state scope and records the state at every delivery. It is
    // cleared after the scope so later tests run without it.
    g_inside_host = record_state_in_host;
    FloatState set{}, after_setboost{}, after_setvolume{}, after_speak{};
    uint16_t status_after = 0;
    {
      HostFloatState state(host.state);
      set = state.set();
      set_bits(front, "setboost", bits_of(1.5f));
      after_setboost = read_float_state();
      set_bits(front, "setvolume", bits_of(0.7f));
      after_setvolume = read_float_state();
      front.speak(host_a);
      after_speak = read_float_state();
      status_after = x87_status();
    }
    g_inside_host = nullptr;
    EXPECT_TRUE(same_control(after_setboost, set))
        << host.name << ": after setboost " << describe(after_setboost) << ", set "
        << describe(set);
    EXPECT_TRUE(same_control(after_setvolume, set))
        << host.name << ": after setvolume " << describe(after_setvolume) << ", set "
        << describe(set);
    EXPECT_TRUE(same_control(after_speak, set))
        << host.name << ": after spcSynSpeak " << describe(after_speak) << ", set "
        << describe(set);
    EXPECT_EQ(status_after & 0x3F & ~set.x87_control, 0)
        << host.name << ": x87 exception left pending, status 0x" << std::hex << status_after;
    // Without at least one delivery, the loop below would pass without checking anything.
    ASSERT_FALSE(g_seen_in_host.empty()) << host.name << ": no delivery";
    for (std::size_t i = 0; i < g_seen_in_host.size(); ++i)
      EXPECT_TRUE(same_control(g_seen_in_host[i], set))
          << host.name << ": delivery " << i << " ran under " << describe(g_seen_in_host[i])
          << ", set " << describe(set);
  }
}

// The same requests on a freshly loaded front under each state give the same bytes as under the
// default state (the stream keeps history from one request to the next, so each run starts anew).
TEST_F(HostFloatStates, TimeScaleOutputIsTheSameUnderEveryState) {
  const float speeds[] = {0.5f, 0.7f, 1.1f, 1.5f, 1.7f, 2.0f, 2.7f, 3.0f};
  // Each call builds its own front because the stream keeps history between requests. EXPECT is
  // used because gtest's ASSERT cannot be used in a lambda that returns a vector. On a load
  // failure the lambda returns an empty vector, which then fails the comparison.
  const auto run = [](float speed, const FloatState* state) {
    FrontUnderTest front;
    EXPECT_TRUE(front.loaded()) << "error " << front.load_error();
    if (!front.loaded()) return std::vector<int16_t>();
    front.set_script(varied_chunks(speech()));
    reset_host();
    // A null state leaves the test's default state in place, which produces the reference output.
    if (state == nullptr) {
      set_bits(front, "setboost", bits_of(speed));
      front.speak(host_a);
    } else {
      HostFloatState host(*state);
      set_bits(front, "setboost", bits_of(speed));
      front.speak(host_a);
    }
    return delivered();
  };
  for (float speed : speeds) {
    const std::vector<int16_t> reference = run(speed, nullptr);
    // The fastest speed, 3.0, still yields about a third of the input, so more than a quarter
    // rules out an empty or truncated reference.
    ASSERT_GT(reference.size(), speech().size() / 4) << "speed " << speed;
    for (const HostState& host : kHostStates) {
      const std::vector<int16_t> got = run(speed, &host.state);
      std::size_t at = 0;
      while (at < got.size() && at < reference.size() && got[at] == reference[at]) ++at;
      EXPECT_TRUE(got == reference)
          << host.name << ", speed " << speed << ": " << got.size() << " samples against "
          << reference.size() << " under the default state, first difference at " << at;
    }
  }
}

}  // namespace
