#include "engine_tap.h"

#include <windows.h>

#include <string>

#include "bench_clock.h"

namespace {

typedef int32_t(__stdcall* audio_callback)(int16_t* samples, int32_t bytes);
typedef int32_t(__stdcall* speak_fn)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                     audio_callback);

HINSTANCE g_self = nullptr;
speak_fn g_real_speak = nullptr;
audio_callback g_caller = nullptr;
TapCounts g_counts;

// The real engine, loaded on first use (not from DllMain, under the loader lock).
speak_fn real_speak() {
  if (g_real_speak != nullptr) return g_real_speak;
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(g_self, path, MAX_PATH);
  std::string folder(path, n);
  folder.erase(folder.find_last_of('\\'));      // the tap's folder
  folder.erase(folder.find_last_of('\\') + 1);  // its parent, with the backslash
  HMODULE engine = LoadLibraryA((folder + "voxgate2.dll").c_str());
  if (engine == nullptr) {
    g_counts.load_error = GetLastError();
    return nullptr;
  }
  g_real_speak =
      reinterpret_cast<speak_fn>(reinterpret_cast<void*>(GetProcAddress(engine, "spcSynSpeak")));
  return g_real_speak;
}

// Counts a chunk before the caller sees it: the caller may deliver to its host inside this call.
int32_t __stdcall counted(int16_t* samples, int32_t bytes) {
  const uint32_t n = bytes > 0 ? static_cast<uint32_t>(bytes) / 2 : 0;
  if (g_counts.chunks == 0) g_counts.first_chunk_samples = n;
  ++g_counts.chunks;
  g_counts.samples += n;
  return g_caller(samples, bytes);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_self = instance;
  return TRUE;
}

extern "C" int32_t __stdcall spcSynSpeak(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4,
                                         uint32_t a5, audio_callback cb) {
  g_counts = TapCounts{};
  const speak_fn real = real_speak();
  if (real == nullptr || cb == nullptr) return 100;  // not a result the real engine gives
  g_caller = cb;
  const int32_t result = real(a1, a2, a3, a4, a5, counted);
  g_counts.returned_seconds = bench::now_seconds();
  return result;
}

extern "C" const TapCounts* __stdcall tap_counts() { return &g_counts; }
