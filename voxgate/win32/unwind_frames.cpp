#include "unwind_frames.h"

#include <windows.h>

#include "../core/float_env.h"
#include "../core/tempo_stage.h"

// A record of the thread's fs:[0] chain (EXCEPTION_REGISTRATION), with the handler typed as the
// dispatcher calls it: cdecl. (These headers declare the handler type stdcall; the dispatcher
// restores its stack pointer after the call either way.)
using FrameHandler = EXCEPTION_DISPOSITION(__cdecl*)(EXCEPTION_RECORD* record, void* frame,
                                                     CONTEXT* context, void* dispatcher);
struct FrameRegistration {
  FrameRegistration* next;
  FrameHandler handler;
};

// frame_call.S
extern "C" int32_t voxgate_call_with_frame(FrameRegistration* frame, int32_t (*body)(void*),
                                           void* context);

namespace voxgate {
namespace {

// Each record starts with its registration, whose address the handler is given, and carries the
// floating-point state to load back.
struct SpeakFrame {
  FrameRegistration registration;
  FloatEnv host_env;
};

struct ChunkFrame {
  FrameRegistration registration;
  FloatEnv engine_env;
};

struct SpeakCall {
  uint32_t args[5];
  AudioCallback app_callback;
};

struct ChunkCall {
  int16_t* samples;
  int32_t bytes;
};

bool unwinding(const EXCEPTION_RECORD* record) {
  return (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0;
}

EXCEPTION_DISPOSITION __cdecl speak_frame_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                                  void*) {
  if (unwinding(record)) abort_request(static_cast<SpeakFrame*>(frame)->host_env);
  return ExceptionContinueSearch;
}

EXCEPTION_DISPOSITION __cdecl chunk_frame_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                                  void*) {
  if (unwinding(record)) load_float_env(static_cast<ChunkFrame*>(frame)->engine_env);
  return ExceptionContinueSearch;
}

int32_t chunk_body(void* context) {
  const ChunkCall& call = *static_cast<const ChunkCall*>(context);
  return chunk_callback(call.samples, call.bytes);
}

// What the engine is handed in place of the host's callback.
int32_t VOXGATE_STDCALL guarded_chunk_callback(int16_t* samples, int32_t bytes) {
  ChunkFrame frame = {{nullptr, chunk_frame_handler}, read_float_env()};
  ChunkCall call = {samples, bytes};
  return voxgate_call_with_frame(&frame.registration, chunk_body, &call);
}

int32_t speak_body(void* context) {
  const SpeakCall& call = *static_cast<const SpeakCall*>(context);
  return run_request(call.args[0], call.args[1], call.args[2], call.args[3], call.args[4],
                     call.app_callback, guarded_chunk_callback);
}

}  // namespace

int32_t speak_with_unwind_frames(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                 voxgate_audio_callback app_callback) noexcept {
  // A refused request links nothing, so its unwinding can never clear the flag of the request
  // under way; it does not read the floating-point state either, which costs more than the guard.
  if (!begin_request()) return VOXGATE_SPEAK_BUSY;
  SpeakFrame frame = {{nullptr, speak_frame_handler}, read_float_env()};
  SpeakCall call = {{a1, a2, a3, a4, a5}, app_callback};
  return voxgate_call_with_frame(&frame.registration, speak_body, &call);
}

}  // namespace voxgate
