/*
 * Drives voxgate-settings.exe from the test process. The constructor starts the program with
 * VOXGATE_SETTINGS_ELEVATION set only for the moment of CreateProcessW, then polls the top-level
 * windows for its dialog and brings it to the foreground, because SendInput keys go to the
 * foreground window. Message boxes are found the same way, with the main dialog skipped. Text is
 * read across processes through WM_GETTEXT, and every key helper ends with settle so the window's
 * thread has taken the keys before the test looks.
 */
#include "window_driver.h"

#include <gtest/gtest.h>

#include "run_check.h"

namespace window_test {
namespace {

const wchar_t kTitle[] = L"Voxgate settings";

// found stays null until find_dialog matches, and skip is one window that must not match.
struct Search {
  DWORD process;
  HWND skip;
  HWND found;
};

BOOL CALLBACK find_dialog(HWND window, LPARAM parameter) {
  Search* search = reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // A window matches only if it belongs to the process, is visible, has the dialog class "#32770"
  // and has the settings title. The window's message boxes match this too, so skip keeps the main
  // dialog out of that search.
  if (owner != search->process || window == search->skip || !IsWindowVisible(window) ||
      class_name(window) != L"#32770" || window_text(window) != kTitle)
    return TRUE;
  search->found = window;
  // Returning FALSE ends EnumWindows at the first match.
  return FALSE;
}

HWND wait_for_dialog(DWORD process, HWND skip, DWORD limit_ms) {
  Search search = {process, skip, nullptr};
  wait_until(
      [&search] {
        EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      limit_ms);
  return search.found;
}

void send_key(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// Lets the window's thread take the keys before the next ones come.
void settle() { Sleep(150); }

}  // namespace

std::wstring window_text(HWND window) {
  wchar_t text[4096] = {};
  // WM_GETTEXT rather than GetWindowText: the text of another process's controls.
  SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                      nullptr);
  return text;
}

std::wstring class_name(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

SettingsWindow::SettingsWindow(const wchar_t* elevation) {
  SetEnvironmentVariableW(L"VOXGATE_SETTINGS_ELEVATION", *elevation ? elevation : nullptr);
  std::wstring command_line =
      check_test::quoted(check_test::test_folder() + L"voxgate-settings.exe");
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  const BOOL started = CreateProcessW(nullptr, &command_line[0], nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &process_);
  // The variable is removed again at once, because the child took its copy of the environment when
  // it was created; this leaves the test's own environment as it was.
  SetEnvironmentVariableW(L"VOXGATE_SETTINGS_ELEVATION", nullptr);
  EXPECT_TRUE(started) << "voxgate-settings.exe did not start: error " << GetLastError();
  if (!started) return;
  dialog_ = wait_for_dialog(process_.dwProcessId, nullptr, 30000);
  EXPECT_NE(dialog_, nullptr) << "the settings window did not appear";
  if (dialog_ == nullptr) return;
  // Keys sent through SendInput reach only the foreground window.
  SetForegroundWindow(dialog_);
  settle();
}

SettingsWindow::~SettingsWindow() {
  // hProcess is null when the process never started, because process_ was zeroed.
  if (process_.hProcess == nullptr) return;
  // A window that is still open is ended with exit code 99.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
    TerminateProcess(process_.hProcess, 99);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND SettingsWindow::focus() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  // GetFocus answers only for the caller's thread, while GetGUIThreadInfo reads the focus in the
  // window's own thread; on failure hwndFocus stays null.
  GetGUIThreadInfo(process_.dwThreadId, &info);
  return info.hwndFocus;
}

bool SettingsWindow::wait_for_focus(int id, DWORD limit_ms) const {
  const HWND wanted = control(id);
  return wait_until([this, wanted] { return focus() == wanted; }, limit_ms);
}

HWND SettingsWindow::wait_for_message_box(std::wstring* text, DWORD limit_ms) const {
  const HWND box = wait_for_dialog(process_.dwProcessId, dialog_, limit_ms);
  if (box == nullptr) return nullptr;
  text->clear();
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    if (class_name(child) == L"Static") *text += window_text(child);
  SetForegroundWindow(box);
  settle();
  return box;
}

DWORD SettingsWindow::wait_for_exit(DWORD limit_ms) {
  // STILL_ACTIVE doubles as the timed-out result.
  if (WaitForSingleObject(process_.hProcess, limit_ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

void press(WORD key) {
  send_key(key, false);
  send_key(key, true);
  settle();
}

void press_with(WORD modifier, WORD key) {
  send_key(modifier, false);
  send_key(key, false);
  send_key(key, true);
  send_key(modifier, true);
  settle();
}

void type_text(const std::wstring& text) {
  for (const wchar_t c : text) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = c;
      // KEYEVENTF_UNICODE sends the character itself in wScan, with no virtual key, so the
      // keyboard layout does not matter.
      key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof keys[0]);
  }
  settle();
}

void replace_field_text(const std::wstring& text) {
  press(VK_END);
  // End followed by Shift+Home selects the whole text of a one-line field, so the typing that
  // follows replaces it.
  press_with(VK_SHIFT, VK_HOME);
  type_text(text);
}

}  // namespace window_test
