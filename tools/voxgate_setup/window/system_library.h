// Functions of Windows libraries, loaded at run time from the system folder alone. The window's
// program imports only libraries that load nothing from the program's folder before its first
// line runs; comctl32, comdlg32 and shell32 would (they, or libraries they load, are no
// KnownDLLs, and an import is resolved before the program can narrow the search). Loaded after
// the search is kept to the system folder, they and everything they load come from there.
#pragma once

#include <windows.h>

namespace voxgate_settings {

// `name` from the library `library` of the system folder, or nullptr. The library stays loaded.
FARPROC system_function(const wchar_t* library, const char* name);

// The same, as the function type `Function`.
template <typename Function>
Function system_function_as(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(system_function(library, name)));
}

}  // namespace voxgate_settings
