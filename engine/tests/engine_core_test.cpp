// What spcSynSpeak checks and converts before eSpeak sees it, and the character functions that
// eSpeak's sources are given in place of the C runtime's.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>

#include "buffer_length.h"
#include "espeak_engine.h"
#include "speak_text.h"
#include "unicode_ctype.h"
#ifdef __GLIBC__
#include <gnu/libc-version.h>

#include <cwctype>
#endif

namespace {

TEST(UnicodeCtype, CasesThatEspeakMeets) {
  struct Mapping {
    int from, lower, upper;
  } mappings[] = {
      {'A', 'a', 'A'},
      {'z', 'z', 'Z'},
      {0x041C, 0x043C, 0x041C},  // М
      {0x0401, 0x0451, 0x0401},
      {0x0451, 0x0451, 0x0401},
      {0x03A3, 0x03C3, 0x03A3},  // Ё ё Σ
      {0x03C2, 0x03C2, 0x03A3},
      {0x00C9, 0x00E9, 0x00C9},
      {0x0130, 0x0069, 0x0130},  // ς É İ
      {0x0100, 0x0101, 0x0100},
      {0x0101, 0x0101, 0x0100},
      {0x10400, 0x10428, 0x10400},
      {0x4E2D, 0x4E2D, 0x4E2D},
      {-1, -1, -1},
      {0x110000, 0x110000, 0x110000},
  };
  for (const Mapping& m : mappings) {
    EXPECT_EQ(engine_towlower(m.from), m.lower) << std::hex << m.from;
    EXPECT_EQ(engine_towupper(m.from), m.upper) << std::hex << m.from;
  }
  EXPECT_TRUE(engine_iswupper(0x041C));
  EXPECT_TRUE(engine_iswlower(0x043C));
  EXPECT_TRUE(engine_iswalpha(0x0416));
  EXPECT_TRUE(engine_iswalpha(0x4E2D));
  EXPECT_FALSE(engine_iswalpha(0x2014));
  EXPECT_TRUE(engine_iswpunct(0x2014));
  EXPECT_TRUE(engine_iswspace(0x3000));
  EXPECT_FALSE(engine_iswspace(0x00A0));  // no-break space: not a word break
  EXPECT_TRUE(engine_iswdigit('7'));
  EXPECT_FALSE(engine_iswdigit(0x0661));  // Arabic-Indic one: a digit only to eSpeak itself
  EXPECT_TRUE(engine_iswalnum(0x0661));
}

// From EOF (-1) through 0x1FF, only the ASCII letters classify as letters or change case; every
// byte from 0x80 up answers false and maps to itself. The expectations are fixed, so they hold
// whatever locale the process is in.
TEST(UnicodeCtype, NarrowFunctionsAnswerForAsciiOnly) {
  for (int c = -1; c < 0x200; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    EXPECT_EQ(engine_isupper(c) != 0, upper) << c;
    EXPECT_EQ(engine_islower(c) != 0, lower) << c;
    EXPECT_EQ(engine_isalpha(c) != 0, upper || lower) << c;
    // Case mapping is a fixed offset of 32: 'A' (65) becomes 'a' (97); everything else comes back
    // unchanged.
    EXPECT_EQ(engine_tolower(c), upper ? c + 32 : c) << c;
    EXPECT_EQ(engine_toupper(c), lower ? c - 32 : c) << c;
    // The spaces are ' ' and the control range 9 to 13: tab, line feed, vertical tab, form feed
    // and carriage return.
    EXPECT_EQ(engine_isspace(c) != 0, c == ' ' || (c >= 9 && c <= 13)) << c;
    // The c != 0 test is needed because strchr finds the string's own terminator for 0. The c <
    // 0x80 test is needed because strchr converts its argument to char, so 0x121 would wrap onto
    // '!'.
    EXPECT_EQ(engine_ispunct(c) != 0,
              c < 0x80 && std::strchr("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", c) != nullptr && c != 0)
        << c;
  }
}

// The tables are the project's data, pinned to Unicode 14.0.0: the same on every build machine.
// kUnicode14Fingerprint is what engine/tools/make_unicode_tables.py --fingerprint printed when it
// made them, walking every code point as this test does.
constexpr uint64_t kUnicode14Fingerprint = 0x4D24FBEE84D30326;

// A 64-bit FNV-1a hash over every code point. Each code point adds one byte of six flag bits, then
// the low three bytes of its lower and upper mappings; three bytes reach past 0x10FFFF. For 'A'
// the bytes are 17 (alpha 1 | upper 16), then 0x61 0 0, then 0x41 0 0.
uint64_t fingerprint_of_the_tables() {
  uint64_t h = 0xCBF29CE484222325;
  // Only the low eight bits of each value enter the hash, so the shifted mappings contribute one
  // byte at a time.
  const auto add = [&h](unsigned byte) { h = (h ^ (byte & 0xFF)) * 0x100000001B3; };
  for (int c = 0; c <= 0x10FFFF; ++c) {
    const unsigned bits =
        (engine_iswalpha(c) != 0 ? 1u : 0u) | (engine_iswdigit(c) != 0 ? 2u : 0u) |
        (engine_iswspace(c) != 0 ? 4u : 0u) | (engine_iswpunct(c) != 0 ? 8u : 0u) |
        (engine_iswupper(c) != 0 ? 16u : 0u) | (engine_iswlower(c) != 0 ? 32u : 0u);
    add(bits);
    for (const int mapped : {engine_towlower(c), engine_towupper(c)})
      for (int shift = 0; shift < 24; shift += 8) add(static_cast<unsigned>(mapped) >> shift);
  }
  return h;
}

TEST(UnicodeCtype, EveryCodePointAnswersAsTheUnicode14Tables) {
  EXPECT_EQ(fingerprint_of_the_tables(), kUnicode14Fingerprint)
      << "the lookups no longer give what the generator read; regenerate the tables and the "
         "fingerprint together";
}

TEST(UnicodeCtype, CharactersThatLaterUnicodeVersionsChanged) {
  // Unicode 16 gave these capitals and made the combining letters alphabetic; the engine keeps
  // Unicode 14's answers, which the espeak reference program of Debian 12 gives too.
  EXPECT_EQ(engine_towupper(0x019B), 0x019B);
  EXPECT_EQ(engine_towupper(0x0264), 0x0264);
  // U+0363 to U+036A, the combining small letters, stay non-alphabetic as Unicode 14 has them.
  for (int c = 0x0363; c <= 0x036A; ++c) EXPECT_FALSE(engine_iswalpha(c)) << std::hex << c;
}

#ifdef __GLIBC__
// Where the C library implements the same Unicode version, its C.UTF-8 locale must agree with the
// tables at every code point; glibc 2.35 to 2.37 do.
TEST(UnicodeCtype, AgreesWithACLibraryOfTheSameUnicodeVersion) {
  // Only these exact version strings are compared point by point; any other glibc skips.
  const std::string glibc = gnu_get_libc_version();
  if (glibc != "2.35" && glibc != "2.36" && glibc != "2.37")
    GTEST_SKIP() << "glibc " << glibc << " implements another Unicode version than the tables' "
                 << "14.0.0, so they are compared with the fingerprint above only";
  // The name is copied because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  int differences = 0;
  // The loop stops after ten differences, so a wholesale mismatch gives ten failures rather than a
  // million.
  for (int c = 0; c <= 0x10FFFF && differences < 10; ++c) {
    const wint_t w = static_cast<wint_t>(c);
    const bool same = (engine_iswalpha(c) != 0) == (std::iswalpha(w) != 0) &&
                      (engine_iswdigit(c) != 0) == (std::iswdigit(w) != 0) &&
                      (engine_iswspace(c) != 0) == (std::iswspace(w) != 0) &&
                      (engine_iswpunct(c) != 0) == (std::iswpunct(w) != 0) &&
                      (engine_iswupper(c) != 0) == (std::iswupper(w) != 0) &&
                      (engine_iswlower(c) != 0) == (std::iswlower(w) != 0) &&
                      engine_towlower(c) == static_cast<int>(std::towlower(w)) &&
                      engine_towupper(c) == static_cast<int>(std::towupper(w));
    if (!same) {
      ++differences;
      ADD_FAILURE() << "U+" << std::hex << c << " differs from glibc " << glibc;
    }
  }
  // Restores the earlier LC_CTYPE so later tests see the locale that was in force before.
  std::setlocale(LC_CTYPE, saved.c_str());
}
#endif

// Validity is judged on the whole byte run. Overlong forms, surrogates, values above U+10FFFF and
// sequences cut short are all rejected, even when text follows them.
TEST(SpeakText, Utf8Validity) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"caf\xC3\xA9 \xD0\x9C\xD0\xB8\xD1\x80 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xEF\xBF\xBF \xF4\x8F\xBF\xBF", true},  // U+FFFF, U+10FFFF
      {"caf\xE9", false},                       // code page 1252
      {"\x80", false},                          // continuation without a lead
      {"\xC0\xAF", false},                      // overlong '/'
      {"\xE0\x80\xAF", false},                  // overlong
      {"\xED\xA0\x80", false},                  // surrogate
      {"\xF4\x90\x80\x80", false},              // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xC3", false},  // cut short at the end
      {"\xE2\x82", false},
      {"\xE2\x82 x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::is_valid_utf8(c.bytes, std::strlen(c.bytes)), c.valid) << c.bytes;
  }
}

