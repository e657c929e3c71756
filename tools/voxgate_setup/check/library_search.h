// Where the loader would find each library that the engine imports, and each library those
// import in turn, judged from the files alone (no code runs): beside the engine (the front loads
// the engine so that its own folder is searched for its libraries), in the Windows system folders
// or on PATH. A library found outside the system folders is read as well: it must be a 32-bit
// DLL and export every function imported from it, and what it forwards must lead to code
// (forwarder_chain.h). The work is bounded: at most kMaxLibraries libraries are named and
// kMaxLibraryFilesRead files read, each within the PE reader's own bounds (pe_limits.h), and
// no more than three files are held in memory at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plumbing/pe_image.h"

namespace voxgate_setup {

constexpr size_t kMaxLibraries = 256;
constexpr size_t kMaxLibraryFilesRead = 512;

enum class LibraryPlace { kBesideEngine, kSystem, kOnPath, kMissing };

struct LibraryFinding {
  std::string name;        // as the importing module spells it
  std::wstring needed_by;  // file name of the importing module
  LibraryPlace place = LibraryPlace::kMissing;
  std::wstring path;                   // where it was found
  ImageKind kind = ImageKind::kDll32;  // of the file found (outside the system folders)
  uint16_t machine = 0;
  // Imported from it but not exported by it, or forwarded to a library that lacks them:
  // "engcore_version", or "engcore_version (forwarded to engaux.dll, which lacks it)".
  std::vector<std::string> missing_functions;
  // Imported from it and forwarded in a loop that never reaches code: the loader would crash.
  std::vector<std::string> looping_functions;
};

// A finding that keeps the engine from loading.
bool is_problem(const LibraryFinding& finding);

// A library forwards in a loop: loading the front in this process would crash it.
bool has_forwarder_loop(const std::vector<LibraryFinding>& findings);

// `engine_path` is the engine's full path, `engine` its image.
std::vector<LibraryFinding> find_libraries(const std::wstring& engine_path, const PeImage& engine);

}  // namespace voxgate_setup
