// Install and uninstall from the window, with a stand-in for the elevation prompt (Wine shows
// none): the child's report reaches the window through the result file, with its exit code, and
// the window checks again after it; a prompt refused is reported as cancelled, nothing changed.
#include <gtest/gtest.h>
#include <windows.h>

#include "install_folder.h"
#include "run_check.h"
#include "window/window_ids.h"
#include "window_driver.h"

namespace window_test {
namespace {

using check_test::InstallFolder;
using check_test::utf8;

std::wstring wait_for_report(const SettingsWindow& window) {
  std::wstring report;
  wait_until(
      [&] {
        report = window_text(window.control(IDC_REPORT));
        return report.find(L"Check after it:") != std::wstring::npos;
      },
      60000);
  return report;
}

void give_path(const SettingsWindow& window, const std::wstring& path) {
  SendMessageW(window.control(IDC_PATH), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

TEST(SettingsWindowInstall, ReportAndExitCodeOfTheElevatedChildReachTheWindow) {
  const InstallFolder app(L"window app", {{check_test::full_engine(), L"speechif.dll"}});
  SettingsWindow window(L"none");
  ASSERT_NE(window.dialog(), nullptr);
  give_path(window, app.file(L"speechif.dll"));

  press_with(VK_MENU, 'I');
  std::wstring report = wait_for_report(window);
  EXPECT_EQ(report.rfind(L"Installed: ", 0), 0u) << utf8(report);
  EXPECT_NE(report.find(L"Exit code 0: done."), std::wstring::npos) << utf8(report);
  EXPECT_NE(report.find(L"Check after it:\r\nReady: speechif.dll is the speech front"),
            std::wstring::npos)
      << utf8(report);
  EXPECT_TRUE(window.wait_for_focus(IDC_REPORT)) << "the report takes the focus";

  // Uninstalled; then an install that fails reaches the window with its exit code too.
  SetDlgItemTextW(window.dialog(), IDC_REPORT, L"");
  press_with(VK_MENU, 'U');
  report = wait_for_report(window);
  EXPECT_EQ(report.rfind(L"Uninstalled", 0), 0u) << utf8(report);
  EXPECT_NE(report.find(L"Exit code 0: done."), std::wstring::npos) << utf8(report);
  SendMessageW(window.control(IDC_REPORT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  give_path(window, app.file(L"missing.dll"));
  press_with(VK_MENU, 'I');
  report = wait_for_report(window);
  EXPECT_NE(report.find(L"Exit code 1: not done."), std::wstring::npos) << utf8(report);

  press(VK_ESCAPE);
  EXPECT_EQ(window.wait_for_exit(), 0u);
}

TEST(SettingsWindowInstall, ACancelledPromptChangesNothingAndSaysSo) {
  const InstallFolder app(L"window cancelled", {{check_test::full_engine(), L"speechif.dll"}});
  SettingsWindow window(L"cancel");
  ASSERT_NE(window.dialog(), nullptr);
  give_path(window, app.file(L"speechif.dll"));
  press_with(VK_MENU, 'I');
  const std::wstring report = wait_for_report(window);
  EXPECT_EQ(report.rfind(L"Install cancelled: ", 0), 0u) << utf8(report);
  EXPECT_NE(report.find(L"Nothing was changed."), std::wstring::npos) << utf8(report);
  EXPECT_NE(report.find(L"Not ready: the front is not installed"), std::wstring::npos)
      << utf8(report);
  press(VK_ESCAPE);
  EXPECT_EQ(window.wait_for_exit(), 0u);
}

}  // namespace
}  // namespace window_test
