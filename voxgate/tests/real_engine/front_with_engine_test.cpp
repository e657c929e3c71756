// voxgate.dll with the real engine (eSpeak as voxgate2.dll, build/mingw/speech-demo): what a
// real engine does that the stand-ins never do. A host that says stop from its callback, a cancel
// from another thread, a host in Delphi's floating-point state and an install folder named
// outside the ANSI code page.
//
// The engine's state carries from one request to the next, so every comparison is between runs
// that start afresh: each run loads the modules on a thread of its own and unloads them after
// (the C runtime's random numbers, which the engine draws on, are kept per thread).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host_float_state.h"
#include "pe_tables.h"
#include "voxgate.h"

namespace {

using vox_test::FloatState;
using vox_test::kDelphiFloatState;
using vox_test::load_float_state;
using vox_test::read_float_state;
using Samples = std::vector<int16_t>;
using EngineSpeakFn = int32_t(__stdcall*)(const char* text, const char* voice, uint32_t, uint32_t,
                                          uint32_t, voxgate_audio_callback callback);
using NoArgumentFn = int32_t(__stdcall*)();

const char kSentence[] = "The quick brown fox jumps over the lazy dog.";
const char kParagraph[] =
    "Speech that runs faster or slower keeps its pitch. On the 3rd of May, 1,250 people came; "
    "some stayed, others left at 10:45! Did every chunk arrive in order, short ones at clause "
    "ends included? It did, and nothing was lost between two requests.";

std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring demo_dir() { return widen(vox_test::exe_directory()) + L"..\\speech-demo\\"; }

// ---- the recording host ---------------------------------------------------------------------

struct Recording {
  std::vector<Samples> deliveries;
  int stop_at = 0;                  // the delivery (1-based) whose callback returns 0; 0: never
  HANDLE first_delivery = nullptr;  // set at the first delivery when not null
  Samples all() const {
    Samples out;
    for (const Samples& d : deliveries) out.insert(out.end(), d.begin(), d.end());
    return out;
  }
};
// The recording of the thread that makes the request: the engine calls back on that thread.
thread_local Recording* t_recording = nullptr;

int32_t __stdcall record(int16_t* samples, int32_t bytes) {
  Recording* r = t_recording;
  r->deliveries.emplace_back(samples, samples + (bytes > 0 ? bytes / 2 : 0));
  if (r->first_delivery != nullptr && r->deliveries.size() == 1) SetEvent(r->first_delivery);
  return static_cast<int>(r->deliveries.size()) == r->stop_at ? 0 : 1;
}

// ---- fresh modules on a fresh thread ----------------------------------------------------------

// A module loaded by its wide path for the length of a scope; the destructor checks that it is
// really gone, since a module left loaded would carry the engine's state into the next run.
class Module {
 public:
  explicit Module(const std::wstring& path) : path_(path), module_(LoadLibraryW(path.c_str())) {
    error_ = module_ == nullptr ? GetLastError() : 0;
  }
  ~Module() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  bool loaded() const { return module_ != nullptr; }
  DWORD error() const { return error_; }
  template <typename Function>
  Function entry(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  std::wstring path_;
  HMODULE module_;
  DWORD error_;
};

bool engine_loaded(const std::wstring& dir) {
  return GetModuleHandleW((dir + L"voxgate2.dll").c_str()) != nullptr;
}

// Runs `body` on a new thread, waits for it, and checks that it left no engine loaded.
void fresh(const std::wstring& dir, const std::function<void()>& body) {
  ASSERT_FALSE(engine_loaded(dir)) << "an engine is loaded before a fresh run";
  std::thread(body).join();
  ASSERT_FALSE(engine_loaded(dir)) << "the engine stayed loaded after its run";
}

// The front in `dir` with the speed and volume set through its setters.
struct Front {
  explicit Front(const std::wstring& dir, float speed = 1.0f) : module(dir + L"voxgate.dll") {
    if (!module.loaded()) return;
    speak = module.entry<voxgate_speak_fn>("spcSynSpeak");
    flush = module.entry<NoArgumentFn>("spcSynFlush");
    read_stat = module.entry<NoArgumentFn>("spcSynReadStat");
    module.entry<voxgate_set_factor_fn>("setboost")(speed);
    module.entry<voxgate_set_factor_fn>("setvolume")(1.0f);
  }
  int32_t say(const char* text, const char* voice = nullptr) const {
    return speak(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)),
                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(voice)), 0, 0, 0, record);
  }
  Module module;
  voxgate_speak_fn speak = nullptr;
  NoArgumentFn flush = nullptr;
  NoArgumentFn read_stat = nullptr;
};

