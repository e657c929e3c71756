/*
 * Runs voxgate-setup.exe from the settings window with administrator rights and brings back its
 * exit code and report. run_setup_elevated first creates an empty temporary file. It then starts
 * the setup program through ShellExecuteExW with the runas verb, passing the verb, the path and
 * that file on the command line. While the child runs, the dialog keeps answering; the child
 * writes its report into the file, which is then read as UTF-8. Once made, the file is deleted on
 * every path, and the VOXGATE_SETTINGS_ELEVATION environment variable can make the call report a
 * cancel or start without runas.
 */
#include "window/elevated_setup.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "check/load_verdict.h"
#include "plumbing/file_paths.h"
#include "plumbing/text_output.h"
#include "plumbing/win32_handle.h"
#include "window/system_library.h"

namespace voxgate_settings {
namespace {

std::wstring setup_program() {
  const std::wstring program = voxgate_setup::own_program();
  // Empty when this program's own path is unknown, which run_setup_elevated treats as a failure.
  return program.empty() ? program : voxgate_setup::folder_of(program) + L"voxgate-setup.exe";
}

// An empty file of our own in the user's temporary folder, for the child to write into.
std::wstring new_result_file() {
  wchar_t folder[MAX_PATH + 1] = {};
  // GetTempPathW returns the length without the null, or the size it needs when the buffer is too
  // small, so n > MAX_PATH means the path did not fit.
  const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  wchar_t name[MAX_PATH] = {};
  // A unique number of 0 makes GetTempFileNameW pick a name and create the empty file, so the name
  // is taken before the child runs.
  if (n == 0 || n > MAX_PATH || GetTempFileNameW(folder, L"vxs", 0, name) == 0) return {};
  return name;
}

std::wstring read_utf8_file(const std::wstring& path) {
  const voxgate_setup::Handle file = voxgate_setup::open_for_reading(path);
  if (!file.valid()) return {};
  // The child's report is a few lines; anything longer is cut rather than read without bound.
  std::vector<char> bytes(64 * 1024);
  DWORD read = 0;
  // A single ReadFile call of up to 64 KiB; a failed read gives an empty report.
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
    return {};
  return voxgate_setup::from_utf8(std::string(bytes.data(), read));
}

// Waits for `process` while the dialog keeps painting and answering; its controls are disabled
// meanwhile, so that no second command starts.
void wait_answering(HWND dialog, HANDLE process) {
  EnableWindow(dialog, FALSE);
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
    // WAIT_OBJECT_0 means the process ended, and WAIT_OBJECT_0 + 1 means input is queued and gets
    // pumped before waiting again; anything else, such as a failed wait, also ends the wait.
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The quit message is posted again so that the window's own loop sees it; the wait then
        // ends before the process does.
        PostQuitMessage(static_cast<int>(message.wParam));
        EnableWindow(dialog, TRUE);
        return;
      }
      // IsDialogMessageW handles the dialog's keyboard navigation, and any other message is
      // dispatched as usual.
      if (!IsDialogMessageW(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  EnableWindow(dialog, TRUE);
}

std::wstring elevation_stand_in() {
  wchar_t value[16] = {};
  const DWORD n = GetEnvironmentVariableW(L"VOXGATE_SETTINGS_ELEVATION", value, 16);
  // Only values of 1 to 15 characters count; a longer value makes the call return the size it
  // needs, 16 or more, and reads as empty.
  return n > 0 && n < 16 ? std::wstring(value, n) : std::wstring();
}

}  // namespace

SetupRun run_setup_elevated(HWND dialog, const wchar_t* verb, const std::wstring& path) {
  SetupRun run;
  const std::wstring stand_in = elevation_stand_in();
  if (stand_in == L"cancel") {
    run.cancelled = true;
    run.error = ERROR_CANCELLED;
    return run;
  }
  const std::wstring program = setup_program();
  const std::wstring result_file = new_result_file();
  if (program.empty() || result_file.empty()) {
    run.error = GetLastError();
    return run;
  }
  // For example: install "C:\App\eng.dll" --result-file "C:\Temp\vxs1.tmp".
  const std::wstring parameters = std::wstring(verb) + L" " + voxgate_setup::quoted_path(path) +
                                  L" --result-file " + voxgate_setup::quoted_path(result_file);
  SHELLEXECUTEINFOW start = {};
  start.cbSize = sizeof start;
  // NOCLOSEPROCESS returns the process handle to wait on, and FLAG_NO_UI keeps the shell from
  // showing its own error boxes.
  start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  start.hwnd = dialog;
  // runas asks for elevation; declining the prompt fails the call with ERROR_CANCELLED, which sets
  // cancelled below.
  start.lpVerb = stand_in == L"none" ? nullptr : L"runas";
  start.lpFile = program.c_str();
  start.lpParameters = parameters.c_str();
  start.nShow = SW_HIDE;
  const auto shell_execute =
      system_function_as<BOOL(WINAPI*)(SHELLEXECUTEINFOW*)>(L"shell32.dll", "ShellExecuteExW");
  if (shell_execute == nullptr || !shell_execute(&start) || start.hProcess == nullptr) {
    run.error = GetLastError();
    run.cancelled = run.error == ERROR_CANCELLED;
    // The result file was created before the start, so it is removed on this path too.
    DeleteFileW(result_file.c_str());
    return run;
  }
  // Owns the process handle and closes it when the function returns.
  const voxgate_setup::Handle process(start.hProcess);
  run.started = true;
  wait_answering(dialog, start.hProcess);
  DWORD code = 0;
  // Read only after the wait, so when the child has ended this is its final exit code.
  GetExitCodeProcess(start.hProcess, &code);
  run.exit_code = code;
  run.report = read_utf8_file(result_file);
  DeleteFileW(result_file.c_str());
  return run;
}

}  // namespace voxgate_settings
