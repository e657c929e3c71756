// The engine's entry points (espeak.def): one request at a time, each under the engine's own
// floating-point state, with the caller's handed back around every callback and on return.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#define ESPEAK_ENGINE_DECLARE_EXPORTS
#include "espeak_engine.h"
#include "espeak_session.h"
#include "float_env.h"
#include "speak_text.h"

namespace {

// Held by spcSynSpeak, spcSynInit and spcSynTerm while they run: eSpeak's state is global.
std::atomic<bool> g_busy{false};
// Set by spcSynFlush; read before every chunk; cleared when a request begins.
std::atomic<bool> g_flush{false};
// True while a speak request holds the turn (spcSynReadStat).
std::atomic<bool> g_speaking{false};

// Marks a speak request under way for the length of a scope.
class Speaking {
 public:
  Speaking() noexcept { g_speaking.store(true, std::memory_order_release); }
  ~Speaking() { g_speaking.store(false, std::memory_order_release); }
  Speaking(const Speaking&) = delete;
  Speaking& operator=(const Speaking&) = delete;
};

class Turn {
 public:
  Turn() noexcept : held_(!g_busy.exchange(true, std::memory_order_acquire)) {}
  ~Turn() {
    if (held_) {
      g_busy.store(false, std::memory_order_release);
    }
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;
  bool held() const noexcept { return held_; }

 private:
  bool held_;
};

// Speaks `text` as UTF-8: as it is when it is valid UTF-8, else converted from code page 1252
// (eSpeak would switch to the voice's 8-bit character set from the first bad byte on).
int32_t speak_text(const char* text, engine_audio_callback callback,
                   const voxgate::OwnFloatEnv& own) {
  const size_t length = std::strlen(text);
  if (engine::is_valid_utf8(text, length)) {
    return engine::speak_utf8(text, callback, own, g_flush);
  }
  char* converted = static_cast<char*>(std::malloc(engine::cp1252_utf8_size(text, length)));
  if (converted == nullptr) {
    return ENGINE_FAILED;
  }
  engine::cp1252_to_utf8(text, length, converted);
  const int32_t result = engine::speak_utf8(converted, callback, own, g_flush);
  std::free(converted);
  return result;
}

}  // namespace

extern "C" {

int32_t __stdcall spcSynSpeak(const char* text, const char* voice, uint32_t, uint32_t, uint32_t,
                              engine_audio_callback callback) {
  const Turn turn;
  if (!turn.held()) {
    return ENGINE_BUSY;
  }
  const Speaking speaking;
  g_flush.store(false, std::memory_order_release);
  if (text == nullptr) {
    return ENGINE_NO_TEXT;
  }
  if (callback == nullptr) {
    return ENGINE_NO_CALLBACK;
  }
  if (voice != nullptr && voice[0] != '\0' && !engine::is_usable_voice_name(voice)) {
    return ENGINE_UNKNOWN_VOICE;
  }
  const voxgate::OwnFloatEnv own;
  int32_t result = engine::load_espeak();
  if (result == ENGINE_OK) {
    result = engine::select_voice(voice);
  }
  if (result == ENGINE_OK) {
    result = speak_text(text, callback, own);
  }
  return result;
}

int32_t __stdcall spcSynFlush(void) {
  g_flush.store(true, std::memory_order_release);
  return ENGINE_OK;
}

int32_t __stdcall spcSynReadStat(void) {
  return g_speaking.load(std::memory_order_acquire) ? 1 : 0;
}

int32_t __stdcall spcSynInit(void) {
  const Turn turn;
  if (!turn.held()) {
    return ENGINE_BUSY;
  }
  const voxgate::OwnFloatEnv own;
  return engine::load_espeak();
}

int32_t __stdcall spcSynTerm(void) {
  const Turn turn;
  if (!turn.held()) {
    return ENGINE_BUSY;
  }
  const voxgate::OwnFloatEnv own;
  engine::release_espeak();
  return ENGINE_OK;
}

int32_t __stdcall SynSpeak(void) { return ENGINE_NOT_SUPPORTED; }
int32_t __stdcall spcSynCntl(void) { return ENGINE_NOT_SUPPORTED; }
int32_t __stdcall spcSynPause(void) { return ENGINE_NOT_SUPPORTED; }
int32_t __stdcall spcSynRepeat(void) { return ENGINE_NOT_SUPPORTED; }
int32_t __stdcall spcSynResume(void) { return ENGINE_NOT_SUPPORTED; }
int32_t __stdcall spcSynSelDev(void) { return ENGINE_NOT_SUPPORTED; }
int32_t __stdcall spcSynSpeakEx(void) { return ENGINE_NOT_SUPPORTED; }

// Unloaded by FreeLibrary: give back what eSpeak holds. At process exit (reserved non-null)
// nothing needs freeing and other threads may have stopped anywhere.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr && !g_busy.load()) {
    const voxgate::OwnFloatEnv own;
    engine::release_espeak();
  }
  return TRUE;
}

}  // extern "C"
