// The front's own exports and its library entry point. Everything else it exports is a
// forwarding thunk (forward_thunks.S).
//
// Built without SSE, like processor_check.cpp: DllMain checks the processor before it calls into
// the core, which is built for SSE2. The setters take the float argument's 32 bits (the same
// stdcall stack slot) and store them untouched: no float register sees a host's factor here.
// This file defines setboost and setvolume on the float argument's bits, so voxgate.h leaves out
// its float declarations of them here.
#define VOXGATE_BUILDING_FRONT
#include <windows.h>

#include "../core/engine_binding.h"
#include "../core/playback_settings.h"
#include "../core/tempo_stage.h"
#include "missing_entry.h"
#include "processor_check.h"
#include "registry_store.h"
#include "unwind_frames.h"
#include "voxgate.h"
#include "windows_loader.h"

namespace {
bool g_core_runs = false;  // the processor check passed: detach may call into the core
}  // namespace

extern "C" {

int32_t __stdcall spcSynSpeak(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                              voxgate_audio_callback app_callback) {
  return voxgate::speak_with_unwind_frames(a1, a2, a3, a4, a5, app_callback);
}

void __stdcall setboost(uint32_t speed_bits) { voxgate::set_boost_bits(speed_bits); }

void __stdcall setvolume(uint32_t volume_bits) { voxgate::set_volume_bits(volume_bits); }

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // First: the stream and everything after it run SSE2 code.
      if (!voxgate::processor_supports_front()) return FALSE;
      g_core_runs = true;
      voxgate::use_settings_store(&voxgate::registry_store());
      return voxgate::attach_front(voxgate::windows_loader(), self,
                                   reinterpret_cast<voxgate::CodeAddress>(voxgate_missing_entry))
                 ? TRUE
                 : FALSE;
    case DLL_PROCESS_DETACH:  // also after a refused attach
      // A non-null `reserved` means the process is ending: other threads were stopped wherever
      // they were, so nothing is released (the core decides); null means FreeLibrary.
      if (g_core_runs)
        voxgate::detach_front(voxgate::windows_loader(), reserved != nullptr
                                                             ? voxgate::DetachKind::kProcessExit
                                                             : voxgate::DetachKind::kUnload);
      return TRUE;
    default:  // thread attach and detach: nothing to do
      return TRUE;
  }
}

}  // extern "C"
