/*
 * Small Win32 path helpers. They make a path full, split it at its last slash or backslash into
 * folder and file name, find the running program's path, and list a folder's DLLs in sorted order.
 * File names are compared ordinally, ignoring case.
 */
#include "plumbing/file_paths.h"

#include <windows.h>

#include <algorithm>

namespace voxgate_setup {

std::wstring full_path(const std::wstring& path) {
  // With a zero-sized buffer the call returns the size needed, including the terminator.
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
  // When the path fits, the second call returns its length without the terminator. If it grew
  // between the calls, written is not below n, and the result falls back to `path`.
  full.resize(written < n ? written : 0);
  return full.empty() ? path : full;
}

bool is_folder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring folder_of(const std::wstring& path) {
  // Both separators count: "C:\a/b.dll" gives "C:\a/". With no separator the folder is "" and
  // file_name_of returns the whole path.
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring file_name_of(const std::wstring& path) { return path.substr(folder_of(path).size()); }

std::wstring own_program() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    // When the buffer is too small, GetModuleFileNameW truncates and returns the buffer size, so
    // only n below the size proves that the whole path fit. Otherwise the buffer doubles and the
    // call is tried again.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool same_file_name(const std::wstring& name, const wchar_t* expected) {
  return CompareStringOrdinal(name.c_str(), -1, expected, -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> dll_names_in(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"*.dll").c_str(), &found);
  // A missing folder or no match gives an empty list.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    // "*.dll" also matches longer extensions ("x.dllx") through their short names.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && name.size() > 4 &&
        same_file_name(name.substr(name.size() - 4), L".dll"))
      names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());  // the same answer whatever order the folder lists
  return names;
}

}  // namespace voxgate_setup
