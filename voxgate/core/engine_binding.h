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
  void (*release)(ModuleHandle module);
};

// Process attach. `missing_entry` goes into the slot of every name the engine lacks, so a
// forwarded call never jumps to address 0. False, with nothing left loaded or allocated, when
// the stream cannot be created or the engine module cannot be found or loaded by either attempt.
bool attach_front(const LoaderOps& loader, ModuleHandle self, CodeAddress missing_entry) noexcept;

// Process detach: releases the engine module (once) and the stream. Safe after a failed attach.
void detach_front(const LoaderOps& loader) noexcept;

// The loaded engine module, or null.
ModuleHandle engine_module() noexcept;

}  // namespace voxgate

// The slot table, read by the forwarding thunks: one code address per EngineSlot.
extern "C" voxgate::CodeAddress voxgate_engine_slots[voxgate::kSlotCount];
