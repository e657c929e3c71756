/*
 * Resolves a check target to one front. A folder is searched: each DLL is read as a PE file and
 * sorted as a front, an engine library, the file under the engine's name, or a DLL that is not
 * 32-bit; one front is chosen and any others are listed. A single file gets the first FrontSearch
 * verdict that fits. The decision rests on export tables, through is_front and exports_name.
 */
#include "front_locator.h"

#include <windows.h>

#include <algorithm>

#include "voxgate.h"

namespace voxgate_setup {
namespace {

// The L"" prefix makes the adjacent narrow macro literal a wide one.
const wchar_t kEngineFile[] = L"" VOXGATE_ENGINE_FILE;
const wchar_t kFrontFile[] = L"voxgate.dll";

std::wstring full_path(const std::wstring& path) {
  // With no buffer the call returns the size needed, terminator included; 0 means the path cannot
  // be resolved, so it is kept as given.
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
  // On success the second call returns the length without the terminator, which is below n; 0 or a
  // larger value empties the result, so the given path is returned instead.
  full.resize(written < n ? written : 0);
  return full.empty() ? path : full;
}

std::vector<std::wstring> dll_names_in(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  // `folder` must end in a backslash, since the pattern is joined straight onto it.
  const HANDLE search = FindFirstFileW((folder + L"*.dll").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      names.emplace_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());  // the same answer whatever order the folder lists
  return names;
}

FrontLocation search_folder(const std::wstring& folder) {
  FrontLocation location;
  location.from_folder = true;
  location.path = folder;
  location.result = FrontSearch::kNoFrontInFolder;
  std::vector<std::pair<std::wstring, PeFile>> fronts;
  for (const std::wstring& name : dll_names_in(folder)) {
    PeFile file = read_pe_file(folder + name);
    // A DLL that opens but is not a 32-bit DLL is reported by name, kind and machine; one that
    // cannot be read is skipped without a trace.
    if (file.readable && file.image.kind != ImageKind::kDll32) {
      location.unreadable_dlls.push_back({name, file.image.kind, file.image.machine});
      continue;
    }
    if (!file.readable) continue;
    const bool front = is_front(file.image);
    // The file under the engine's name is only described and is never chosen as the front, even
    // when it exports the front's ordinals.
    if (same_file_name(name, kEngineFile)) {
      location.engine_file_is_front = front;
      location.engine_file_is_engine = !front && exports_name(file.image, "spcSynSpeak");
    } else if (front) {
      fronts.emplace_back(name, std::move(file));
    } else if (exports_name(file.image, "spcSynSpeak")) {
      location.engine_libraries.push_back(name);
    }
  }
  // A front under a name of its own is what the application loads; voxgate.dll beside it is a
  // leftover copy.
  std::stable_partition(fronts.begin(), fronts.end(),
                        [](const auto& front) { return !same_file_name(front.first, kFrontFile); });
  // Names are sorted and voxgate.dll is moved last, so the first front wins: for a.dll,
  // voxgate.dll and z.dll, a.dll is found and z.dll and voxgate.dll go to other_fronts.
  for (auto& [name, file] : fronts) {
    if (location.result == FrontSearch::kFound) {
      location.other_fronts.push_back(name);
      continue;
    }
    location.result = FrontSearch::kFound;
    location.path = folder + name;
    location.file = std::move(file);
  }
  return location;
}

}  // namespace

bool same_file_name(const std::wstring& name, const wchar_t* expected) {
  // Length -1 compares whole null-terminated strings, and TRUE ignores case, so SPEECHIF.DLL
  // matches speechif.dll.
  return CompareStringOrdinal(name.c_str(), -1, expected, -1, TRUE) == CSTR_EQUAL;
}

bool is_front(const PeImage& image) {
  return image.kind == ImageKind::kDll32 && exports_at(image, "setboost", kSetboostOrdinal) &&
         exports_at(image, "setvolume", kSetvolumeOrdinal);
}

std::wstring folder_of(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring file_name_of(const std::wstring& path) { return path.substr(folder_of(path).size()); }

FrontLocation locate_front(const std::wstring& target) {
  const std::wstring path = full_path(target);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A folder gets a trailing backslash for search_folder; anything else, including a path whose
  // attributes cannot be read, goes on as a file for read_pe_file to judge.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return search_folder(path.back() == L'\\' ? path : path + L"\\");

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
