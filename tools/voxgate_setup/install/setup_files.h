// The files that install and uninstall deal with, and what each one is, judged from its bytes
// alone: no code of it runs.
#pragma once

#include <string>
#include <vector>

#include "install/folder_ops.h"

namespace voxgate_setup {

// The original engine's name beside the front (the front loads it by that name).
extern const wchar_t kEngineName[];  // "voxgate2.dll"
// The front's own name in the package.
extern const wchar_t kPackageFrontName[];  // "voxgate.dll"
// Copies in progress, named so that a later run knows them as its own and no DLL search finds
// them.
extern const wchar_t kEngineTemp[];  // "voxgate-setup-engine.tmp"
extern const wchar_t kFrontTemp[];   // "voxgate-setup-front.tmp"

enum class DllKind {
  kMissing,     // no file of that name
  kUnreadable,  // a file that cannot be read (FileFacts::error says why)
  kNotDll32,    // not a 32-bit Windows DLL
  kFront,       // the speech front: setboost at ordinal 12 and setvolume at 13
  kEngine,      // a 32-bit DLL that exports spcSynSpeak and is not the front
  kOtherDll,    // a 32-bit DLL without spcSynSpeak
};

struct FileFacts {
  DllKind kind = DllKind::kMissing;
  FileError error = 0;
  Bytes bytes;
};

DllKind dll_kind(const Bytes& bytes);
FileFacts examine(FolderOps& folder, const std::wstring& name);

// File names compare as Windows compares them (letters A to Z in either case).
bool same_name(const std::wstring& a, const std::wstring& b);

// The DLLs of a folder that install and uninstall may be about.
struct FolderSurvey {
  std::vector<std::wstring> engines;  // candidates for install: engines not named voxgate2.dll
  std::vector<std::wstring> fronts;   // installed fronts: fronts not named voxgate.dll
};

FolderSurvey survey(FolderOps& folder);

// "a and b", "a, b and c".
std::wstring name_list(const std::vector<std::wstring>& names);

}  // namespace voxgate_setup
