#include "tempo_stage.h"

#include <sonic.h>

#include <atomic>

#include "float_bits.h"
#include "float_env.h"
#include "playback_settings.h"
#include "volume_scale.h"

namespace voxgate {
namespace {

sonicStream g_stream = nullptr;
EngineSpeak g_engine_speak = nullptr;
AudioCallback g_app_callback = nullptr;
int16_t g_transfer[kTransferSamples];
std::atomic<bool> g_speaking{false};  // a speak request is under way
// The stream holds what a request that was unwound left in it (input held back, output not yet
// read). Written by abort_request() before it clears g_speaking, read by the next request after
// it has set g_speaking: the flag's release and acquire order the two.
bool g_stream_holds_aborted = false;
// The host's answer to the request's latest delivery (1 before the first). Anything but 1 tells
// the engine something (0: stop), so the request's tail is then dropped, not delivered.
int32_t g_latest_answer = 1;

// Ends the request under way when run_request() returns.
struct SpeakingScope {
  SpeakingScope() = default;
  SpeakingScope(const SpeakingScope&) = delete;
  SpeakingScope& operator=(const SpeakingScope&) = delete;
  ~SpeakingScope() { g_speaking.store(false, std::memory_order_release); }
};

constexpr uint32_t kMinSpeedBits = 0x3DCCCCCDu;  // 0.1f
constexpr uint32_t kMaxSpeedBits = 0x41200000u;  // 10.0f

// Reads what the stream holds and drops it, delivering nothing.
void discard_output() noexcept {
  while (sonicReadShortFromStream(g_stream, g_transfer, kTransferSamples) > 0) {
  }
}

// Reads the stream and delivers each read until the stream is empty or the host answers other
// than 1 ("go on"). Returns that answer, else 1; the rest stays in the stream, in order. The
// host's callback runs under the environment the front was entered with.
int32_t drain(const OwnFloatEnv& own_env) noexcept {
  const AudioCallback app = g_app_callback;
  if (app == nullptr) {
    discard_output();
    return 1;
  }
  for (;;) {
    const int got = sonicReadShortFromStream(g_stream, g_transfer, kTransferSamples);
    if (got <= 0) return 1;
    int32_t answer;
    {
      const CallerFloatEnv caller_env(own_env);
      answer = app(g_transfer, got * 2);
    }
    g_latest_answer = answer;
    if (answer != 1) return answer;
  }
}

}  // namespace

float safe_speed(uint32_t speed) noexcept {
  // Zero, negative, infinite and NaN all mean 1.0. Positive finite floats order like their bit
  // patterns, so the clamp is an integer comparison too.
  if (speed == 0 || (speed & kFloatSignBit) != 0) return 1.0f;
  if ((speed & kFloatExponentBits) == kFloatExponentBits) return 1.0f;
  if (speed < kMinSpeedBits) return kMinSpeed;
  if (speed > kMaxSpeedBits) return kMaxSpeed;
  return float_from_bits(speed);
}

void bind_stage(sonicStreamStruct* stream, EngineSpeak engine_speak) noexcept {
  g_stream = stream;
  g_engine_speak = engine_speak;
  g_app_callback = nullptr;
  g_stream_holds_aborted = false;
  g_latest_answer = 1;
}

void unbind_stage() noexcept { bind_stage(nullptr, nullptr); }

bool begin_request() noexcept {
  // One interlocked exchange, before anything is touched: a request that finds another under way
  // is refused at once. Waiting would deadlock a request made from inside the host's callback.
  return !g_speaking.exchange(true, std::memory_order_acquire);
}

int32_t run_request(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                    AudioCallback app_callback, AudioCallback chunk_entry) noexcept {
  const SpeakingScope speaking;
  if (g_engine_speak == nullptr || g_stream == nullptr) return VOXGATE_SPEAK_UNAVAILABLE;

  const OwnFloatEnv own_env;
  if (g_stream_holds_aborted) {
    // Sonic has no call that drops input: push it through and read it all, delivering nothing,
    // so that this request begins with its own audio.
    sonicFlushStream(g_stream);
    discard_output();
    g_stream_holds_aborted = false;
  }
  g_app_callback = app_callback;
  g_latest_answer = 1;
  sonicSetSpeed(g_stream, safe_speed(speed_bits()));
  int32_t result;
  {
    const CallerFloatEnv caller_env(own_env);  // the engine is the host's
    result = g_engine_speak(a1, a2, a3, a4, a5, chunk_entry);
  }

  // The request's tail goes to a host that still says go on. After any other answer, at the
  // tail too, the host hears nothing more and the next request begins with its own audio.
  sonicFlushStream(g_stream);
  if (g_latest_answer == 1) drain(own_env);
  if (g_latest_answer != 1) discard_output();
  return result;
}

int32_t speak(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
              AudioCallback app_callback) noexcept {
  if (!begin_request()) return VOXGATE_SPEAK_BUSY;
  return run_request(a1, a2, a3, a4, a5, app_callback, chunk_callback);
}

void abort_request(const FloatEnv& caller_env) noexcept {
  load_float_env(caller_env);
  g_stream_holds_aborted = true;
  g_speaking.store(false, std::memory_order_release);
}

int32_t VOXGATE_STDCALL chunk_callback(int16_t* samples, int32_t bytes) noexcept {
  if (g_stream == nullptr) return 1;  // called outside a bound front: nothing to feed
  const OwnFloatEnv own_env;
  const uint32_t volume = volume_bits();
  const int32_t count = bytes > 0 ? bytes / 2 : 0;  // an odd last byte belongs to no sample
  if (count > 0) scale_samples(samples, count, volume);
  sonicWriteShortToStream(g_stream, samples, count);
  return drain(own_env);
}

}  // namespace voxgate
