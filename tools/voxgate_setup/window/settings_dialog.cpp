/*
 * Runs the settings dialog. On opening, it gives each up-down control its setting's limits and
 * fills the speed and volume fields from what is stored. dialog_procedure sends each button's
 * command to one handler. Apply reads and checks both percent fields before storing either. Reset
 * calls reset_settings and then refills the fields from what is stored; each reports its outcome
 * in a message box. Check, Install and Uninstall take the engine library path from its field.
 * Install and Uninstall run voxgate-setup through run_setup_elevated, and all three write their
 * text into the report field and move the focus there.
 */
#include "window/settings_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cmath>
#include <string>

#include "check_verb.h"
#include "settings/setting_change.h"
#include "settings/settings_probe.h"
#include "window/elevated_setup.h"
#include "window/system_library.h"
#include "window/window_ids.h"

namespace voxgate_settings {
namespace {

using voxgate_setup::SettingLimits;

// This is also the title of every message box that tell shows, so the window test tells a message
// box from the dialog only by its handle.
const wchar_t kTitle[] = L"Voxgate settings";

std::wstring text_of(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  // The length plus one leaves room for the terminating null that GetWindowTextW writes. The
  // string is then cut to the count actually copied, so an empty field gives "".
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
  return text;
}

// A message box reads its text to a screen reader at once.
void tell(HWND dialog, const std::wstring& text, UINT icon) {
  MessageBoxW(dialog, text.c_str(), kTitle, MB_OK | icon);
}

void focus_field(HWND dialog, int id) {
  const HWND field = GetDlgItem(dialog, id);
  // With lParam TRUE, wParam is the control to focus; going through the dialog manager rather than
  // SetFocus keeps its default-button handling up to date.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
  // Selecting the whole text lets the next typing replace it.
  SendMessageW(field, EM_SETSEL, 0, -1);
}

// The percent the front plays at now: what is stored, or 100 when nothing usable is.
unsigned percent_shown(float factor) { return static_cast<unsigned>(std::lround(factor * 100.0f)); }

void show_stored_settings(HWND dialog) {
  const voxgate_setup::SettingsReport settings = voxgate_setup::probe_settings();
  // A setting with a reason in unusable_because shows 100 instead of its factor.
  SetDlgItemInt(
      dialog, IDC_SPEED,
      settings.speed.unusable_because.empty() ? percent_shown(settings.speed.factor) : 100, FALSE);
  SetDlgItemInt(
      dialog, IDC_VOLUME,
      settings.volume.unusable_because.empty() ? percent_shown(settings.volume.factor) : 100,
      FALSE);
}

// Passing the minimum as the lower end and the maximum as the upper end makes the arrows count
// upwards, for example speed from 10 to 1000, as the keyboard test expects.
void set_range(HWND dialog, int arrows, const SettingLimits& limits) {
  // UDM_SETRANGE32: the default range runs from 100 down to 0, backwards.
  SendDlgItemMessageW(dialog, arrows, UDM_SETRANGE32, limits.minimum, limits.maximum);
}

// Apply: both fields are read first, and nothing is written unless both are whole percent in
// range; then each is stored as set stores it, with its sentence.
void apply(HWND dialog) {
  struct Field {
    int id;
    const SettingLimits* limits;
  };
  const Field fields[] = {{IDC_SPEED, &voxgate_setup::kSpeedLimits},
                          {IDC_VOLUME, &voxgate_setup::kVolumeLimits}};
  voxgate_setup::PercentReading readings[2];
  // First pass: a refusal returns here, before store_setting runs for either field, with its
  // message shown and the refused field focused with its text selected.
  for (int i = 0; i < 2; ++i) {
    readings[i] =
        voxgate_setup::read_setting_text(*fields[i].limits, text_of(dialog, fields[i].id));
    if (!readings[i].accepted) {
      tell(dialog, readings[i].refusal, MB_ICONWARNING);
      focus_field(dialog, fields[i].id);
      return;
    }
  }
  std::wstring said;
  bool done = true;
  for (int i = 0; i < 2; ++i) {
    const voxgate_setup::SettingOutcome outcome =
        voxgate_setup::store_setting(*fields[i].limits, readings[i].percent);
    // The sentences are joined with CRLF, the first with nothing in front, so the message box
    // shows one line per setting.
    said += (said.empty() ? L"" : L"\r\n") + outcome.sentence;
    // done stays true only if both stores report done; one failure turns the box's icon into a
    // warning.
    done = done && outcome.done;
  }
  tell(dialog, said, done ? MB_ICONINFORMATION : MB_ICONWARNING);
}

void reset(HWND dialog) {
  const voxgate_setup::SettingOutcome outcome = voxgate_setup::reset_settings();
  // The fields are refilled even when the reset reports failure, so they show what is stored now.
  show_stored_settings(dialog);
  tell(dialog, outcome.sentence, outcome.done ? MB_ICONINFORMATION : MB_ICONWARNING);
}

void browse(HWND dialog) {
  // The buffer is zeroed, so the copy below stays null-terminated.
  wchar_t path[MAX_PATH * 4] = {};
  const std::wstring current = text_of(dialog, IDC_PATH);
  // The current text seeds the dialog only when it fits with its null; a longer one leaves the
  // buffer empty.
  if (current.size() < MAX_PATH * 4) current.copy(path, current.size());
  OPENFILENAMEW open = {};
  open.lStructSize = sizeof open;
  open.hwndOwner = dialog;
  open.lpstrFilter = L"Speech engine libraries (*.dll)\0*.dll\0";
  open.lpstrFile = path;
  open.nMaxFile = MAX_PATH * 4;
  open.lpstrTitle = L"Choose the engine library that the application loads";
  open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
               OFN_DONTADDTORECENT;
  // GetOpenFileNameW is looked up at run time in the system folder's comdlg32; when it is not
  // found, no dialog opens and the field keeps its text.
  const auto get_open_file_name =
      system_function_as<BOOL(WINAPI*)(OPENFILENAMEW*)>(L"comdlg32.dll", "GetOpenFileNameW");
  // Cancelling or an error in the dialog leaves the field unchanged; the focus returns to it
  // either way.
  if (get_open_file_name != nullptr && get_open_file_name(&open))
    SetDlgItemTextW(dialog, IDC_PATH, path);
  focus_field(dialog, IDC_PATH);
}

// The path field's text, or "" after telling the user to fill it in.
std::wstring application_path(HWND dialog) {
  const std::wstring path = text_of(dialog, IDC_PATH);
  // An empty path is still returned; callers stop on it, since the user has already been told.
  if (path.empty()) {
    tell(dialog,
         L"Give the path of the engine library that the application loads first, or choose it "
         L"with Browse.",
         MB_ICONWARNING);
    focus_field(dialog, IDC_PATH);
  }
  return path;
}

// The report takes the focus, so that a screen reader reads it from its first line.
void show_report(HWND dialog, const std::wstring& text) {
  SetDlgItemTextW(dialog, IDC_REPORT, text.c_str());
  const HWND report = GetDlgItem(dialog, IDC_REPORT);
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(report), TRUE);
  // A zero-length selection at 0 puts the caret at the start without selecting the report.
  SendMessageW(report, EM_SETSEL, 0, 0);
}

void check(HWND dialog) {
  const std::wstring path = application_path(dialog);
  if (path.empty()) return;
  show_report(dialog, voxgate_setup::check_report(path, false).text);
}

void install_or_uninstall(HWND dialog, const wchar_t* verb, const wchar_t* noun) {
  const std::wstring path = application_path(dialog);
  if (path.empty()) return;
  // This blocks until the child ends, while run_setup_elevated keeps the dialog painted and
  // answering.
  const SetupRun run = run_setup_elevated(dialog, verb, path);
  std::wstring text;
  // There are three outcomes: a refused prompt, a child that never started (with its error code),
  // or the child's report followed by its exit code. For example, exit code 1 gives "Exit code 1:
  // not done."
  if (run.cancelled) {
    text = std::wstring(noun) +
           L" cancelled: Windows did not get permission to run it as "
           L"administrator. Nothing was changed.\r\n";
  } else if (!run.started) {
    text = std::wstring(noun) +
           L" did not start: voxgate-setup.exe could not be run from the "
           L"folder of this window (error " +
           std::to_wstring(run.error) + L").\r\n";
  } else {
    text = run.report.empty() ? std::wstring(noun) + L" said nothing.\r\n" : run.report;
    text += L"Exit code " + std::to_wstring(run.exit_code) +
            (run.exit_code == 0 ? L": done." : L": not done.") + L"\r\n";
  }
  // The check runs in every case, cancelled or not, so the report always ends with the current
  // state; the install test waits for this heading.
  text += L"\r\nCheck after it:\r\n" + voxgate_setup::check_report(path, false).text;
  show_report(dialog, text);
}

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      set_range(dialog, IDC_SPEED_ARROWS, voxgate_setup::kSpeedLimits);
      set_range(dialog, IDC_VOLUME_ARROWS, voxgate_setup::kVolumeLimits);
      show_stored_settings(dialog);
      return TRUE;  // the focus goes to the first field, Speed
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:  // Enter: Apply, the default button
          apply(dialog);
          return TRUE;
        case IDCANCEL:  // Escape, Close, or the title bar's close button
          EndDialog(dialog, 0);
          return TRUE;
        case IDC_RESET:
          reset(dialog);
          return TRUE;
        case IDC_BROWSE:
          browse(dialog);
          return TRUE;
        case IDC_CHECK:
          check(dialog);
          return TRUE;
        case IDC_INSTALL:
          install_or_uninstall(dialog, L"install", L"Install");
          return TRUE;
        case IDC_UNINSTALL:
          install_or_uninstall(dialog, L"uninstall", L"Uninstall");
          return TRUE;
      }
      break;
  }
  // FALSE for anything unhandled leaves the message to the dialog manager's default processing.
  return FALSE;
}

}  // namespace

INT_PTR show_settings_dialog(HINSTANCE instance) {
  // The dialog has no owner window. The call returns the value passed to EndDialog, 0 here, or -1
  // when the dialog cannot be created.
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, dialog_procedure, 0);
}

}  // namespace voxgate_settings
