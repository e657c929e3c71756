// The settings window as a keyboard and screen reader user meets it: each field named by the
// label right before it, with an access key; the tab order the reading order; Alt+S, a number
// and Enter store the speed; a fraction is refused in a message box, nothing is written, and the
// focus returns to the field; Escape closes the window with exit code 0.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which they need
#include <commctrl.h>
#include <oleacc.h>

#include "run_check.h"
#include "voxgate.h"
#include "window/window_ids.h"
#include "window_driver.h"

namespace window_test {
namespace {

using check_test::utf8;

// there is false when the value or the key is missing; type and value mean something only when it
// is true.
struct Setting {
  bool there;
  DWORD type;
  DWORD value;
};

Setting stored(const char* name) {
  Setting setting = {false, 0, 0};
  DWORD size = sizeof setting.value;
  // RRF_RT_ANY accepts any type, so the test checks the type itself. The size is four bytes, so a
  // larger value fails and reads as not there.
  setting.there = RegGetValueA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, name, RRF_RT_ANY,
                               &setting.type, &setting.value, &size) == ERROR_SUCCESS;
  return setting;
}

struct LabelledField {
  int field;
  int label;
  const wchar_t* label_text;
  const wchar_t* accessible_name;
};

// The label texts carry the & that marks the access key, so "&Speed" gives Alt+S; the accessible
// names are the same texts without it.
const LabelledField kFields[] = {
    {IDC_SPEED, IDC_SPEED_LABEL, L"&Speed (percent)", L"Speed (percent)"},
    {IDC_VOLUME, IDC_VOLUME_LABEL, L"&Volume (percent)", L"Volume (percent)"},
    {IDC_PATH, IDC_PATH_LABEL, L"Engine &library", L"Engine library"},
    {IDC_REPORT, IDC_REPORT_LABEL, L"&Report", L"Report"},
};

// Where Wine's oleacc names a field, the name is its label's text without the access key's mark.
void expect_accessible_name(HWND field, const wchar_t* name) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(field, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr) {
    std::printf("oleacc gives no accessible object here; names not checked\n");
    return;
  }
  VARIANT self;
  VariantInit(&self);
  // CHILDID_SELF asks for the name of the control itself, not of a child element.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR got = nullptr;
  if (SUCCEEDED(accessible->get_accName(self, &got)) && got != nullptr) {
    EXPECT_EQ(utf8(got), utf8(name));
    // The BSTR belongs to the caller, so it is freed here.
    SysFreeString(got);
  } else {
    std::printf("oleacc gives no name for %s; not checked\n", utf8(name).c_str());
  }
  accessible->Release();
}

TEST(SettingsWindow, EachFieldFollowsItsLabelWithAnAccessKey) {
  SettingsWindow window(L"");
  ASSERT_NE(window.dialog(), nullptr);
  // COM is started for the oleacc calls and stopped after the loop.
  CoInitialize(nullptr);
  for (const LabelledField& expected : kFields) {
    SCOPED_TRACE(utf8(expected.label_text));
    const HWND field = window.control(expected.field);
    // The window just before the field in the dialog's child order must be its label, the static
    // text that names it.
    const HWND before = GetWindow(field, GW_HWNDPREV);
    EXPECT_EQ(before, window.control(expected.label)) << "the label must come right before";
    EXPECT_EQ(class_name(before), L"Static");
    EXPECT_EQ(utf8(window_text(before)), utf8(expected.label_text));
    expect_accessible_name(field, expected.accessible_name);
  }
  CoUninitialize();
  // The arrows come right after their field, take it as their buddy, and run upwards over the
  // setting's limits.
  const int arrows[][4] = {{IDC_SPEED, IDC_SPEED_ARROWS, 10, 1000},
                           {IDC_VOLUME, IDC_VOLUME_ARROWS, 1, 1000}};
  for (const auto& expected : arrows) {
    const HWND field = window.control(expected[0]);
    const HWND updown = GetWindow(field, GW_HWNDNEXT);
    EXPECT_EQ(updown, window.control(expected[1]));
    EXPECT_EQ(class_name(updown), UPDOWN_CLASSW);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(updown, UDM_GETBUDDY, 0, 0)), field);
    // UDM_GETRANGE packs the lower limit in the high word and the upper limit in the low word, so
    // speed's 10 to 1000 reads as high 10, low 1000.
    const LRESULT range = SendMessageW(updown, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(HIWORD(range), expected[2]) << "lowest";
    EXPECT_EQ(LOWORD(range), expected[3]) << "highest";
    // UDS_AUTOBUDDY makes the previous control the buddy, and UDS_NOTHOUSANDS shows 1000 without a
    // thousands separator.
    EXPECT_EQ(GetWindowLongW(updown, GWL_STYLE) & (UDS_NOTHOUSANDS | UDS_AUTOBUDDY),
              UDS_NOTHOUSANDS | UDS_AUTOBUDDY);
  }
  press(VK_ESCAPE);
  EXPECT_EQ(window.wait_for_exit(), 0u);
}

