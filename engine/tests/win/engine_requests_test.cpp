// The engine's own results and the ways a request ends: refused, stopped by the host's callback,
// stopped by spcSynFlush from another thread; and that the next request speaks its own text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine_under_test.h"
#include "pe_tables.h"

namespace engine_test {
namespace {

std::wstring test_folder(const wchar_t* name) {
  return engine_dir() + L"..\\engine-folders\\" + name;
}

TEST(EngineResults, MissingIncompleteOrOtherVersionDataIsReported) {
  const std::wstring no_data = test_folder(L"no-data");
  ASSERT_TRUE(lay_out_engine(no_data, false));
  {
    EngineUnderTest engine(no_data);
    ASSERT_TRUE(engine.fresh());
    EXPECT_EQ(engine.call("spcSynInit"), ENGINE_NO_DATA);
    EXPECT_EQ(engine.speak("Hello.", nullptr), ENGINE_NO_DATA);
    EXPECT_TRUE(g_recording.chunks.empty());
  }
  // espeak-data with phontab alone: eSpeak would report success and then speak from nothing.
  const std::wstring partial = test_folder(L"partial-data");
  ASSERT_TRUE(lay_out_engine(partial, false));
  CreateDirectoryW((partial + L"\\espeak-data").c_str(), nullptr);
  ASSERT_TRUE(CopyFileW((engine_dir() + L"espeak-data\\phontab").c_str(),
                        (partial + L"\\espeak-data\\phontab").c_str(), FALSE));
  {
    EngineUnderTest engine(partial);
    ASSERT_TRUE(engine.fresh());
    EXPECT_EQ(engine.speak("Hello.", nullptr), ENGINE_NO_DATA);
  }
  // Another version's phondata: eSpeak would only warn and misread its tables.
  const std::wstring other_version = test_folder(L"other-version-data");
  ASSERT_TRUE(lay_out_engine(other_version, true));
  HANDLE phondata = CreateFileW((other_version + L"\\espeak-data\\phondata").c_str(), GENERIC_WRITE,
                                0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(phondata, INVALID_HANDLE_VALUE);
  const unsigned char version_1_47[4] = {0x48, 0x47, 0x01, 0x00};
  DWORD written = 0;
  WriteFile(phondata, version_1_47, sizeof version_1_47, &written, nullptr);
  CloseHandle(phondata);
  ASSERT_EQ(written, sizeof version_1_47);
  EngineUnderTest engine(other_version);
  ASSERT_TRUE(engine.fresh());
  EXPECT_EQ(engine.speak("Hello.", nullptr), ENGINE_NO_DATA);
}

// Ten levels of names that are not 8.3: even their short names (at least 9 characters a level)
// make a folder longer than the 100 bytes eSpeak's path buffers can take. The engine refuses
// rather than overflow them.
TEST(EngineResults, FolderTooLongEvenAsShortNameIsRefused) {
  std::wstring deep = test_folder(L"deep");
  for (int level = 0; level < 10; ++level) {
    deep += L"\\level " + std::to_wstring(level) + L" of ten";
  }
  ASSERT_LT(deep.size(), 240u);
  ASSERT_TRUE(lay_out_engine(deep, true));
  wchar_t short_form[1024];
  const DWORD short_length = GetShortPathNameW(deep.c_str(), short_form, 1024);
  ASSERT_GT(short_length, 100u) << "the premise: its short form is longer than 100 characters";
  EngineUnderTest engine(deep);
  ASSERT_TRUE(engine.fresh());
  EXPECT_EQ(engine.call("spcSynInit"), ENGINE_PATH_UNUSABLE);
  EXPECT_EQ(engine.speak("Hello.", nullptr), ENGINE_PATH_UNUSABLE);
  EXPECT_TRUE(g_recording.chunks.empty());
}

TEST(EngineResults, RequestsItRefuses) {
  const std::string too_long(ENGINE_MAX_VOICE_NAME + 1, 'e');
  const std::string longest_unknown(ENGINE_MAX_VOICE_NAME, 'e');
  struct Refusal {
    const char* what;
    const char* text;
    const char* voice;
    engine_audio_callback callback;
    int32_t result;
  } refusals[] = {
      {"null text", nullptr, "en", &EngineUnderTest::record, ENGINE_NO_TEXT},
      {"null callback", "Hello.", "en", nullptr, ENGINE_NO_CALLBACK},
      {"unknown voice", "Hello.", "xx", &EngineUnderTest::record, ENGINE_UNKNOWN_VOICE},
      {"parent folder", "Hello.", "../en", &EngineUnderTest::record, ENGINE_UNKNOWN_VOICE},
      {"space", "Hello.", "en us", &EngineUnderTest::record, ENGINE_UNKNOWN_VOICE},
      {"too long", "Hello.", too_long.c_str(), &EngineUnderTest::record, ENGINE_UNKNOWN_VOICE},
      {"longest, unknown", "Hello.", longest_unknown.c_str(), &EngineUnderTest::record,
       ENGINE_UNKNOWN_VOICE},
  };
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  for (const Refusal& r : refusals) {
    reset_recording();
    EXPECT_EQ(engine.speak(r.text, r.voice, r.callback), r.result) << r.what;
    EXPECT_TRUE(g_recording.chunks.empty()) << r.what;
  }
  // Still speaks afterwards; a voice found by language or with a variant is accepted.
  for (const char* voice : {"de", "en-gb", "en+f3", ""}) {
    reset_recording();
    EXPECT_EQ(engine.speak("Hello.", voice), ENGINE_OK) << voice;
    EXPECT_FALSE(g_recording.chunks.empty()) << voice;
  }
}

// The twelve names the front binds, on the ordinals the front exports them under, and no more.
TEST(EngineExports, TwelveNamesOnTheFrontsOrdinals) {
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"SynSpeak", 15},    {"spcSynCntl", 9},      {"spcSynFlush", 8},    {"spcSynInit", 2},
      {"spcSynPause", 5},  {"spcSynReadStat", 11}, {"spcSynRepeat", 7},   {"spcSynResume", 6},
      {"spcSynSelDev", 3}, {"spcSynSpeak", 4},     {"spcSynSpeakEx", 16}, {"spcSynTerm", 10}};
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  const vox_test::ExportTable table = vox_test::read_exports(engine.module());
  EXPECT_EQ(table.dll_name, "voxgate2.dll");
  EXPECT_EQ(table.names, expected);
}

TEST(EngineResults, EntryPointsWithoutFunctionSayNotSupported) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  for (const char* name : {"SynSpeak", "spcSynCntl", "spcSynPause", "spcSynRepeat", "spcSynResume",
                           "spcSynSelDev", "spcSynSpeakEx"}) {
    EXPECT_EQ(engine.call(name), ENGINE_NOT_SUPPORTED) << name;
  }
}

