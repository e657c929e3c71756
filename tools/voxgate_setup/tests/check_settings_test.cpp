// voxgate-check's settings lines for what a user's registry can hold: the stored value and its
// type, the factor the front reads from it (text values included, as "reg add" without /t leaves
// them) and what plays, with the speed limits and the clipping warning.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "install_folder.h"
#include "run_check.h"
#include "voxgate.h"

namespace check_test {
namespace {

struct Value {
  const char* name;
  DWORD type;
  std::string data;  // as stored, terminators included
};

std::string dword(DWORD v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
std::string text(const char* s) { return std::string(s) + '\0'; }

struct StoredSettings {
  const char* name;
  bool key;
  std::vector<Value> values;
  const wchar_t* speed_line;
  const wchar_t* volume_line;
};

const StoredSettings kStoredSettings[] = {
    {"numbers",
     true,
     {{"speed", REG_DWORD, dword(150)}, {"volume", REG_DWORD, dword(50)}},
     L"  speed:   REG_DWORD 150 -> factor 1.50 -> plays at 1.50",
     L"  volume:  REG_DWORD 50 -> factor 0.50 -> plays at 0.50"},
    {"text as reg add leaves it",
     true,
     {{"speed", REG_SZ, text("150")}, {"volume", REG_SZ, text("80")}},
     L"  speed:   REG_SZ \"150\" -> factor 1.50 -> plays at 1.50",
     L"  volume:  REG_SZ \"80\" -> factor 0.80 -> plays at 0.80"},
    {"text that is no number",
     true,
     {{"speed", REG_SZ, text("fast")}, {"volume", REG_SZ, text("")}},
     L"  speed:   REG_SZ \"fast\" (not a whole number of percent in digits: counts as 100) -> "
     L"factor 1.00 -> plays at 1.00",
     L"  volume:  REG_SZ \"\" (not a whole number of percent in digits: counts as 100) -> factor "
     L"1.00 -> plays at 1.00"},
    {"small and large text",
     true,
     {{"speed", REG_EXPAND_SZ, text("80%")}, {"volume", REG_SZ, text("1000")}},
     L"  speed:   REG_EXPAND_SZ \"80%\" (not a whole number of percent in digits: counts as 100) "
     L"-> factor 1.00 -> plays at 1.00",
     L"  volume:  REG_SZ \"1000\" -> factor 10.00 -> plays at 10.00 (warning: above 1.00, loud "
     L"samples clip at full scale)"},
    {"multi-strings",
     true,
     {{"speed", REG_MULTI_SZ, text("80") + text("90") + '\0'},
      {"volume", REG_MULTI_SZ, text("2") + '\0'}},
     L"  speed:   REG_MULTI_SZ \"80\" \"90\" (more than one string: counts as 100) -> factor 1.00 "
     L"-> plays at 1.00",
     L"  volume:  REG_MULTI_SZ \"2\" -> factor 0.02 -> plays at 0.02"},
    {"speed above the front's limit, volume that clips",
     true,
     {{"speed", REG_DWORD, dword(2000)}, {"volume", REG_DWORD, dword(150)}},
     L"  speed:   REG_DWORD 2000 -> factor 20.00 -> plays at 10.00 (the front plays a speed above "
     L"10 at 10)",
     L"  volume:  REG_DWORD 150 -> factor 1.50 -> plays at 1.50 (warning: above 1.00, loud samples "
     L"clip at full scale)"},
    {"speed below the front's limit, zero",
     true,
     {{"speed", REG_SZ, text("5")}, {"volume", REG_DWORD, dword(0)}},
     L"  speed:   REG_SZ \"5\" -> factor 0.05 -> plays at 0.10 (the front plays a speed below 0.1 "
     L"at 0.1)",
     L"  volume:  REG_DWORD 0 (0 counts as 100) -> factor 1.00 -> plays at 1.00"},
    {"other number types",
     true,
     {{"speed", REG_BINARY, std::string("\x2c\x01", 2)},
      {"volume", REG_QWORD, dword(80) + dword(0)}},
     L"  speed:   REG_BINARY 2 bytes (2c 01) = 300 -> factor 3.00 -> plays at 3.00",
     L"  volume:  REG_QWORD 8 bytes (50 00 00 00 00 00 00 00) (more than 4 bytes: counts as 100) "
     L"-> factor 1.00 -> plays at 1.00"},
    {"longer than the front reads",
     true,
     {{"speed", REG_SZ, text("0000000000000000150")}},
     L"  speed:   REG_SZ, 20 bytes (longer than 16 bytes, not read: counts as 100) -> factor 1.00 "
     L"-> plays at 1.00",
     L"  volume:  not set (counts as 100) -> factor 1.00 -> plays at 1.00"},
    {"key missing",
     false,
     {},
     L"  speed:   key missing (counts as 100) -> factor 1.00 -> plays at 1.00",
     L"  volume:  key missing (counts as 100) -> factor 1.00 -> plays at 1.00"},
};

void store(const StoredSettings& stored) {
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
  if (!stored.key) return;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const Value& value : stored.values)
    EXPECT_EQ(RegSetValueExA(key, value.name, 0, value.type,
                             reinterpret_cast<const BYTE*>(value.data.data()),
                             static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(CheckSettings, ShowsStoredValueFactorAndWhatPlays) {
  const InstallFolder install(L"settings",
                              {{front_dll(), L"voxgate.dll"}, {full_engine(), L"voxgate2.dll"}});
  for (const StoredSettings& stored : kStoredSettings) {
    SCOPED_TRACE(stored.name);
    store(stored);
    const CheckRun run = run_check(quoted(install.path()));
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    expect_lines(run, {L"settings: HKCU\\Software\\Dunmere\\Merivox", stored.speed_line,
                       stored.volume_line});
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
}

}  // namespace
}  // namespace check_test
