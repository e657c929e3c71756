// voxgate-setup set and reset against the registry of the test's Wine prefix: set stores whole
// percent as REG_DWORD, refuses anything else without writing, and reset deletes the two values
// and nothing else.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "install_folder.h"
#include "run_check.h"
#include "voxgate.h"

namespace check_test {
namespace {

// A registry value as read back: whether it exists, its type and its raw bytes. All three are
// compared together, so a REG_SZ "150" never equals a REG_DWORD 150.
struct Stored {
  bool present = false;
  DWORD type = REG_NONE;
  std::string data;
  bool operator==(const Stored& other) const {
    return present == other.present && type == other.type && data == other.data;
  }
};

// Reads `name` under the current user's settings key; a missing key or value gives present false.
// Only values up to 64 bytes fit the buffer, so a longer one fails the query and reads as absent.
Stored stored(const char* name) {
  Stored value;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return value;
  char data[64] = {};
  DWORD size = sizeof data;
  value.present = RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(data),
                                   &size) == ERROR_SUCCESS;
  // size now holds the number of bytes actually returned, so the data of a REG_SZ keeps its
  // terminating null.
  if (value.present) value.data.assign(data, size);
  RegCloseKey(key);
  return value;
}

// The bytes a REG_DWORD of `percent` reads back as: its four bytes in memory order, which on
// Windows is little-endian.
Stored dword_value(DWORD percent) {
  Stored value;
  value.present = true;
  value.type = REG_DWORD;
  value.data.assign(reinterpret_cast<const char*>(&percent), sizeof percent);
  return value;
}

// Writes `name` as REG_SZ and creates the key when it is absent. The length counts the terminating
// null, so "1.5" writes 4 bytes, and ASSERT returns from here if the key cannot be made.
void store_text(const char* name, const char* text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(strlen(text) + 1));
  RegCloseKey(key);
}

// True when the settings key exists, whether or not it holds any values.
bool key_present() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

class SetupSettings : public ::testing::Test {
 protected:
  // Each test starts and ends without the settings key, so what it reads was written either by the
  // program under test or by its own seeding.
  void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY); }
  void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY); }
};

TEST_F(SetupSettings, SetStoresWholePercentAsDword) {
  struct Case {
    const wchar_t* arguments;
    const char* value;
    DWORD percent;
    const char* says;
  };
  // Covers a plain number, a trailing percent sign, a mixed-case verb and name, the lowest speed
  // of 10, and a volume of 1000 that also warns of clipping; each output is compared whole,
  // newline included.
  const Case cases[] = {
      {L"set speed 150", "speed", 150,
       "Speed is now 150 percent: speech plays at 1.5 times normal speed.\n"},
      {L"set speed 200%", "speed", 200,
       "Speed is now 200 percent: speech plays at 2 times normal speed.\n"},
      {L"set volume 80", "volume", 80,
       "Volume is now 80 percent: speech plays at 0.8 times the engine's volume.\n"},
      {L"set volume 1000", "volume", 1000,
       "Volume is now 1000 percent: speech plays at 10 times the engine's volume. Loud passages "
       "may be clipped.\n"},
      {L"Set Speed 120", "speed", 120,
       "Speed is now 120 percent: speech plays at 1.2 times normal speed.\n"},
      {L"set speed 10", "speed", 10,
       "Speed is now 10 percent: speech plays at 0.1 times normal speed.\n"},
  };
  // The first case finds a REG_SZ in place and must leave a REG_DWORD behind, type included.
  store_text("speed", "1.5");  // what a user typed before: replaced by a number
  // The cases run in order against the same key, and the last one leaves the speed at 10, which
  // the repeat below relies on.
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.arguments));
    const CheckRun run = run_setup(c.arguments);
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    EXPECT_EQ(run.output, c.says);
    EXPECT_TRUE(stored(c.value) == dword_value(c.percent)) << stored(c.value).data.size();
  }
  // Setting the value a setting already holds still succeeds with exit 0, and it gets its own
  // message.
  const CheckRun again = run_setup(L"set speed 10%");
  EXPECT_EQ(again.exit_code, 0u) << again.output;
  EXPECT_EQ(again.output, "Speed is already 10 percent: nothing to do.\n");
}

