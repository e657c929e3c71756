// Playback settings over a fake settings store: how stored percentages become factors, when the
// store is read, and memory mode after either setter.
#include "playback_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDword = 4;   // REG_DWORD
constexpr uint32_t kBinary = 3;  // REG_BINARY

// One stored value: its registry type and data bytes.
struct StoredValue {
  uint32_t type;
  std::vector<uint8_t> data;
  // Untyped bytes are stored as REG_BINARY, which reads as a little-endian number.
  StoredValue(std::initializer_list<uint8_t> bytes) : type(kBinary), data(bytes) {}   // NOLINT
  StoredValue(std::vector<uint8_t> bytes) : type(kBinary), data(std::move(bytes)) {}  // NOLINT
  // Used where the type matters: dword(), text() and hand-typed DWORD data.
  StoredValue(uint32_t t, std::vector<uint8_t> bytes) : type(t), data(std::move(bytes)) {}
};

// An in-memory settings key: value name -> type and data.
struct FakeStore {
  // When false, fake_open fails before counting an open, so opens and closes stay balanced.
  bool key_exists = true;
  std::map<std::string, StoredValue> values;
  int opens = 0;
  int closes = 0;
  int reads = 0;
};
// fake_open hands out this object's address as the key, and fake_read and fake_close check every
// key against it; SetUp replaces it with a fresh one per test.
FakeStore g_fake;

bool fake_open(voxgate::SettingsKey* key) {
  if (!g_fake.key_exists) return false;
  ++g_fake.opens;
  *key = &g_fake;
  return true;
}
// *size is the caller's capacity on entry and the byte count on success; data longer than that
// capacity fails as a whole with nothing copied.
bool fake_read(voxgate::SettingsKey key, const char* name, uint32_t* type, uint8_t* data,
               uint32_t* size) {
  EXPECT_EQ(key, &g_fake);
  ++g_fake.reads;
  const auto it = g_fake.values.find(name);
  if (it == g_fake.values.end()) return false;
  const std::vector<uint8_t>& bytes = it->second.data;
  if (bytes.size() > *size) return false;  // the registry's "more data"
  std::copy(bytes.begin(), bytes.end(), data);
  *size = static_cast<uint32_t>(bytes.size());
  *type = it->second.type;
  return true;
}
void fake_close(voxgate::SettingsKey key) {
  EXPECT_EQ(key, &g_fake);
  ++g_fake.closes;
}
constexpr voxgate::SettingsStore kFakeStore = {fake_open, fake_read, fake_close};

// Little-endian, as REG_DWORD is stored: 300 (0x12C) becomes 2C 01 00 00.
StoredValue dword(uint32_t v) {
  return {kDword,
          {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
           static_cast<uint8_t>(v >> 24)}};
}