// cp1252_utf8_size counts the terminating NUL: "caf\xE9" (4 bytes) needs 3 + 2 + 1 = 6. Bytes that
// code page 1252 leaves unassigned, such as 0x81, become the matching C1 code point in two bytes.
TEST(SpeakText, Cp1252ToUtf8) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x93q\x94 \x96 \x9F", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93 \xC5\xB8"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
  };
  for (const Case& c : cases) {
    const size_t length = std::strlen(c.cp1252);
    const size_t size = engine::cp1252_utf8_size(c.cp1252, length);
    ASSERT_EQ(size, std::strlen(c.utf8) + 1) << c.utf8;
    // The buffer is pre-filled with '#' so that any byte the conversion leaves unwritten shows up
    // in the comparison.
    std::string out(size, '#');
    engine::cp1252_to_utf8(c.cp1252, length, &out[0]);
    EXPECT_EQ(std::string(out.c_str()), c.utf8);
    // The conversion must write the NUL itself, in the last byte of the size it reported.
    EXPECT_EQ(out.back(), '\0');
  }
}

// A name is usable only if it is 1 to 32 bytes of [A-Za-z0-9_+/-]. '/' is allowed for "mb/mb-de4",
// yet "../en" fails on its dots. Non-ASCII bytes, spaces, backslashes, colons and '%' are refused
// too.
TEST(SpeakText, VoiceNames) {
  const std::string longest(ENGINE_MAX_VOICE_NAME, 'a');
  const std::string too_long(ENGINE_MAX_VOICE_NAME + 1, 'a');
  struct Case {
    std::string name;
    bool usable;
  } cases[] = {
      {"en", true},     {"en-us", true},
      {"en+f3", true},  {"mb/mb-de4", true},
      {"zh_yue", true}, {longest, true},
      {"", false},      {too_long, false},
      {"../en", false}, {"en.", false},
      {"en us", false}, {"C:\\x", false},
      {"%s%s", false},  {"\xD1\x80\xD1\x83", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::is_usable_voice_name(c.name.c_str()), c.usable) << c.name;
  }
}

// Only plain decimal digits from 1 to 60000 are taken, and leading zeros are allowed ("007" gives
// 7). Anything else gives 0, meaning the default: unset, empty, zero, too large (including a value
// past int range), signed, spaced, suffixed or fractional.
TEST(BufferLength, WholeMillisecondsFromOneToSixtyThousandElseTheDefault) {
  const struct {
    const char* text;
    int ms;
  } cases[] = {
      {"2000", 2000}, {"1", 1},     {"60000", 60000}, {"007", 7},         {nullptr, 0},
      {"", 0},        {"0", 0},     {"60001", 0},     {"99999999999", 0}, {"-5", 0},
      {"+5", 0},      {"2 000", 0}, {"2000ms", 0},    {"1.5", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::buffer_ms_from_text(c.text), c.ms) << (c.text ? c.text : "(not set)");
  }
}

}  // namespace
