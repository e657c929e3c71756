// voxgate.dll as a host sees it: the front's own entry points and the values it documents.
// Usable from C and C++, with MSVC and MinGW.
//
// The front exports the engine's speech interface under the engine's names; every name but
// spcSynSpeak is forwarded unchanged to the engine module "voxgate2.dll" beside the front. A host
// keeps linking those forwarded names through the engine's own import library.
//
// The front's setters, setboost and setvolume, are declared here; a host that links them at load
// time links voxgate.lib (MSVC) or libvoxgate.dll.a (MinGW). spcSynSpeak is declared only when
// VOXGATE_DECLARE_EXPORTS is defined before including this header: a host also includes its
// engine's own header, which declares spcSynSpeak with types of its own.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define VOXGATE_STDCALL __stdcall
#else
#define VOXGATE_STDCALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The engine's audio callback: a chunk of 16-bit mono PCM at 22050 Hz and its length in bytes.
// Through the front, a host's callback answers 1 to go on. Any other answer (0: stop) goes back to
// the engine unchanged, for the engine's chunk in which the host gave it, and the front delivers
// nothing more for that chunk; if the engine goes on, what the front still holds comes with the
// engine's next chunk. If the host's latest answer in a request was other than 1 when the engine
// returns, the front drops what it still holds: the host hears nothing more of that request, and
// the next request begins with its own audio.
typedef int32_t(VOXGATE_STDCALL* voxgate_audio_callback)(int16_t* samples, int32_t bytes);

// The ordinals of setboost and setvolume in the front's export table: a DLL that exports both
// there is a front (the engine never does).
#define VOXGATE_SETBOOST_ORDINAL 12
#define VOXGATE_SETVOLUME_ORDINAL 13

// Exported entry points of the front (ordinals 4, 12 and 13).
typedef int32_t(VOXGATE_STDCALL* voxgate_speak_fn)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                                   voxgate_audio_callback);
typedef void(VOXGATE_STDCALL* voxgate_set_factor_fn)(float factor);

// spcSynSpeak's result when the engine module has no spcSynSpeak of its own: the request is
// refused and no audio is produced.
#define VOXGATE_SPEAK_UNAVAILABLE ((int32_t)-1)

// spcSynSpeak's result when another speak request is under way (from another thread, or from
// inside the host's audio callback): the front serves one request at a time. The refused request
// returns at once without waiting; it calls neither the engine nor any callback, and the request
// under way goes on unharmed. An engine may return -2 from its own spcSynSpeak, so a host that
// must tell the two apart cannot do so by the value alone.
#define VOXGATE_SPEAK_BUSY ((int32_t)-2)

// Structured exception raised (non-continuable) when the host calls a forwarded entry point that
// the engine module does not export.
#define VOXGATE_EXCEPTION_NO_ENGINE_ENTRY 0xE0564701u

// The settings key under HKEY_CURRENT_USER and its two values, in percent (100 = unchanged).
#define VOXGATE_SETTINGS_KEY "Software\\Dunmere\\Merivox"
#define VOXGATE_SPEED_VALUE "speed"
#define VOXGATE_VOLUME_VALUE "volume"

// The engine module the front loads from its own directory.
#define VOXGATE_ENGINE_FILE "voxgate2.dll"

#if defined(VOXGATE_DECLARE_EXPORTS)
// Ordinal 4: passes a1..a5 to the engine's spcSynSpeak with a callback of the front's own; each
// chunk of the engine's audio reaches `callback` volume-scaled and time-stretched, in pieces of at
// most 22050 bytes (answers: see voxgate_audio_callback). Returns the engine's result, or one of
// the VOXGATE_SPEAK_ values above.
int32_t VOXGATE_STDCALL spcSynSpeak(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                    voxgate_audio_callback callback);
#endif

// The front's own source defines the setters on the float argument's bits, and leaves these
// declarations out (VOXGATE_BUILDING_FRONT).
#if !defined(VOXGATE_BUILDING_FRONT)
// Ordinals 12 and 13: the speed and volume factors (1.0 = unchanged). The first call of either
// makes both come from memory until the front is unloaded; the registry is no longer read.
// Speed is kept within [0.1, 10] (NaN, infinities and values <= 0 mean 1.0); scaled samples are
// clamped to the 16-bit range.
void VOXGATE_STDCALL setboost(float speed);
void VOXGATE_STDCALL setvolume(float volume);
#endif

#ifdef __cplusplus
}
#endif
