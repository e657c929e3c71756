// The eSpeak engine module "voxgate2.dll": a real speech engine for the demo and the tests, built
// from Debian's eSpeak 1.48 sources (GPL-3.0-or-later; never part of the release package). It
// reads its data from the folder "espeak-data" beside its own file. Every entry point is stdcall.
//
// spcSynSpeak(text, voice, 0, 0, 0, callback) speaks `text` (NUL-terminated UTF-8; a text that is
// not valid UTF-8 as a whole is read as code page 1252) with the eSpeak voice `voice` ("en", "de",
// "ru", ...; null or "" for the default English voice) at eSpeak's default rate. It synthesizes on
// the calling thread and hands the audio, 16-bit mono PCM at 22050 Hz, to `callback` in chunks of
// at most 8820 bytes (200 ms; shorter at clause ends) before it returns. A callback result of 0
// stops the request after that chunk. The three middle arguments are reserved and not read.
// The engine serves one request at a time; the caller's floating-point state (x87 control word
// and MXCSR) is what the callback sees and what the caller gets back, whatever the engine uses.
//
// spcSynFlush() may be called from any thread: a request under way stops at its next chunk, which
// is not delivered. A mark set while no request is under way is cleared by the next request.
// spcSynReadStat() is 1 while a request is under way, else 0.
// spcSynInit() loads the synthesizer (spcSynSpeak does so on first use); spcSynTerm() releases it.
// For tests, the environment variable ESPEAK_ENGINE_BUFFER_MS (a whole number of milliseconds,
// 1 to 60000), read when the synthesizer loads, sets the longest chunk in place of 200 ms; the
// audio is the same.
// SynSpeak, spcSynCntl, spcSynPause, spcSynRepeat, spcSynResume, spcSynSelDev and spcSynSpeakEx
// take no arguments and return ENGINE_NOT_SUPPORTED.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define ENGINE_STDCALL __stdcall
#else
#define ENGINE_STDCALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Results. The engine never returns -1 or -2, which the front returns for itself.
#define ENGINE_OK 0       // spoken, or stopped by the callback or by spcSynFlush
#define ENGINE_NO_DATA 1  // espeak-data beside the engine is missing or incomplete
#define ENGINE_UNKNOWN_VOICE \
  2                       // no such voice, or a name longer than 32 bytes or not [A-Za-z0-9_+/-]
#define ENGINE_NO_TEXT 3  // text is null
#define ENGINE_PATH_UNUSABLE \
  4  // the engine's folder has no ANSI path of at most 100 bytes, not even its 8.3 short name
#define ENGINE_BUSY 5           // another request (or spcSynInit / spcSynTerm) is under way
#define ENGINE_NOT_SUPPORTED 6  // the entry point is not supported by this engine
#define ENGINE_NO_CALLBACK 7    // callback is null
#define ENGINE_FAILED 8         // the synthesizer failed (out of memory)

// The longest voice name accepted, in bytes.
#define ENGINE_MAX_VOICE_NAME 32

typedef int32_t(ENGINE_STDCALL* engine_audio_callback)(int16_t* samples, int32_t bytes);

typedef int32_t(ENGINE_STDCALL* engine_speak_fn)(const char* text, const char* voice, uint32_t,
                                                 uint32_t, uint32_t, engine_audio_callback);
typedef int32_t(ENGINE_STDCALL* engine_call_fn)(void);

// The exports themselves, for the engine's own definitions (opt-in: a host reaches them through
// voxgate.dll, whose spcSynSpeak has parameters of the front's own).
#if defined(ESPEAK_ENGINE_DECLARE_EXPORTS)
int32_t ENGINE_STDCALL spcSynSpeak(const char* text, const char* voice, uint32_t, uint32_t,
                                   uint32_t, engine_audio_callback callback);
int32_t ENGINE_STDCALL spcSynFlush(void);
int32_t ENGINE_STDCALL spcSynReadStat(void);
int32_t ENGINE_STDCALL spcSynInit(void);
int32_t ENGINE_STDCALL spcSynTerm(void);
int32_t ENGINE_STDCALL SynSpeak(void);
int32_t ENGINE_STDCALL spcSynCntl(void);
int32_t ENGINE_STDCALL spcSynPause(void);
int32_t ENGINE_STDCALL spcSynRepeat(void);
int32_t ENGINE_STDCALL spcSynResume(void);
int32_t ENGINE_STDCALL spcSynSelDev(void);
int32_t ENGINE_STDCALL spcSynSpeakEx(void);
#endif

#ifdef __cplusplus
}
#endif
