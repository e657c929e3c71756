#include "window/system_library.h"

#include <string>

namespace voxgate_settings {
namespace {

HMODULE load_from_system_folder(const wchar_t* library) {
  const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module != nullptr) return module;
  // Windows 7 and Vista without update KB2533623 lack the search flag: the system folder's copy
  // by its full path then.
  wchar_t folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, n) + L"\\" + library).c_str());
}

}  // namespace

FARPROC system_function(const wchar_t* library, const char* name) {
  const HMODULE module = load_from_system_folder(library);
  return module == nullptr ? nullptr : GetProcAddress(module, name);
}

}  // namespace voxgate_settings