struct Engine {
  explicit Engine(const std::wstring& dir) : module(dir + L"voxgate2.dll") {
    if (module.loaded()) speak = module.entry<EngineSpeakFn>("spcSynSpeak");
  }
  int32_t say(const char* text, const char* voice = nullptr) const {
    return speak(text, voice, 0, 0, 0, record);
  }
  Module module;
  EngineSpeakFn speak = nullptr;
};

struct Request {
  int32_t result = -100;
  Recording recording;
};

// One fresh request of `text` through the front at `speed`.
Request front_run(const std::wstring& dir, const char* text, float speed) {
  Request run;
  fresh(dir, [&] {
    Front front(dir, speed);
    ASSERT_TRUE(front.module.loaded())
        << "voxgate.dll did not load, error " << front.module.error();
    t_recording = &run.recording;
    run.result = front.say(text);
  });
  return run;
}

// One fresh request of `text` through the engine alone.
Request engine_run(const std::wstring& dir, const char* text) {
  Request run;
  fresh(dir, [&] {
    Engine engine(dir);
    ASSERT_NE(engine.speak, nullptr)
        << "voxgate2.dll did not load, error " << engine.module.error();
    t_recording = &run.recording;
    run.result = engine.say(text);
  });
  return run;
}

std::string first_difference(const Samples& got, const Samples& expected) {
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  if (at == got.size() && at == expected.size()) return "";
  return "got " + std::to_string(got.size()) + " samples, expected " +
         std::to_string(expected.size()) + ", first difference at sample " + std::to_string(at);
}

double seconds(size_t samples) { return samples / 22050.0; }

// ---- the tests --------------------------------------------------------------------------------

TEST(FrontWithEngine, FreshRunsRepeatTheirBytesAndTheFrontPassesThemOnAtSpeedOne) {
  const Request engine = engine_run(demo_dir(), kParagraph);
  const Request again = engine_run(demo_dir(), kParagraph);
  const Request front = front_run(demo_dir(), kParagraph, 1.0f);
  ASSERT_EQ(engine.result, 0);
  ASSERT_GT(seconds(engine.recording.all().size()), 5.0) << "the paragraph is several seconds";
  EXPECT_EQ(first_difference(again.recording.all(), engine.recording.all()), "")
      << "two fresh runs of the engine differ: the runs are not fresh";
  EXPECT_EQ(front.result, 0);
  EXPECT_EQ(first_difference(front.recording.all(), engine.recording.all()), "");
  // Chunks of varying size: the engine's are 8820 bytes, shorter at clause ends.
  EXPECT_GT(engine.recording.deliveries.size(), 10u);
}

// The host's callback returns 0 at its third delivery: the engine stops, the request returns the
// engine's result, the front delivers nothing more (what the stream still holds is dropped), and
// the next request delivers its own text's audio and nothing of the stopped one.
TEST(FrontWithEngine, HostThatSaysStopAtTheThirdDelivery) {
  const std::wstring dir = demo_dir();
  // The engine alone, stopped at its third chunk, then the sentence: what the engine makes of
  // the sentence after such a stop.
  Recording engine_stopped, engine_next;
  int32_t engine_stop_result = -100;
  fresh(dir, [&] {
    Engine engine(dir);
    ASSERT_NE(engine.speak, nullptr);
    engine_stopped.stop_at = 3;
    t_recording = &engine_stopped;
    engine_stop_result = engine.say(kParagraph);
    t_recording = &engine_next;
    ASSERT_EQ(engine.say(kSentence), 0);
  });
  ASSERT_EQ(engine_stopped.deliveries.size(), 3u) << "the engine did not stop at a 0";
  const Samples full = engine_run(dir, kParagraph).recording.all();

  for (float speed : {1.0f, 1.5f}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    Recording stopped, next;
    int32_t stop_result = -100, next_result = -100;
    fresh(dir, [&] {
      Front front(dir, speed);
      ASSERT_NE(front.speak, nullptr);
      stopped.stop_at = 3;
      t_recording = &stopped;
      stop_result = front.say(kParagraph);
      t_recording = &next;
      next_result = front.say(kSentence);
    });
    EXPECT_EQ(stop_result, engine_stop_result) << "the request returns the engine's result";
    EXPECT_EQ(next_result, 0);
    EXPECT_EQ(stopped.deliveries.size(), 3u) << "deliveries after the host said stop";
    const Samples stopped_audio = stopped.all();
    EXPECT_LT(seconds(stopped_audio.size()), seconds(full.size()) / speed / 3)
        << "the engine went on after the host said stop";
    if (speed == 1.0f) {
      // Nothing is held back at speed 1.0: exactly the engine's three chunks, then the sentence
      // exactly as the engine makes it after such a stop.
      EXPECT_EQ(first_difference(stopped_audio, engine_stopped.all()), "");
      EXPECT_EQ(first_difference(next.all(), engine_next.all()), "");
    } else {
      // The stream held input back; it is dropped with the stop, not heard in the next request.
      const double expected = seconds(engine_next.all().size()) / speed;
      EXPECT_NEAR(seconds(next.all().size()), expected, 0.02)
          << "the next request carries audio that is not its own";
    }
  }
}

