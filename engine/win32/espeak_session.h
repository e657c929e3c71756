// eSpeak inside the engine: loading, voice selection and one synchronous request. All of
// eSpeak's state is global and carries from one request to the next. The caller serializes
// every call (one at a time) and runs them under the engine's own floating-point state.
#pragma once

#include <atomic>
#include <cstdint>

#include "espeak_engine.h"
#include "float_env.h"

namespace engine {

// Loads eSpeak with the data beside the engine, once. ENGINE_OK, or why not.
int32_t load_espeak() noexcept;

// Releases what eSpeak holds; the next load_espeak starts it again.
void release_espeak() noexcept;

// Selects the voice named `voice` (null or "": eSpeak's default English voice), as Debian's
// espeak program does: by voice name, else by language. ENGINE_OK or ENGINE_UNKNOWN_VOICE.
int32_t select_voice(const char* voice) noexcept;

// Speaks the NUL-terminated UTF-8 `text`, handing every non-empty chunk to `callback` under the
// caller's floating-point state (saved in `own`). Stops when the callback returns 0, or before
// a chunk once `stop` is set. ENGINE_OK or ENGINE_FAILED.
int32_t speak_utf8(const char* text, engine_audio_callback callback,
                   const voxgate::OwnFloatEnv& own, const std::atomic<bool>& stop) noexcept;

}  // namespace engine
