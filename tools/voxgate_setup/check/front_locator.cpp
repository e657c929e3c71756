/*
 * Finds the front a check is about. locate_front makes the target a full path, then either
 * searches a folder with search_folder or classifies a single file. A file is tested in a fixed
 * order: missing, unreadable, not a 32-bit DLL, not a front, and otherwise found. search_folder
 * reads every DLL's export table, sorting each file into skipped, engine file, front or engine
 * library. It then picks one front, preferring any name other than voxgate.dll.
 */
#include "check/front_locator.h"

#include <windows.h>

#include <algorithm>

#include "plumbing/file_paths.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

const wchar_t kEngineFile[] = L"" VOXGATE_ENGINE_FILE;
const wchar_t kFrontFile[] = L"voxgate.dll";

FrontLocation search_folder(const std::wstring& folder) {
  FrontLocation location;
  location.from_folder = true;
  location.path = folder;
  location.result = FrontSearch::kNoFrontInFolder;
  // By name only: a folder may hold many DLLs, and one file's tables at a time are enough.
  std::vector<std::wstring> fronts;
  for (const std::wstring& name : dll_names_in(folder)) {
    const PeFile file = read_pe_file(folder + name);
    // A readable file that is not a 32-bit DLL is recorded as skipped; a file that cannot be read
    // is dropped without a record.
    if (file.readable && file.image.kind != ImageKind::kDll32) {
      location.unreadable_dlls.push_back({name, file.image.kind, file.image.machine});
      continue;
    }
    if (!file.readable) continue;
    const bool front = is_front(file.image);
    // The engine file is never chosen as the front; only its two flags record what it holds.
    if (same_file_name(name, kEngineFile)) {
      location.engine_file_is_front = front;
      location.engine_file_is_engine = !front && exports_name(file.image, "spcSynSpeak");
    } else if (front) {
      fronts.push_back(name);
    } else if (exports_name(file.image, "spcSynSpeak")) {
      location.engine_libraries.push_back(name);
    }
  }
  // A front under a name of its own is what the application loads; voxgate.dll beside it is a
  // leftover copy.
  std::stable_partition(fronts.begin(), fronts.end(),
                        [](const std::wstring& name) { return !same_file_name(name, kFrontFile); });
  for (const std::wstring& name : fronts) {
    if (location.result == FrontSearch::kFound) {
      location.other_fronts.push_back(name);
      continue;
    }
    location.result = FrontSearch::kFound;
    location.path = folder + name;
    // The loop's own file value has gone out of scope, so the chosen front is read again to keep
    // its file.
    location.file = read_pe_file(location.path);
  }
  return location;
}

}  // namespace

FrontLocation locate_front(const std::wstring& target) {
  const std::wstring path = full_path(target);
  // A trailing backslash is ensured so that folder + name forms a valid path in search_folder.
  if (is_folder(path)) return search_folder(path.back() == L'\\' ? path : path + L"\\");

  FrontLocation location;
  location.path = path;
  location.file = read_pe_file(path);
  if (!location.file.exists)
    location.result = FrontSearch::kPathMissing;
  else if (!location.file.readable)
    location.result = FrontSearch::kUnreadable;
  else if (location.file.image.kind != ImageKind::kDll32)
    location.result = FrontSearch::kNotADll32;
  else if (!is_front(location.file.image))
    location.result = FrontSearch::kNotTheFront;
  else
    location.result = FrontSearch::kFound;
  return location;
}

}  // namespace voxgate_setup
