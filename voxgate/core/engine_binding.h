// Binding to the engine module: at process attach the front creates its time-scale stream,
// loads "voxgate2.dll" from its own directory and looks up the twelve engine entry points by
// name into the slot table that the forwarding thunks jump through. At process detach it
// releases the engine module and destroys the stream.
//
// The loader sits behind LoaderOps (GetModuleFileNameW, LoadLibraryW, LoadLibraryExW,
// GetProcAddress and FreeLibrary on Windows) so the binding runs in native tests as well.
//
// Engines often import libraries of their own that lie beside them. The plain load of the engine
// by its full path searches for those beside the host program, not beside the engine, so it fails
// where an engine is installed in a folder of its own. When the plain load fails because a module
// is missing or lacks a function (the engine's own code has not run then), the front asks once
// more with the engine's own folder searched first for its libraries. Any other failure, such as
// an engine that refuses its own attach, is final: that engine's code is not run twice.
//
// The front refuses an engine module that is a front itself. Installed twice over, the front
// finds a copy of itself as "voxgate2.dll", and that copy, loading "voxgate2.dll" from its own
// folder, gets its own module back: bound to its own exports, each forwarded call would jump to
// itself forever. A front of any build behind the front would apply speed and volume twice. So an
// engine module that is the front's own module, or that exports setboost and setvolume on the
// front's ordinals 12 and 13, is released and attach fails.
//
// At process exit (the loader's detach notification with a non-null reserved argument) every
// other thread has been stopped wherever it was, inside the heap or the engine included; the
// front then releases nothing and calls no other module: the system reclaims it all.
#pragma once

#include <cstdint>

#include "engine_path.h"

namespace voxgate {

enum EngineSlot : uint32_t {
  kSlotSynSpeak,
  kSlotSpcSynCntl,
  kSlotSpcSynFlush,
  kSlotSpcSynInit,
  kSlotSpcSynPause,
  kSlotSpcSynReadStat,
  kSlotSpcSynRepeat,
  kSlotSpcSynResume,
  kSlotSpcSynSelDev,
  kSlotSpcSynSpeak,
  kSlotSpcSynSpeakEx,
  kSlotSpcSynTerm,
  kSlotCount
};

// Engine names in slot order: byte-wise ascending, upper case before lower case.
extern const char* const kEngineEntryNames[kSlotCount];

using ModuleHandle = void*;
using CodeAddress = void*;

// Windows error codes of a failed load that the second attempt can mend.
constexpr uint32_t kErrorModuleNotFound = 126;     // ERROR_MOD_NOT_FOUND
constexpr uint32_t kErrorProcedureNotFound = 127;  // ERROR_PROC_NOT_FOUND

struct LoaderOps {
  uint32_t (*own_module_path)(ModuleHandle self, PathChar* buffer, uint32_t size);
  // Both loads take the full path; on failure they return null and set *error to the loader's
  // error code. `load` uses the plain search order for the engine's libraries (LoadLibraryW),
  // `load_beside_engine` searches the engine's own folder first (LoadLibraryExW with
  // LOAD_WITH_ALTERED_SEARCH_PATH).
  ModuleHandle (*load)(const PathChar* path, uint32_t* error);
  ModuleHandle (*load_beside_engine)(const PathChar* path, uint32_t* error);
  CodeAddress (*lookup)(ModuleHandle module, const char* name);
  CodeAddress (*lookup_ordinal)(ModuleHandle module, uint16_t ordinal);
  void (*release)(ModuleHandle module);
};

// True when `engine` is the front's own module `self` or exports setboost and setvolume on
// their ordinals (VOXGATE_SETBOOST_ORDINAL and VOXGATE_SETVOLUME_ORDINAL in voxgate.h).
bool is_front_module(const LoaderOps& loader, ModuleHandle engine, ModuleHandle self) noexcept;

enum class DetachKind {
  kUnload,       // FreeLibrary, or a refused attach: release the engine and the stream
  kProcessExit,  // the process is ending: release nothing, call no other module
};

// Process attach. `missing_entry` goes into the slot of every name the engine lacks, so a
// forwarded call never jumps to address 0. False, with nothing left loaded or allocated, when
// the stream cannot be created, the engine module cannot be found or loaded by either attempt, or
// the module loaded is a front (is_front_module).
bool attach_front(const LoaderOps& loader, ModuleHandle self, CodeAddress missing_entry) noexcept;

// Process detach. At kUnload it releases the engine module (once) and the stream, also after a
// failed attach; at kProcessExit it does nothing at all.
void detach_front(const LoaderOps& loader, DetachKind kind) noexcept;

// The loaded engine module, or null.
ModuleHandle engine_module() noexcept;

}  // namespace voxgate

// The slot table, read by the forwarding thunks: one code address per EngineSlot.
extern "C" voxgate::CodeAddress voxgate_engine_slots[voxgate::kSlotCount];
