// The engine's audio against Debian's espeak program, byte for byte: first requests on a freshly
// loaded engine (eSpeak's state carries from one request to the next), in the host states and
// install folders a real host brings.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine_under_test.h"
#include "host_float_state.h"
#include "pe_tables.h"

namespace engine_test {
namespace {

using vox_test::FloatState;
using vox_test::HostFloatState;
using vox_test::read_float_state;

struct Case {
  const char* reference;  // engine/tests/texts/<reference>.txt, spoken by espeak at build time
  const char* voice;      // as the engine is given it; the program got the same voice
};

// Each reference's text and voice are set in engine/tests/CMakeLists.txt.
const Case kCases[] = {
    {"sentence", nullptr},  // the program without -v: its default voice
    {"paragraph", "en"},    // numbers, abbreviations, punctuation, several clauses
    {"russian", "ru"},      // Cyrillic capitals: lower-cased by the engine's own tables
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.reference; }

class MatchesEspeakProgram : public testing::TestWithParam<Case> {};

TEST_P(MatchesEspeakProgram, FirstRequestGivesTheProgramsSamples) {
  const Case& c = GetParam();
  const std::string text = reference_text(c.reference);
  const std::vector<int16_t> expected = reference_samples(c.reference);
  ASSERT_FALSE(text.empty()) << "no reference text " << c.reference;
  ASSERT_FALSE(expected.empty()) << "no reference audio " << c.reference;

  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  ASSERT_EQ(engine.speak(text.c_str(), c.voice), ENGINE_OK);
  EXPECT_EQ(compare_samples(g_recording.audio, expected), "");
  // 200 ms chunks, shorter at clause ends; whole samples only.
  ASSERT_FALSE(g_recording.chunks.empty());
  EXPECT_EQ(*std::max_element(g_recording.chunks.begin(), g_recording.chunks.end()), 8820);
  for (size_t i = 0; i < g_recording.chunks.size(); ++i) {
    EXPECT_GT(g_recording.chunks[i], 0) << "chunk " << i;
    EXPECT_LE(g_recording.chunks[i], 8820) << "chunk " << i;
    EXPECT_EQ(g_recording.chunks[i] % 2, 0) << "chunk " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, MatchesEspeakProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.reference);
                         });

TEST(EngineText, TextThatIsNotUtf8IsReadAsCodePage1252) {
  // "Café, naïve résumé – “quoted” €5." in code page 1252; the reference spoke its UTF-8 form.
  const char cp1252[] =
      "Caf\xE9, na\xEFve r\xE9sum\xE9 \x96 \x93quoted\x94 \x80"
      "5.";
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  ASSERT_EQ(engine.speak(cp1252, "en"), ENGINE_OK);
  EXPECT_EQ(compare_samples(g_recording.audio, reference_samples("cp1252")), "");
}

// The buffer length that tests set for longer chunks: the same samples, in chunks of up to the
// length asked for; an unusable value leaves eSpeak's 200 ms.
TEST(EngineBufferLength, SetForTestsItChangesTheChunksOnly) {
  const std::string text = reference_text("paragraph");
  const std::vector<int16_t> expected = reference_samples("paragraph");
  const struct {
    const char* value;
    int32_t longest_chunk;
  } cases[] = {{"2000", 88200}, {"500", 22050}, {"2 s", 8820}, {"0", 8820}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ESPEAK_ENGINE_BUFFER_MS=") + c.value);
    ASSERT_TRUE(SetEnvironmentVariableA("ESPEAK_ENGINE_BUFFER_MS", c.value));
    {
      EngineUnderTest engine;
      ASSERT_TRUE(engine.fresh());
      EXPECT_EQ(engine.speak(text.c_str(), "en"), ENGINE_OK);
    }
    SetEnvironmentVariableA("ESPEAK_ENGINE_BUFFER_MS", nullptr);
    EXPECT_EQ(compare_samples(g_recording.audio, expected), "");
    ASSERT_FALSE(g_recording.chunks.empty());
    EXPECT_EQ(*std::max_element(g_recording.chunks.begin(), g_recording.chunks.end()),
              c.longest_chunk);
  }
}

std::vector<FloatState> g_states_in_callback;

void note_state(int) { g_states_in_callback.push_back(read_float_state()); }

struct HostState {
  const char* name;
  FloatState state;
};

const HostState kHostStates[] = {
    {"exceptions unmasked (Delphi)", {0x1332, 0x1900}},
    {"x87 24-bit precision", {0x007F, 0x1F80}},
    {"rounding toward zero, denormals flushed", {0x0C7F, 0xFF80}},
};

TEST(EngineFloatState, HostStateGetsTheSameSamplesAndKeepsItsState) {
  const std::string text = reference_text("sentence");
  const std::vector<int16_t> expected = reference_samples("sentence");
  for (const HostState& host : kHostStates) {
    SCOPED_TRACE(host.name);
    EngineUnderTest engine;
    ASSERT_TRUE(engine.fresh());
    g_states_in_callback.clear();
    g_recording.inside = note_state;
    FloatState set{}, after{};
    int32_t result = 0;
    {
      HostFloatState state(host.state);
      set = state.set();  // as the processor keeps it (reserved bits set)
      result = engine.speak(text.c_str(), nullptr);
      after = read_float_state();
    }

    EXPECT_EQ(result, ENGINE_OK);
    EXPECT_EQ(compare_samples(g_recording.audio, expected), "");
    EXPECT_EQ(after.x87_control, set.x87_control);
    EXPECT_EQ(after.mxcsr & 0xFFC0u, set.mxcsr & 0xFFC0u);
    ASSERT_FALSE(g_states_in_callback.empty());
    for (const FloatState& inside : g_states_in_callback) {
      EXPECT_EQ(inside.x87_control, set.x87_control);
      EXPECT_EQ(inside.mxcsr & 0xFFC0u, set.mxcsr & 0xFFC0u);
    }
  }
}

TEST(EngineLocale, HostLocaleIsLeftAsItWas) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  {
    EngineUnderTest engine;
    ASSERT_TRUE(engine.fresh());
    ASSERT_EQ(engine.call("spcSynInit"), ENGINE_OK);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
  }
  // A host in a locale of its own: eSpeak still classifies characters as it does on Debian.
  if (std::setlocale(LC_ALL, "German_Germany.1252") == nullptr) {
    GTEST_SKIP() << "no German locale here";
  }
  const std::string german = std::setlocale(LC_ALL, nullptr);
  const std::string text = reference_text("russian");
  {
    EngineUnderTest engine;
    ASSERT_TRUE(engine.fresh());
    EXPECT_EQ(engine.speak(text.c_str(), "ru"), ENGINE_OK);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), german);
    EXPECT_EQ(compare_samples(g_recording.audio, reference_samples("russian")), "");
  }
  std::setlocale(LC_ALL, before.c_str());
}

