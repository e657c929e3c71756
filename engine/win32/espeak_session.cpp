#include "espeak_session.h"

#include <windows.h>

#include <cstring>

#include "buffer_length.h"
#include "engine_folder.h"
#include "speak_lib.h"

namespace engine {
namespace {

bool g_loaded = false;

// What the audio bridge needs during a request; set by speak_utf8 only.
struct Request {
  engine_audio_callback callback;
  const voxgate::OwnFloatEnv* own;
  const std::atomic<bool>* stop;
};
Request g_request = {nullptr, nullptr, nullptr};

// eSpeak's synthesis callback: a non-zero result stops the request. A null buffer marks the end.
int on_audio(short* samples, int count, espeak_EVENT*) {
  if (samples == nullptr) {
    return 0;
  }
  if (g_request.stop->load(std::memory_order_acquire)) {
    return 1;
  }
  if (count <= 0) {
    return 0;
  }
  int32_t go_on;
  {
    voxgate::CallerFloatEnv caller(*g_request.own);
    go_on = g_request.callback(reinterpret_cast<int16_t*>(samples), count * 2);
  }
  return go_on == 0 ? 1 : 0;
}

}  // namespace

int32_t load_espeak() noexcept {
  if (g_loaded) {
    return ENGINE_OK;
  }
  char folder[kMaxFolderBytes + 1];
  const int32_t found = find_engine_folder(folder);
  if (found != ENGINE_OK) {
    return found;
  }
  // Without espeakINITIALIZE_DONT_EXIT eSpeak ends the process when its data fail to load.
  // 0 ms asks for its default buffer, 200 ms: chunks of 4410 samples. Tests may ask for longer.
  char length[16];
  const DWORD got = GetEnvironmentVariableA(kBufferLengthVariable, length, sizeof length);
  const int buffer_ms = got > 0 && got < sizeof length ? buffer_ms_from_text(length) : 0;
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, buffer_ms, folder, espeakINITIALIZE_DONT_EXIT) <=
      0) {
    espeak_Terminate();
    return ENGINE_FAILED;
  }
  espeak_SetSynthCallback(on_audio);
  g_loaded = true;
  return ENGINE_OK;
}

void release_espeak() noexcept {
  if (g_loaded) {
    espeak_Terminate();
    g_loaded = false;
  }
}

int32_t select_voice(const char* voice) noexcept {
  const char* name = voice == nullptr || voice[0] == '\0' ? "default" : voice;
  if (espeak_SetVoiceByName(name) == EE_OK) {
    return ENGINE_OK;
  }
  espeak_VOICE by_language;
  std::memset(&by_language, 0, sizeof by_language);
  by_language.languages = name;
  return espeak_SetVoiceByProperties(&by_language) == EE_OK ? ENGINE_OK : ENGINE_UNKNOWN_VOICE;
}

int32_t speak_utf8(const char* text, engine_audio_callback callback,
                   const voxgate::OwnFloatEnv& own, const std::atomic<bool>& stop) noexcept {
  g_request = {callback, &own, &stop};
  // As Debian's espeak program speaks a text argument: the terminator counted, a pause at the end.
  const espeak_ERROR result = espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
  g_request = {nullptr, nullptr, nullptr};
  return result == EE_OK ? ENGINE_OK : ENGINE_FAILED;
}

}  // namespace engine
