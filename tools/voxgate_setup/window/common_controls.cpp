#include "common_controls.h"

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <string>

namespace voxgate_settings {
namespace {

using InitCommonControlsExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

HMODULE load_from_system_folder() {
  const HMODULE module = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module != nullptr) return module;
  // Windows 7 and Vista without update KB2533623 lack the search flag: the full path of the
  // system folder's copy then.
  wchar_t folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, n) + L"\\comctl32.dll").c_str());
}

}  // namespace

bool start_common_controls() {
  // Kept loaded for the program's life: the dialog's controls live in it.
  const HMODULE comctl = load_from_system_folder();
  if (comctl == nullptr) return false;
  const auto init = reinterpret_cast<InitCommonControlsExFunction>(
      reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
  if (init == nullptr) return false;
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  return init(&classes) != FALSE;
}

}  // namespace voxgate_settings