// The engine's buffer for the length of a scope (ESPEAK_ENGINE_BUFFER_MS, read when the engine
// loads eSpeak), so that one chunk of the engine makes several deliveries of the front.
class EngineBufferLength {
 public:
  explicit EngineBufferLength(const char* ms) { SetEnvironmentVariableA(kName, ms); }
  ~EngineBufferLength() { SetEnvironmentVariableA(kName, nullptr); }
  EngineBufferLength(const EngineBufferLength&) = delete;
  EngineBufferLength& operator=(const EngineBufferLength&) = delete;

 private:
  static constexpr const char* kName = "ESPEAK_ENGINE_BUFFER_MS";
};

// With 2-second chunks the engine's first chunk makes 3 (speed 1.5) to 8 (speed 0.5) deliveries.
// The host answers 0 at the second: the engine gets the 0 for that chunk and stops, the host
// hears nothing more, and the next request is the sentence as the engine alone makes it after a
// stop at its first chunk.
TEST(FrontWithEngine, LongChunksAStopAtTheSecondDeliveryEndsTheSpeechThere) {
  const std::wstring dir = demo_dir();
  const EngineBufferLength two_seconds("2000");
  Recording engine_stopped, engine_next;
  fresh(dir, [&] {
    Engine engine(dir);
    ASSERT_NE(engine.speak, nullptr);
    engine_stopped.stop_at = 1;
    t_recording = &engine_stopped;
    ASSERT_EQ(engine.say(kParagraph), 0);
    t_recording = &engine_next;
    ASSERT_EQ(engine.say(kSentence), 0);
  });
  ASSERT_EQ(engine_stopped.deliveries.size(), 1u) << "the engine did not stop at a 0";
  ASSERT_EQ(engine_stopped.deliveries[0].size(), 44100u) << "the first chunk is not 2 seconds";

  for (float speed : {0.5f, 1.0f, 1.5f}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    Recording stopped, next;
    int32_t stop_result = -100, next_result = -100;
    fresh(dir, [&] {
      Front front(dir, speed);
      ASSERT_NE(front.speak, nullptr);
      stopped.stop_at = 2;
      t_recording = &stopped;
      stop_result = front.say(kParagraph);
      front.module.entry<voxgate_set_factor_fn>("setboost")(1.0f);
      t_recording = &next;
      next_result = front.say(kSentence);
    });
    EXPECT_EQ(stop_result, 0);
    EXPECT_EQ(next_result, 0);
    EXPECT_EQ(stopped.deliveries.size(), 2u) << "deliveries after the host said stop";
    if (speed == 1.0f) {
      const Samples& chunk = engine_stopped.deliveries[0];
      EXPECT_EQ(first_difference(stopped.all(), Samples(chunk.begin(), chunk.begin() + 22050)), "");
    }
    // At speed 1.0 the next request is exactly what the engine alone makes after the stop.
    EXPECT_EQ(first_difference(next.all(), engine_next.all()), "")
        << "the next request carries audio that is not its own, or the engine went on";
  }
}

// A long text for the cancel: minutes of speech, so that an engine that ignored the cancel would
// plainly go on for seconds.
std::string long_text() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(kParagraph) + " ";
  return text;
}

