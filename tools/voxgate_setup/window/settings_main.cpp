// voxgate-settings.exe: the setup program's settings, check, install and uninstall in a window.
// A Windows (GUI) program, so that a double-click opens no console window, whose flash a screen
// reader announces.
#include <windows.h>

#include "plumbing/dll_directories.h"
#include "window/common_controls.h"
#include "window/settings_dialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Before anything can load a library by name: none from the current or the program's folder.
  voxgate_setup::keep_library_search_to_system();
  if (!voxgate_settings::start_common_controls()) {
    MessageBoxW(nullptr,
                L"The settings window cannot open: Windows' common controls library could not "
                L"be loaded. Use voxgate-setup in a command prompt instead.",
                L"Voxgate settings", MB_OK | MB_ICONERROR);
    return 1;
  }
  return voxgate_settings::show_settings_dialog(instance) == -1 ? 1 : 0;
}
