// The front's part in structured exception unwinding.
//
// Hosts cancel work by raising a structured exception and catching it further out (a Delphi
// `try`/`except`, MSVC's `__try`/`__except`, a C++ throw on x86): a frame handler in the thread's
// fs:[0] chain calls RtlUnwind and resumes after the call. An exception raised in the host's audio
// callback, in the engine or in the front's own work then unwinds past the front, and the
// destructors of these builds do not run: the one-request flag would stay set and the host's
// floating-point state would stay the front's. So the front links frame records of its own:
//
// - around a speak request, once the one-request check has let it in: on unwind it loads back the
//   host's floating-point state of entry, marks the stream as holding the aborted request's audio
//   and lets the next request in (abort_request());
// - around the work of each chunk callback: on unwind it loads back the floating-point state the
//   engine called it with, so that an engine that catches the exception itself carries on.
//
// Both handlers answer ExceptionContinueSearch always: the host's handler sees the exception
// unchanged, and a host that handles it in its callback or resumes execution sees no difference.
// The DLL must never be linked with --no-seh (IMAGE_DLLCHARACTERISTICS_NO_SEH), or Windows would
// refuse these handlers.
#pragma once

#include <cstdint>

#include "voxgate.h"

namespace voxgate {

// spcSynSpeak with the speak request's frame record linked while the request runs.
int32_t speak_with_unwind_frames(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                 voxgate_audio_callback app_callback) noexcept;

}  // namespace voxgate
