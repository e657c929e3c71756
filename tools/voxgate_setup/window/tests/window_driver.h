// Drives the settings window from another process as a keyboard user does: keys go in through
// SendInput, and what the window shows is read back from its controls.
#pragma once

#include <windows.h>

#include <string>

namespace window_test {

// voxgate-settings.exe, started from the test's folder with VOXGATE_SETTINGS_ELEVATION set to
// `elevation` ("" for none), its dialog found and in the foreground; ended at the end of scope.
class SettingsWindow {
 public:
  explicit SettingsWindow(const wchar_t* elevation);
  ~SettingsWindow();
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  HWND dialog() const { return dialog_; }
  HWND control(int id) const { return GetDlgItem(dialog_, id); }
  // The control that has the keyboard focus in the window's thread.
  HWND focus() const;
  // Waits until the focus is on control `id`; false after `limit_ms`.
  bool wait_for_focus(int id, DWORD limit_ms = 5000) const;
  // A message box of the window's, once it shows, and the text it says; nullptr after the limit.
  HWND wait_for_message_box(std::wstring* text, DWORD limit_ms = 10000) const;
  // Waits for the process to end; its exit code, or STILL_ACTIVE after the limit.
  DWORD wait_for_exit(DWORD limit_ms = 10000);

 private:
  PROCESS_INFORMATION process_ = {};
  HWND dialog_ = nullptr;
};

// Keys as a keyboard sends them.
void press(WORD key);
void press_with(WORD modifier, WORD key);
void type_text(const std::wstring& text);
// Selects all of the focused field's text with End, then Shift+Home, and types `text` over it.
void replace_field_text(const std::wstring& text);

std::wstring window_text(HWND window);
std::wstring class_name(HWND window);
// Waits until `condition` holds, polling; false after `limit_ms`.
template <typename Condition>
bool wait_until(Condition condition, DWORD limit_ms) {
  for (DWORD waited = 0; waited < limit_ms; waited += 50) {
    if (condition()) return true;
    Sleep(50);
  }
  return condition();
}

}  // namespace window_test
