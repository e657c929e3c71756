// voxgate-setup check's settings lines for what a user's registry can hold: the stored value and
// its type, what plays (text values included, as "reg add" without /t leaves them), with the
// speed limits and the clipping warning; and in the verdict what plays, and which setting counts
// as 100 because it could not be read.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "install_folder.h"
#include "run_check.h"
#include "voxgate.h"

namespace check_test {
namespace {

// One registry value as the test writes it: its name, its registry type, and its raw bytes, which
// are passed to RegSetValueExA with their exact size, so string data carries its own terminating
// zeros and an empty string is a single zero byte.
struct Value {
  const char* name;
  DWORD type;
  std::string data;  // as stored, terminators included
};

// Splits v into its four bytes, lowest first, the layout a REG_DWORD holds: dword(150) gives 96 00
// 00 00. Two calls in a row make the eight bytes of a REG_QWORD, as in the "other number types"
// case, where dword(80) + dword(0) is reported as 50 00 00 00 00 00 00 00.
std::string dword(DWORD v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
// Appends one zero byte, so text("150") is 4 bytes and text("") is 1; a REG_MULTI_SZ is built from
// several text() pieces followed by one more zero, which ends the list.
std::string text(const char* s) { return std::string(s) + '\0'; }

// One registry state and the lines the check must print for it; with key false the settings key is
// deleted and not recreated, values stays empty, and both settings read "not set".
struct StoredSettings {
  const char* name;
  bool key;
  std::vector<Value> values;
  const wchar_t* speed_line;
  const wchar_t* volume_line;
  const wchar_t* verdict_part;  // of the verdict: what plays, and what counts as 100 and why
};

const StoredSettings kStoredSettings[] = {
    {"numbers",
     true,
     {{"speed", REG_DWORD, dword(150)}, {"volume", REG_DWORD, dword(50)}},
     L"Speed: REG_DWORD 150; plays at 1.5 times normal speed",
     L"Volume: REG_DWORD 50; plays at 50 percent",
     L"speech plays at 1.5 times normal speed, volume 50 percent."},
    {"text as reg add leaves it",
     true,
     {{"speed", REG_SZ, text("150")}, {"volume", REG_SZ, text("80")}},
     L"Speed: REG_SZ \"150\"; plays at 1.5 times normal speed",
     L"Volume: REG_SZ \"80\"; plays at 80 percent",
     L"speech plays at 1.5 times normal speed, volume 80 percent."},
    {"a factor typed where percent is asked",
     true,
     {{"speed", REG_SZ, text("1.5")}, {"volume", REG_SZ, text("")}},
     L"Speed: REG_SZ \"1.5\", which counts as 100 because it is not a whole number of percent in "
     L"digits; plays at normal speed",
     L"Volume: REG_SZ \"\", which counts as 100 because it is not a whole number of percent in "
     L"digits; plays at 100 percent",
     L"speech plays at normal speed, volume 100 percent; the speed setting, REG_SZ \"1.5\", counts "
     L"as 100 because it is not a whole number of percent in digits; the volume setting, REG_SZ "
     L"\"\", counts as 100 because it is not a whole number of percent in digits."},
    {"small and large text",
     true,
     {{"speed", REG_EXPAND_SZ, text("80%")}, {"volume", REG_SZ, text("1000")}},
     L"Speed: REG_EXPAND_SZ \"80%\", which counts as 100 because it is not a whole number of "
     L"percent in digits; plays at normal speed",
     L"Volume: REG_SZ \"1000\"; plays at 1000 percent; loud passages clip at full scale",
     L"the speed setting, REG_EXPAND_SZ \"80%\", counts as 100"},
    {"multi-strings",
     true,
     {{"speed", REG_MULTI_SZ, text("80") + text("90") + '\0'},
      {"volume", REG_MULTI_SZ, text("2") + '\0'}},
     L"Speed: REG_MULTI_SZ \"80\" \"90\", which counts as 100 because it holds more than one "
     L"string; plays at normal speed",
     L"Volume: REG_MULTI_SZ \"2\"; plays at 2 percent",
     L"counts as 100 because it holds more than one string."},
    {"speed above the front's limit, volume that clips",
     true,
     {{"speed", REG_DWORD, dword(2000)}, {"volume", REG_DWORD, dword(150)}},
     L"Speed: REG_DWORD 2000; plays at 10 times normal speed, the front's fastest (it reads 2000 "
     L"percent)",
     L"Volume: REG_DWORD 150; plays at 150 percent; loud passages clip at full scale",
     L"speech plays at 10 times normal speed, volume 150 percent."},
    {"speed below the front's limit, zero",
     true,
     {{"speed", REG_SZ, text("5")}, {"volume", REG_DWORD, dword(0)}},
     L"Speed: REG_SZ \"5\"; plays at 0.1 times normal speed, the front's slowest (it reads 5 "
     L"percent)",
     L"Volume: REG_DWORD 0, which counts as 100 because 0 means unchanged; plays at 100 percent",
     L"the volume setting, REG_DWORD 0, counts as 100 because 0 means unchanged."},
    {"other number types",
     true,
     {{"speed", REG_BINARY, std::string("\x2c\x01", 2)},
      {"volume", REG_QWORD, dword(80) + dword(0)}},
     L"Speed: REG_BINARY 2 bytes (2c 01), read as 300; plays at 3 times normal speed",
     L"Volume: REG_QWORD 8 bytes (50 00 00 00 00 00 00 00), which counts as 100 because it has "
     L"more than 4 bytes; plays at 100 percent",
     L"speech plays at 3 times normal speed, volume 100 percent; the volume setting"},
    {"longer than the front reads",
     true,
     {{"speed", REG_SZ, text("0000000000000000150")}},
     L"Speed: REG_SZ, 20 bytes, which counts as 100 because it is longer than 16 bytes; plays at "
     L"normal speed",
     L"Volume: not set, which counts as 100; plays at 100 percent",
     L"the speed setting, REG_SZ, 20 bytes, counts as 100 because it is longer than 16 bytes."},
    {"key missing",
     false,
     {},
     L"Speed: not set, which counts as 100; plays at normal speed",
     L"Volume: not set, which counts as 100; plays at 100 percent",
     L"speech plays at normal speed, volume 100 percent."},
};

// Deletes the key first so that no value from an earlier case is left behind; the failure when the
// key is already absent is ignored. The ASSERT_EQ below returns from store only, not from the
// calling test.
void store(const StoredSettings& stored) {
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
  if (!stored.key) return;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Each value is written with its exact byte count, so the check sees the very terminators and
  // lengths the case describes.
  for (const Value& value : stored.values)
    EXPECT_EQ(RegSetValueExA(key, value.name, 0, value.type,
                             reinterpret_cast<const BYTE*>(value.data.data()),
                             static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS);
  RegCloseKey(key);
}

// One install folder serves every case, and only the registry changes between runs. Every case
// must exit 0 with a verdict starting "Ready", since a setting that cannot be used counts as 100
// rather than failing the check.
TEST(CheckSettings, ShowsStoredValueFactorAndWhatPlays) {
  const InstallFolder install(L"settings",
                              {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  for (const StoredSettings& stored : kStoredSettings) {
    SCOPED_TRACE(stored.name);
    store(stored);
    const CheckRun run = run_check(quoted(install.path()));
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    // The key line is compared as written; when the key is absent the check must add ", which is
    // not there".
    expect_lines(run, {std::wstring(L"Settings: HKEY_CURRENT_USER\\Software\\Dunmere\\Merivox") +
                           (stored.key ? L"" : L", which is not there"),
                       stored.speed_line, stored.volume_line});
    expect_verdict(run, L"Ready: speechif.dll is the speech front; ");
    expect_in_verdict(run, stored.verdict_part);
  }
  // Removes the key after the last case so that tests run afterwards find no stored settings.
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
}

// The advice names the setting that the front cannot use, and only that one: a user told to
// change a value that was fine changes the wrong thing. The short report says each stored value
// in percent, or as the user wrote it, without the registry's type names.
struct WrongSetting {
  const char* name;
  std::vector<Value> values;
  const wchar_t* to_do;
  // Text that must not appear in any advice line: for one wrong setting, the command for the other
  // setting; when both are wrong, "Or: ".
  const char* not_in_advice;
  // Expected lines of the short report; nullptr skips comparing both lines.
  const wchar_t* speed_line;
  const wchar_t* volume_line;
};

// For each case only the wrong setting gets a "set" command in the advice, with the value
// converted to whole percent, such as 1.5 to 150 and 0.5 to 100.
TEST(CheckSettings, AdviceNamesOnlyTheSettingThatIsWrong) {
  const InstallFolder install(L"wrong setting",
                              {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const WrongSetting cases[] = {
      {"speed as a fraction, volume fine",
       {{"speed", REG_SZ, text("1.5")}, {"volume", REG_DWORD, dword(250)}},
       L"What to do: Store the speed in whole percent: voxgate-setup set speed 150",
       "set volume",
       L"Speed: \"1.5\", which counts as 100 percent because it is not a whole number of percent "
       L"in digits; plays at normal speed",
       L"Volume: 250 percent; plays at 250 percent; loud passages clip at full scale"},
      {"volume as a fraction, speed fine",
       {{"speed", REG_DWORD, dword(150)}, {"volume", REG_SZ, text("0.5")}},
       L"What to do: Store the volume in whole percent: voxgate-setup set volume 100",
       "set speed",
       L"Speed: 150 percent; plays at 1.5 times normal speed",
       L"Volume: \"0.5\", which counts as 100 percent because it is not a whole number of percent "
       L"in digits; plays at 100 percent"},
      {"both as fractions",
       {{"speed", REG_SZ, text("1.5")}, {"volume", REG_SZ, text("0.5")}},
       L"What to do: Store both settings in whole percent: voxgate-setup set speed 150, then "
       L"voxgate-setup set volume 100",
       "Or: ",
       nullptr,
       nullptr},
  };
  for (const WrongSetting& wrong : cases) {
    SCOPED_TRACE(wrong.name);
    // store needs a StoredSettings; its expected-line fields are nullptr because this test
    // compares its own lines.
    store({wrong.name, true, wrong.values, nullptr, nullptr, nullptr});
    // The output of this run is not examined; the lines compared below come from run_setup given
    // "check" and the quoted path.
    run_check(quoted(install.path()));
    const CheckRun run = run_setup(L"check " + quoted(install.path()));
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    expect_lines(run, {wrong.to_do});
    if (wrong.speed_line != nullptr) expect_lines(run, {wrong.speed_line, wrong.volume_line});
    // advice_lines picks the advice lines out of the output; joining them with newlines lets a
    // single find cover them all.
    std::string advice;
    for (const std::string& line : advice_lines(run.output)) advice += line + "\n";
    EXPECT_EQ(advice.find(wrong.not_in_advice), std::string::npos) << advice;
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
}

}  // namespace
}  // namespace check_test