TEST_F(SetupSettings, RefusesAnythingButWholePercentInRangeAndWritesNothing) {
  struct Case {
    const wchar_t* arguments;
    const char* value;
    const char* says;
  };
  // Each case gives only part of its message. The bounds are tried one past each end: speed 9 and
  // 1001, volume 0. Fractions get an explanation of percent, and a word or a negative number is
  // quoted back as not a whole number.
  const Case cases[] = {
      {L"set speed 1.5", "speed",
       "Not set: speed is in percent: 150 means one and a half times as fast. Nothing was "
       "written.\n"},
      {L"set volume 0.5", "volume", "Not set: volume is in percent: 50 means half as loud"},
      {L"set speed 9", "speed", "Not set: speed must be from 10 to 1000 percent; 9 is outside"},
      {L"set speed 1001", "speed", "1001 is outside that. Nothing was written.\n"},
      {L"set volume 0", "volume", "Not set: volume must be from 1 to 1000 percent; 0 is outside"},
      {L"set volume fast", "volume",
       "Not set: volume must be a whole number of percent, from 1 to 1000 percent; \"fast\" is "
       "not."},
      {L"set speed -150", "speed", "\"-150\" is not."},
  };
  // The values are seeded as text, so any write, even of the same number as a DWORD, changes the
  // type and shows up.
  store_text("speed", "80");
  store_text("volume", "90");
  // These snapshots are taken after seeding; every refusal must leave both values exactly as they
  // are here.
  const Stored speed = stored("speed");
  const Stored volume = stored("volume");
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.arguments));
    const CheckRun run = run_setup(c.arguments);
    EXPECT_EQ(run.exit_code, 1u) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos)
        << "got: " << run.output << "expected it to hold: " << c.says;
    EXPECT_TRUE(stored("speed") == speed && stored("volume") == volume) << "a value was written";
  }
}

TEST_F(SetupSettings, ResetDeletesTheTwoValuesAndNothingElse) {
  // The values are made through the program itself, so they are stored as REG_DWORD.
  ASSERT_EQ(run_setup(L"set speed 150").exit_code, 0u);
  ASSERT_EQ(run_setup(L"set volume 50").exit_code, 0u);
  // A third value in the same key, which reset must leave alone.
  store_text("voice", "kept");
  const CheckRun reset = run_setup(L"reset");
  EXPECT_EQ(reset.exit_code, 0u) << reset.output;
  EXPECT_EQ(reset.output, "Reset. Speech plays at normal speed and the engine's own volume.\n");
  EXPECT_FALSE(stored("speed").present);
  EXPECT_FALSE(stored("volume").present);
  EXPECT_TRUE(stored("voice").present) << "reset deleted a value of someone else's";
  // Reset removes its values but keeps the key.
  EXPECT_TRUE(key_present());

  // A second reset, with nothing left to delete, still succeeds.
  const CheckRun again = run_setup(L"reset");
  EXPECT_EQ(again.exit_code, 0u) << again.output;
  EXPECT_NE(again.output.find("Nothing to do."), std::string::npos) << again.output;
  // With the key gone, reset must neither fail nor create the key.
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
  const CheckRun no_key = run_setup(L"reset");
  EXPECT_EQ(no_key.exit_code, 0u) << no_key.output;
  EXPECT_FALSE(key_present()) << "reset created the key";
}

// What set stores is what the front plays: the check, which reads with the front's own code,
// says so in its verdict.
TEST_F(SetupSettings, CheckReadsWhatSetStored) {
  ASSERT_EQ(run_setup(L"set speed 150%").exit_code, 0u);
  ASSERT_EQ(run_setup(L"set volume 80").exit_code, 0u);
  // A folder holding the front as speechif.dll beside the engine as voxgate2.dll, so the check has
  // an install to read the settings for.
  const InstallFolder install(L"settings_read",
                              {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun check = run_check(quoted(install.path()));
  // A speed of 150 percent is spoken as 1.5 times; the volume stays in percent.
  EXPECT_NE(check.output.find("speech plays at 1.5 times normal speed, volume 80 percent"),
            std::string::npos)
      << check.output;
}

}  // namespace
}  // namespace check_test
