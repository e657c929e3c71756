// Where the loader would find each library that the engine imports, and each library those
// import in turn, judged from the files alone (no code runs): beside the engine (the front loads
// the engine so that its own folder is searched for its libraries), in the Windows system folders
// or on PATH. A library found outside the system folders is read as well: it must be a 32-bit
// DLL and export every function imported from it.
#pragma once

#include <string>
#include <vector>

#include "pe_image.h"

namespace voxgate_setup {

enum class LibraryPlace { kBesideEngine, kSystem, kOnPath, kMissing };

struct LibraryFinding {
  std::string name;        // as the importing module spells it
  std::wstring needed_by;  // file name of the importing module
  LibraryPlace place = LibraryPlace::kMissing;
  std::wstring path;                   // where it was found
  ImageKind kind = ImageKind::kDll32;  // of the file found (outside the system folders)
  uint16_t machine = 0;
  std::vector<std::string> missing_functions;  // imported from it but not exported by it
};

// A finding that keeps the engine from loading.
bool is_problem(const LibraryFinding& finding);

// `engine_path` is the engine's full path, `engine` its image.
std::vector<LibraryFinding> find_libraries(const std::wstring& engine_path, const PeImage& engine);

}  // namespace voxgate_setup