// Calls made from inside the callback, while the request is under way.
struct InsideCalls {
  const EngineUnderTest* engine = nullptr;
  int32_t speak = -100, init = -100, term = -100, stat = -100;
};
InsideCalls g_inside;

void call_inside(int delivery) {
  if (delivery != 1) return;
  g_inside.speak = g_inside.engine->speak("Nested.", nullptr);
  g_inside.init = g_inside.engine->call("spcSynInit");
  g_inside.term = g_inside.engine->call("spcSynTerm");
  g_inside.stat = g_inside.engine->call("spcSynReadStat");
}

TEST(EngineRequests, OneRequestAtATime) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  EXPECT_EQ(engine.call("spcSynReadStat"), 0);
  g_inside = InsideCalls{};
  g_inside.engine = &engine;
  g_recording.inside = call_inside;
  EXPECT_EQ(engine.speak(reference_text("sentence").c_str(), nullptr), ENGINE_OK);
  EXPECT_EQ(g_inside.speak, ENGINE_BUSY);
  EXPECT_EQ(g_inside.init, ENGINE_BUSY);
  EXPECT_EQ(g_inside.term, ENGINE_BUSY);
  EXPECT_EQ(g_inside.stat, 1);
  EXPECT_EQ(engine.call("spcSynReadStat"), 0);
  // The refused nested request delivered nothing of its own: the audio is the sentence's.
  EXPECT_EQ(compare_samples(g_recording.audio, reference_samples("sentence")), "");
}

// The same from another thread, while the callback of the first chunk waits for it.
void call_from_other_thread(int delivery) {
  if (delivery != 1) return;
  std::thread other([] {
    g_inside.speak = g_inside.engine->speak("Other thread.", "de");
    g_inside.stat = g_inside.engine->call("spcSynReadStat");
  });
  other.join();
}

TEST(EngineRequests, AnotherThreadIsRefusedWhileARequestRuns) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  g_inside = InsideCalls{};
  g_inside.engine = &engine;
  g_recording.inside = call_from_other_thread;
  EXPECT_EQ(engine.speak(reference_text("sentence").c_str(), nullptr), ENGINE_OK);
  EXPECT_EQ(g_inside.speak, ENGINE_BUSY);
  EXPECT_EQ(g_inside.stat, 1);
  EXPECT_EQ(compare_samples(g_recording.audio, reference_samples("sentence")), "");
}

