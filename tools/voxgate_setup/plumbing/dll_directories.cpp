#include "plumbing/dll_directories.h"

#include <windows.h>

namespace voxgate_setup {
namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
using AddDllDirectoryFunction = void*(WINAPI*)(const wchar_t*);

// Looked up, not imported: Windows 7 and Vista without update KB2533623 lack them, and an import
// would keep the program from starting there at all.
template <typename Function>
Function kernel32_function(const char* name) {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  return kernel32 == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel32, name)));
}

}  // namespace

void keep_library_search_to_system() {
  const auto set_default =
      kernel32_function<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories");
  if (set_default == nullptr || !set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

void search_front_folder_too(const std::wstring& folder) {
  const auto set_default =
      kernel32_function<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories");
  const auto add = kernel32_function<AddDllDirectoryFunction>("AddDllDirectory");
  if (set_default != nullptr && add != nullptr && add(folder.c_str()) != nullptr &&
      set_default(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS))
    return;
  // The older search: the program's folder first, then this one, then the system's.
  SetDllDirectoryW(folder.c_str());
}

unsigned long own_folder_first_flags() {
  const bool search_flags =
      kernel32_function<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories") != nullptr;
  return search_flags ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                      : LOAD_WITH_ALTERED_SEARCH_PATH;
}

}  // namespace voxgate_setup
