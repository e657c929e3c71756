// Install and uninstall from the window: voxgate-setup.exe beside the window, started elevated
// where Windows asks for it (ShellExecuteEx with "runas"). An elevated child's output cannot be
// read through a pipe, so the window hands it the path of a result file that it made, and reads
// the child's report from there with its exit code.
#pragma once

#include <windows.h>

#include <string>

namespace voxgate_settings {

struct SetupRun {
  bool started = false;
  bool cancelled = false;       // the user said no to the elevation prompt (error 1223)
  unsigned long error = 0;      // why it did not start, when not cancelled
  unsigned long exit_code = 0;  // voxgate-setup's, when started
  std::wstring report;          // what it wrote to the result file
};

// Runs "voxgate-setup VERB PATH" and waits, keeping `dialog` painted and its messages answered.
// The environment variable VOXGATE_SETTINGS_ELEVATION stands in for the prompt in tests: "none"
// starts the child without asking, "cancel" acts as if the user said no.
SetupRun run_setup_elevated(HWND dialog, const wchar_t* verb, const std::wstring& path);

}  // namespace voxgate_settings