// Text as RegQueryValueExA hands it back: the characters and, unless told otherwise, one zero.
StoredValue text(uint32_t type, const std::string& chars,
                 const std::string& tail = std::string(1, '\0')) {
  // text(kSz, "80") gives the three bytes '8', '0', 0; an empty tail drops the terminator, and
  // REG_MULTI_SZ cases pass two zeros.
  const std::string bytes = chars + tail;
  return {type, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

class PlaybackSettings : public ::testing::Test {
 protected:
  // Settings are reset before the store is installed, so memory mode left by a setter test cannot
  // hide the fake store.
  void SetUp() override {
    g_fake = FakeStore();
    voxgate::reset_playback_settings();
    voxgate::use_settings_store(&kFakeStore);
  }
  void TearDown() override {
    // A read that opened the key must close it on every path, including failed reads.
    EXPECT_EQ(g_fake.opens, g_fake.closes) << "a settings key was left open";
    voxgate::use_settings_store(nullptr);
    voxgate::reset_playback_settings();
  }
};

// The expected factor is the stored number over 100. {0x2c, 0x01} is 0x012C = 300, giving 3.0;
// {0x10, 0x27, 0x00} is 10000, giving 100.0; the typed 0x3038 is 12344, giving 123.44. A zero, an
// empty value or more than four bytes reads 1.0.
TEST_F(PlaybackSettings, StoredDataBecomesAFactor) {
  const struct {
    const char* label;
    StoredValue data;
    float expected;
  } cases[] = {
      {"150 percent", dword(150), 1.5f},
      {"50 percent", dword(50), 0.5f},
      {"200 percent", dword(200), 2.0f},
      {"33 percent rounds to single precision", dword(33), 0.330000013f},
      {"0 counts as 100", dword(0), 1.0f},
      {"largest value stays positive", dword(4294967295u),
       static_cast<float>(4294967295.0 / 100.0)},
      {"no data reads the preset 100", {}, 1.0f},
      {"one byte", {50}, 0.5f},
      {"two bytes, little-endian", {0x2c, 0x01}, 3.0f},
      {"three bytes", {0x10, 0x27, 0x00}, 100.0f},
      {"five bytes are too long", {50, 0, 0, 0, 0}, 1.0f},
      {"eight bytes are too long", std::vector<uint8_t>(8, 1), 1.0f},
      {"a DWORD typed by hand as 0x3038 stays a number", {kDword, {0x38, 0x30, 0, 0}}, 123.44f},
  };
  for (const auto& c : cases) {
    // Both names hold the same data, so one expectation checks both getters.
    g_fake.values = {{"speed", c.data}, {"volume", c.data}};
    EXPECT_EQ(voxgate::getboost(), c.expected) << c.label;
    EXPECT_EQ(voxgate::getvolume(), c.expected) << c.label;
  }
}

// Only plain decimal digits count, up to the first zero or the end of the data. Signs, spaces,
// letters, a value above 4294967295 or more than ten digits all read 1.0.
TEST_F(PlaybackSettings, TextValuesAreReadAsDecimalPercent) {
  // The standard registry codes for REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ.
  constexpr uint32_t kSz = 1, kExpandSz = 2, kMultiSz = 7;
  const std::string none;
  const struct {
    const char* label;
    StoredValue data;
    float expected;
  } cases[] = {
      {"\"80\"", text(kSz, "80"), 0.8f},
      {"\"2\"", text(kSz, "2"), 0.02f},
      {"\"150\"", text(kSz, "150"), 1.5f},
      {"\"1000\" (5 bytes with its terminator)", text(kSz, "1000"), 10.0f},
      {"\"0\" counts as 100", text(kSz, "0"), 1.0f},
      {"leading zeros", text(kSz, "0080"), 0.8f},
      {"largest", text(kSz, "4294967295"), static_cast<float>(4294967295.0 / 100.0)},
      {"no terminator: up to the end of the data", text(kSz, "80", none), 0.8f},
      {"text ends at its first zero",
       text(kSz, "80",
            std::string("\0"
                        "9\0",
                        3)),
       0.8f},
      {"REG_EXPAND_SZ, not expanded", text(kExpandSz, "90"), 0.9f},
      {"REG_MULTI_SZ holding one string", text(kMultiSz, "70", std::string(2, '\0')), 0.7f},
      {"empty", text(kSz, ""), 1.0f},
      {"no data at all", text(kSz, "", none), 1.0f},
      {"letters", text(kSz, "fast"), 1.0f},
      {"digits then letters", text(kSz, "80x"), 1.0f},
      {"percent sign", text(kSz, "80%"), 1.0f},
      {"plus sign", text(kSz, "+80"), 1.0f},
      {"minus sign", text(kSz, "-80"), 1.0f},
      {"decimal point", text(kSz, "0.8"), 1.0f},
      {"leading space", text(kSz, " 80"), 1.0f},
      {"trailing space", text(kSz, "80 "), 1.0f},
      {"above 4294967295", text(kSz, "4294967296"), 1.0f},
      {"eleven digits", text(kSz, "00000000080"), 1.0f},
      {"environment variable is not expanded", text(kExpandSz, "%SPEED%"), 1.0f},
      {"REG_MULTI_SZ with two strings",
       text(kMultiSz,
            std::string("80\0"
                        "90",
                        5),
            std::string(2, '\0')),
       1.0f},
      {"REG_MULTI_SZ with an empty first string", text(kMultiSz, "", std::string(2, '\0')), 1.0f},
      {"text longer than 16 bytes", text(kSz, std::string(16, '1')), 1.0f},
  };
  for (const auto& c : cases) {
    g_fake.values = {{"speed", c.data}, {"volume", c.data}};
    EXPECT_EQ(voxgate::getvolume(), c.expected) << c.label;
    EXPECT_EQ(voxgate::getboost(), c.expected) << c.label;
  }
}

TEST_F(PlaybackSettings, MissingKeyOrValueOrStoreReadsOne) {
  EXPECT_EQ(voxgate::getboost(), 1.0f) << "missing values";
  g_fake.values = {{"speed", dword(150)}};
  EXPECT_EQ(voxgate::getvolume(), 1.0f) << "volume missing, speed present";
  // The open fails uncounted here, so TearDown's open/close balance still holds.
  g_fake.key_exists = false;
  EXPECT_EQ(voxgate::getboost(), 1.0f) << "missing key";
  voxgate::use_settings_store(nullptr);
  EXPECT_EQ(voxgate::getboost(), 1.0f) << "no store";
}

// Five reads plus one after the change make six, so each getter call opens, reads and closes once.
TEST_F(PlaybackSettings, EveryReadOpensQueriesAndClosesWithoutCaching) {
  g_fake.values = {{"volume", dword(50)}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(voxgate::getvolume(), 0.5f);
  g_fake.values.insert_or_assign("volume", dword(25));
  EXPECT_EQ(voxgate::getvolume(), 0.25f) << "a changed value counts from the next read";
  EXPECT_EQ(g_fake.opens, 6);
  EXPECT_EQ(g_fake.reads, 6);
  EXPECT_EQ(g_fake.closes, 6);
}

// After set_boost the key is never opened, so the stored 300 and 50 go unread. After
// reset_playback_settings, set_volume alone again leaves speed at 1.0 without opening the key.
TEST_F(PlaybackSettings, EitherSetterSwitchesBothReadsToMemoryForGood) {
  g_fake.values = {{"speed", dword(300)}, {"volume", dword(50)}};
  voxgate::set_boost(2.0f);
  EXPECT_EQ(voxgate::getboost(), 2.0f);
  EXPECT_EQ(voxgate::getvolume(), 1.0f) << "never-set volume reads 1.0 whatever the key holds";
  EXPECT_EQ(g_fake.opens, 0) << "memory mode must not open the key";

  voxgate::set_volume(0.75f);
  EXPECT_EQ(voxgate::getvolume(), 0.75f);
  EXPECT_EQ(voxgate::getboost(), 2.0f) << "a setter replaces only its own value";

  voxgate::reset_playback_settings();
  voxgate::set_volume(0.5f);
  EXPECT_EQ(voxgate::getboost(), 1.0f) << "speed after setvolume alone";
  EXPECT_EQ(g_fake.opens, 0);
}

// Values come back exactly as set, with no clamping; NaN is checked with isnan, since NaN never
// compares equal.
TEST_F(PlaybackSettings, SettersStoreAnyValueUnchanged) {
  for (float v : {0.0f, -1.0f, INFINITY, 1e9f}) {
    voxgate::set_boost(v);
    EXPECT_EQ(voxgate::getboost(), v);
  }
  voxgate::set_boost(NAN);
  EXPECT_TRUE(std::isnan(voxgate::getboost()));
}

}  // namespace