TEST(SettingsWindow, TabMovesInReadingOrder) {
  SettingsWindow window(L"");
  ASSERT_NE(window.dialog(), nullptr);
  ASSERT_TRUE(window.wait_for_focus(IDC_SPEED)) << "the first field has the focus at the start";
  // Eleven Tabs run through every tab stop and come back to Speed, which shows that the order
  // wraps around.
  const int order[] = {IDC_VOLUME,  IDOK,          IDC_RESET,  IDC_PATH, IDC_BROWSE, IDC_CHECK,
                       IDC_INSTALL, IDC_UNINSTALL, IDC_REPORT, IDCANCEL, IDC_SPEED};
  for (const int id : order) {
    press(VK_TAB);
    EXPECT_TRUE(window.wait_for_focus(id, 2000))
        << "after Tab, control " << id << " should have the focus; " << GetDlgCtrlID(window.focus())
        << " has it";
  }
  press(VK_ESCAPE);
  EXPECT_EQ(window.wait_for_exit(), 0u);
}

TEST(SettingsWindow, AltSTypeAndEnterStoresTheSpeedAndAFractionIsRefused) {
  // Removing the key first makes the field show 100, the value for nothing stored; the test
  // removes the key again at the end.
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
  SettingsWindow window(L"");
  ASSERT_NE(window.dialog(), nullptr);
  EXPECT_EQ(utf8(window_text(window.control(IDC_SPEED))), "100") << "100 when nothing is stored";

  // Two Tabs move the focus off Speed, so that Alt+S is seen to bring it back.
  press(VK_TAB);
  press(VK_TAB);
  press_with(VK_MENU, 'S');
  ASSERT_TRUE(window.wait_for_focus(IDC_SPEED)) << "Alt+S reaches the speed field";
  replace_field_text(L"150");
  // Enter presses the default button, Apply.
  press(VK_RETURN);
  std::wstring said;
  ASSERT_NE(window.wait_for_message_box(&said), nullptr) << "Apply tells what it did";
  EXPECT_NE(said.find(L"Speed is now 150 percent"), std::wstring::npos) << utf8(said);
  // This Enter closes the message box before the registry is read.
  press(VK_RETURN);
  const Setting speed = stored("speed");
  EXPECT_TRUE(speed.there && speed.type == REG_DWORD && speed.value == 150)
      << "stored: " << speed.there << ", type " << speed.type << ", value " << speed.value;

  ASSERT_TRUE(window.wait_for_focus(IDC_SPEED));
  press_with(VK_MENU, 'S');
  // 1.5 is not a whole percent, so Apply refuses it before writing anything.
  replace_field_text(L"1.5");
  press(VK_RETURN);
  ASSERT_NE(window.wait_for_message_box(&said), nullptr) << "a refusal is told in a message box";
  EXPECT_EQ(utf8(said),
            "Not set: speed is in percent: 150 means one and a half times as fast. Nothing was "
            "written.");
  press(VK_RETURN);
  const Setting after = stored("speed");
  // The value is still 150 from the first Apply.
  EXPECT_EQ(after.value, 150u) << "nothing is written";
  EXPECT_TRUE(window.wait_for_focus(IDC_SPEED)) << "the focus returns to the refused field";

  press(VK_ESCAPE);
  EXPECT_EQ(window.wait_for_exit(), 0u) << "Escape closes the window";
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
}

}  // namespace
}  // namespace window_test
