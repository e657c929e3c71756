// The tempo and volume stage: the body of spcSynSpeak.
//
// A speak request stores the host's audio callback, sets the speed factor on the time-scale
// stream and calls the engine's spcSynSpeak with chunk_callback() in the host callback's place.
// For each chunk the engine produces, the chunk callback scales the samples in place by the volume
// factor, writes them into the stream and then drains it: it reads at most 11025 samples at a time
// into one static transfer buffer and hands each read that yields samples to the host's callback,
// until a read yields none. After the engine returns, the stream is flushed and drained the same
// way. So every delivery is even and at most 22050 bytes, and no audio of a request is held back
// or reaches the next request. The stage allocates nothing.
//
// The host's answer 1 means "go on". Any other answer (0: stop) is the host telling the engine
// something: the drain ends at it and the chunk callback returns it to the engine unchanged; what
// the stream still holds goes out with the next chunk if the engine goes on. When the engine
// returns and the host's latest answer in the request was other than 1, the stream is emptied
// without delivering, so nothing is heard after a stop and the next request begins with its own
// audio.
//
// Floating point: speak() and chunk_callback() compute under the front's own environment and hand
// the caller's back around every call out (float_env.h). The engine runs under the host's; the
// host's callback under the one the chunk callback was entered with (on the engine's thread), or
// the host's own for the final delivery. So results depend neither on the host's x87 precision,
// rounding or flushing, nor can an exception the host unmasked be raised by the front.
//
// One request at a time: the stream, the stored callback and the transfer buffer are process-wide.
// A request that begins while another is under way (from another thread or from inside the host's
// callback) is refused at once with VOXGATE_SPEAK_BUSY, touching none of them; the guard is one
// interlocked exchange per request and no lock, so nothing ever waits.
//
// A request can also end without returning: a structured exception raised in the host's callback,
// in the engine or in the front's own work, caught by the host further out, unwinds the stack past
// the stage, and no destructor runs then. The platform layer takes part in that unwinding
// (win32/unwind_frames.h) and calls abort_request(), which ends the request without touching the
// heap or the stream; the next request empties the stream of the aborted request's audio first.
#pragma once

#include <cstdint>

#include "float_env.h"
#include "voxgate.h"

struct sonicStreamStruct;

namespace voxgate {

using AudioCallback = voxgate_audio_callback;
using EngineSpeak = voxgate_speak_fn;

constexpr int32_t kTransferSamples = 11025;  // half a second at 22050 Hz
constexpr float kMinSpeed = 0.1f;
constexpr float kMaxSpeed = 10.0f;

// The stream and the engine's spcSynSpeak (null when the engine lacks it), set at process attach.
void bind_stage(sonicStreamStruct* stream, EngineSpeak engine_speak) noexcept;
void unbind_stage() noexcept;

// spcSynSpeak: returns the engine's result, VOXGATE_SPEAK_BUSY while another request is under way,
// or VOXGATE_SPEAK_UNAVAILABLE without touching the stream when there is no engine spcSynSpeak.
// The same as begin_request() followed by run_request() with chunk_callback.
int32_t speak(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
              AudioCallback app_callback) noexcept;

// The one-request guard: true when this request may run, false while another is under way.
bool begin_request() noexcept;

// The body of a request let in by begin_request(): hands the engine `chunk_entry` (chunk_callback,
// or a platform wrapper that calls it) and ends the request when it returns.
int32_t run_request(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                    AudioCallback app_callback, AudioCallback chunk_entry) noexcept;

// Ends a request whose stack is being unwound, in this order: loads back `caller_env` (the state
// the request was entered with), marks the stream as holding the aborted request's audio, lets
// the next request in. It calls no heap function and no Sonic function, since an unwind can start
// anywhere, inside malloc included.
void abort_request(const FloatEnv& caller_env) noexcept;

// The callback handed to the engine. Returns the host's first answer other than 1 for this
// chunk's deliveries, which ends them, or 1 when every answer was 1, nothing was delivered or
// there is no host callback to deliver to.
int32_t VOXGATE_STDCALL chunk_callback(int16_t* samples, int32_t bytes) noexcept;

// The speed factor as the stream gets it, from the factor's bits: NaN, infinities and values <= 0
// become 1.0, the rest is clamped to [kMinSpeed, kMaxSpeed]. Outside that range the stream
// crashes, corrupts memory or grows without bound.
float safe_speed(uint32_t speed_bits) noexcept;

}  // namespace voxgate