TEST(FrontWithEngine, FlushFromAnotherThreadEndsTheRequestAtOnceAndTheNextIsClean) {
  const std::wstring dir = demo_dir();
  const std::string text = long_text();
  Recording cancelled, next;
  int32_t result = -100, next_result = -100, busy_after = -100;
  using Clock = std::chrono::steady_clock;
  Clock::time_point flush_called{}, flush_returned{}, request_returned{};
  fresh(dir, [&] {
    Front front(dir);
    ASSERT_NE(front.flush, nullptr);
    cancelled.first_delivery = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread canceller([&] {
      // A watchdog's wait: a request that never delivers fails below instead of hanging here.
      if (WaitForSingleObject(cancelled.first_delivery, 60000) != WAIT_OBJECT_0) return;
      flush_called = Clock::now();
      front.flush();
      flush_returned = Clock::now();
    });
    t_recording = &cancelled;
    result = front.say(text.c_str());
    request_returned = Clock::now();
    canceller.join();
    CloseHandle(cancelled.first_delivery);
    cancelled.first_delivery = nullptr;
    busy_after = front.read_stat();
    t_recording = &next;
    next_result = front.say(kSentence);
  });
  const auto seconds_between = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  ASSERT_NE(flush_called, Clock::time_point{}) << "the request never delivered";
  EXPECT_EQ(result, 0) << "a flushed request counts as stopped";
  EXPECT_LT(seconds_between(flush_called, request_returned), 0.5)
      << "seconds from spcSynFlush until the request returned";
  EXPECT_LT(seconds_between(flush_called, flush_returned), 0.5)
      << "seconds spcSynFlush itself took";
  // The text is over ten minutes of speech; the engine makes it many times faster than real time,
  // so a late start of the cancelling thread on a loaded machine may let a minute or two through.
  EXPECT_LT(seconds(cancelled.all().size()), 300.0) << "seconds of speech delivered, flush or not";
  EXPECT_EQ(busy_after, 0) << "spcSynReadStat after the request";
  EXPECT_EQ(next_result, 0);

  // The sentence as the engine alone makes it after a request stopped after as many chunks. A
  // stop by spcSynFlush leaves eSpeak's state a little apart from a stop by the callback (about
  // 10 ms in the next request's length), far less than one leftover 200 ms chunk of the long
  // text would add.
  Recording stopped_alone, next_alone;
  fresh(dir, [&] {
    Engine engine(dir);
    ASSERT_NE(engine.speak, nullptr);
    stopped_alone.stop_at = static_cast<int>(cancelled.deliveries.size());
    t_recording = &stopped_alone;
    engine.say(text.c_str());
    t_recording = &next_alone;
    engine.say(kSentence);
  });
  EXPECT_NEAR(seconds(next.all().size()), seconds(next_alone.all().size()), 0.05)
      << "the next request is not the sentence alone";
}

// ---- the host's floating-point state ----------------------------------------------------------

TEST(FrontWithEngine, DelphisFloatingPointStateGetsTheSameBytes) {
  const std::wstring dir = demo_dir();
  for (float speed : {1.0f, 1.5f}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    const Samples reference = front_run(dir, kParagraph, speed).recording.all();
    Request run;
    FloatState set{}, after{};
    fresh(dir, [&] {
      load_float_state(kDelphiFloatState);
      set = read_float_state();
      {
        Front front(dir, speed);  // loaded under the host's state too
        if (front.speak == nullptr) return;
        t_recording = &run.recording;
        run.result = front.say(kParagraph);
        after = read_float_state();
      }
      load_float_state({0x037F, 0x1F80});
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(first_difference(run.recording.all(), reference), "");
    EXPECT_EQ(after.x87_control, set.x87_control) << "x87 control word after the request";
    EXPECT_EQ(after.mxcsr & 0xFFC0u, set.mxcsr & 0xFFC0u) << "MXCSR after the request";
  }
}

// ---- install folders named outside the ANSI code page ----------------------------------------

// Copies the folder `from` (with a trailing backslash) into `to`, subfolders included.
bool copy_tree(const std::wstring& from, const std::wstring& to) {
  CreateDirectoryW(to.c_str(), nullptr);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((from + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = copy_tree(from + name + L"\\", to + name + L"\\") && ok;
    else
      ok = CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return ok;
}

// bin/intl/<folder>/: the front, the engine and its data, as a user would install them.
std::wstring install(const std::wstring& folder) {
  const std::wstring base = widen(vox_test::exe_directory()) + L"intl\\";
  CreateDirectoryW(base.c_str(), nullptr);
  const std::wstring dir = base + folder + L"\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring from = demo_dir();
  for (const wchar_t* file : {L"voxgate.dll", L"voxgate2.dll"})
    if (!CopyFileW((from + file).c_str(), (dir + file).c_str(), FALSE)) return L"";
  if (!copy_tree(from + L"espeak-data\\", dir + L"espeak-data\\")) return L"";
  return dir;
}

TEST(FrontWithEngine, SpeaksFromAFolderNamedOutsideTheAnsiCodePage) {
  const Samples reference = front_run(demo_dir(), kSentence, 1.0f).recording.all();
  ASSERT_FALSE(reference.empty());
  std::wstring long_name;
  for (int i = 0; i < 6; ++i) long_name += L"\u0433\u043e\u043b\u043e\u0441-\u58f0\u97f3-";
  const std::wstring folders[] = {
      L"\u58f0\u97f3-\u0433\u043e\u043b\u043e\u0441",  // 声音-голос
      long_name,  // its path passes the engine's data path buffer in UTF-8 and in full
  };
  for (const std::wstring& folder : folders) {
    SCOPED_TRACE("folder of " + std::to_string(folder.size()) + " characters");
    const std::wstring dir = install(folder);
    ASSERT_FALSE(dir.empty()) << "could not lay out the install, error " << GetLastError();
    const Request run = front_run(dir, kSentence, 1.0f);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(first_difference(run.recording.all(), reference), "");
  }
}

}  // namespace
