// Finds the front that the check is about. A file is taken as it is named (an install gives the
// front the engine library's name). In a folder the front is a DLL that exports setboost at
// ordinal 12 and setvolume at 13, never voxgate2.dll (the engine's place, reported apart when it
// holds a front) and, when another front is there, not one named voxgate.dll (a leftover copy):
// export tables are read from the files, no code runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plumbing/front_exports.h"
#include "plumbing/pe_file.h"

namespace voxgate_setup {

enum class FrontSearch {
  kFound,            // `path` is the front
  kPathMissing,      // nothing at the given path
  kUnreadable,       // a file that cannot be opened (file.error says why)
  kNotADll32,        // a file that is not a 32-bit Windows DLL (file.image.kind says what)
  kNotTheFront,      // a 32-bit DLL without setboost (12) and setvolume (13)
  kNoFrontInFolder,  // a folder with no DLL that exports them
};

struct RejectedDll {
  std::wstring name;
  ImageKind kind;
  uint16_t machine;
};

struct FrontLocation {
  FrontSearch result = FrontSearch::kPathMissing;
  std::wstring path;                         // full path of the front, or of what was given
  bool from_folder = false;                  // found by its exports among a folder's DLLs
  PeFile file;                               // the front's file, or the file given
  std::vector<std::wstring> other_fronts;    // further fronts in the same folder, by name
  std::vector<RejectedDll> unreadable_dlls;  // DLLs of the folder that are no 32-bit DLLs
  // From a folder: the 32-bit DLLs that export spcSynSpeak and are neither a front nor
  // voxgate2.dll (the engine libraries an install could put the front in place of), by name.
  std::vector<std::wstring> engine_libraries;
  bool engine_file_is_front = false;   // from a folder: its voxgate2.dll is a front
  bool engine_file_is_engine = false;  // from a folder: its voxgate2.dll exports spcSynSpeak
};

// `target`: a file or a folder, relative paths taken from the working directory.
FrontLocation locate_front(const std::wstring& target);

}  // namespace voxgate_setup
