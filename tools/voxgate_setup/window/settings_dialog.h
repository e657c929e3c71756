// The settings window's dialog: speed and volume, and the application's engine library with
// Browse, Check, Install and Uninstall.
#pragma once

#include <windows.h>

namespace voxgate_settings {

// Shows the dialog until it is closed; returns 0, or -1 when it could not be made.
INT_PTR show_settings_dialog(HINSTANCE instance);

}  // namespace voxgate_settings
