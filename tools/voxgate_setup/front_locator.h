// Finds the front that the check is about. A file is taken as it is named (an install may give
// the front any name, typically the engine's original one). In a folder the front is the DLL
// that exports setboost at ordinal 12 and setvolume at 13: export tables are read from the files,
// no code runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pe_file.h"

namespace voxgate_setup {

constexpr unsigned kSetboostOrdinal = 12;
constexpr unsigned kSetvolumeOrdinal = 13;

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
};

bool is_front(const PeImage& image);

// `target`: a file or a folder, relative paths taken from the working directory.
FrontLocation locate_front(const std::wstring& target);

// The folder part of a full path, with its trailing backslash, and the file name after it.
std::wstring folder_of(const std::wstring& path);
std::wstring file_name_of(const std::wstring& path);

}  // namespace voxgate_setup