TEST(EngineRequests, InitTermAndSpeakAgain) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  EXPECT_EQ(engine.call("spcSynInit"), ENGINE_OK);
  EXPECT_EQ(engine.call("spcSynInit"), ENGINE_OK);
  EXPECT_EQ(engine.call("spcSynTerm"), ENGINE_OK);
  EXPECT_EQ(engine.call("spcSynTerm"), ENGINE_OK);
  EXPECT_EQ(engine.speak("Hello again.", nullptr), ENGINE_OK);
  EXPECT_FALSE(g_recording.chunks.empty());
}

// eSpeak reports trouble on stderr ("Full dictionary is not installed for 'ru'" for every
// Russian request); in a host's process that stream is the host's. The engine writes nothing to it.
TEST(EngineRequests, WritesNothingToTheHostsStderr) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  char path[MAX_PATH];
  char folder[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameA(folder, "err", 0, path), 0u);
  const int captured = _open(path, _O_WRONLY | _O_TRUNC | _O_BINARY);
  ASSERT_GE(captured, 0);
  fflush(stderr);
  const int saved = _dup(2);
  ASSERT_EQ(_dup2(captured, 2), 0);
  const int32_t result = engine.speak(reference_text("russian").c_str(), "ru");
  fflush(stderr);
  _dup2(saved, 2);
  _close(saved);
  _close(captured);
  EXPECT_EQ(result, ENGINE_OK);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(path, GetFileExInfoStandard, &data));
  DeleteFileA(path);
  EXPECT_EQ(data.nFileSizeLow, 0u)
      << "the engine wrote " << data.nFileSizeLow << " bytes to the host's stderr";
}

// The audio of `text` as a request right after a stopped one speaks it: its own samples only.
// eSpeak's state carries over, so the length is compared with the first request's, not the bytes.
void expect_clean_next_request(const EngineUnderTest& engine) {
  reset_recording();
  ASSERT_EQ(engine.speak(reference_text("sentence").c_str(), nullptr), ENGINE_OK);
  const double expected = static_cast<double>(reference_samples("sentence").size());
  EXPECT_NEAR(static_cast<double>(g_recording.audio.size()), expected, expected * 0.05);
}

TEST(EngineRequests, CallbackResultZeroStopsAfterThatChunk) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  g_recording.stop_at = 3;
  EXPECT_EQ(engine.speak(reference_text("paragraph").c_str(), "en"), ENGINE_OK);
  EXPECT_EQ(g_recording.chunks.size(), 3u);
  expect_clean_next_request(engine);
}

// The long text: the paragraph eight times, about three minutes of speech.
std::string long_text() {
  std::string text;
  for (int i = 0; i < 8; ++i) text += reference_text("paragraph") + " ";
  return text;
}

const EngineUnderTest* g_flushing_engine = nullptr;

// Flushes from another thread while the callback of the third chunk waits.
void flush_from_other_thread(int delivery) {
  if (delivery != 3) return;
  std::thread other([] { g_flushing_engine->call("spcSynFlush"); });
  other.join();
}

TEST(EngineRequests, FlushFromAnotherThreadStopsAtTheNextChunk) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  g_flushing_engine = &engine;
  g_recording.inside = flush_from_other_thread;
  EXPECT_EQ(engine.speak(long_text().c_str(), "en"), ENGINE_OK);
  EXPECT_EQ(g_recording.chunks.size(), 3u);
  expect_clean_next_request(engine);
}

std::atomic<bool> g_first_chunk{false};
void note_first_chunk(int) { g_first_chunk.store(true); }

TEST(EngineRequests, FlushWhileSynthesisRunsEndsTheRequest) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  g_first_chunk.store(false);
  g_recording.inside = note_first_chunk;
  std::atomic<bool> done{false};
  std::thread flusher([&engine, &done] {
    while (!g_first_chunk.load() && !done.load()) Sleep(1);
    engine.call("spcSynFlush");
  });
  const int32_t result = engine.speak(long_text().c_str(), "en");
  done.store(true);
  flusher.join();
  EXPECT_EQ(result, ENGINE_OK);
  // The whole text would be about 900 chunks of 200 ms. How many come before the flush lands
  // depends on the machine's load; a request that ignored it would deliver them all.
  const size_t whole = 8 * reference_samples("paragraph").size() / 4410;
  EXPECT_LT(g_recording.chunks.size(), whole / 2) << "of about " << whole;
  expect_clean_next_request(engine);
}

TEST(EngineRequests, FlushWhileIdleDoesNotStopTheNextRequest) {
  EngineUnderTest engine;
  ASSERT_TRUE(engine.fresh());
  EXPECT_EQ(engine.call("spcSynFlush"), ENGINE_OK);
  ASSERT_EQ(engine.speak(reference_text("sentence").c_str(), nullptr), ENGINE_OK);
  EXPECT_EQ(compare_samples(g_recording.audio, reference_samples("sentence")), "");
}

}  // namespace
}  // namespace engine_test