// Folders that eSpeak's narrow, fixed-size paths cannot take as they are: the engine uses their
// 8.3 short names.
TEST(EngineFolder, SpeaksFromFoldersOutsideTheAnsiCodePageAndLongFolders) {
  const std::wstring base = std::wstring(engine_dir()) + L"..\\engine-folders\\";
  const std::wstring folders[] = {
      base +
          L"\x0413\x043E\x043B\x043E\x0441 \x0434\x0432\x0438\x0436\x043A\x0430",  // Голос движка
      base +
          L"a folder whose name alone is longer than what eSpeak's path buffers were made "
          L"for\\and another level below it",
  };
  const std::string text = reference_text("sentence");
  const std::vector<int16_t> expected = reference_samples("sentence");
  for (const std::wstring& folder : folders) {
    SCOPED_TRACE(&folder == &folders[0] ? "Cyrillic folder name" : "long folder path");
    ASSERT_TRUE(lay_out_engine(folder, true));
    EngineUnderTest engine(folder);
    ASSERT_TRUE(engine.fresh());
    ASSERT_EQ(engine.speak(text.c_str(), nullptr), ENGINE_OK);
    EXPECT_EQ(compare_samples(g_recording.audio, expected), "");
  }
}

}  // namespace
}  // namespace engine_test
