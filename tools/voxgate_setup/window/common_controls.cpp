#include "window/common_controls.h"

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include "window/system_library.h"

namespace voxgate_settings {

bool start_common_controls() {
  // By its name alone, so that the manifest's dependency has Windows take version 6 from its
  // side-by-side store.
  const auto init = system_function_as<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
      L"comctl32.dll", "InitCommonControlsEx");
  if (init == nullptr) return false;
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  return init(&classes) != FALSE;
}

}  // namespace voxgate_settings
