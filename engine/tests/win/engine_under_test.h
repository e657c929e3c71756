// The eSpeak engine (voxgate2.dll) loaded fresh from a folder, a recording host callback, and the
// references that Debian's espeak program spoke at build time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "espeak_engine.h"

namespace engine_test {

// The build's engine folder (voxgate2.dll and espeak-data), with a trailing backslash.
std::wstring engine_dir();

// A reference made by engine/tests/make_reference.sh: the text it spoke (UTF-8, as stored) and
// the program's samples, its WAV header left out.
std::string reference_text(const std::string& name);
std::vector<int16_t> reference_samples(const std::string& name);

// Copies voxgate2.dll, and espeak-data when `with_data`, from the build's engine folder into
// `dir` (created, with its parents). Returns false when a copy failed.
bool lay_out_engine(const std::wstring& dir, bool with_data);

// voxgate2.dll loaded from `dir`; unloaded again at the end of the scope, so that every object
// starts a module with eSpeak's state as it is after load.
class EngineUnderTest {
 public:
  explicit EngineUnderTest(const std::wstring& dir = engine_dir());
  ~EngineUnderTest();
  EngineUnderTest(const EngineUnderTest&) = delete;
  EngineUnderTest& operator=(const EngineUnderTest&) = delete;

  // False when the module could not be loaded, or was loaded already (then it is not fresh).
  bool fresh() const { return module_ != nullptr && !was_loaded_; }
  HMODULE module() const { return module_; }
  FARPROC entry(const char* name) const;
  int32_t speak(const char* text, const char* voice,
                engine_audio_callback callback = &record) const;
  int32_t call(const char* name) const;  // an entry point without arguments

  // Records every chunk: its samples appended to audio(), its byte count to chunks().
  static int32_t __stdcall record(int16_t* samples, int32_t bytes);

 private:
  HMODULE module_ = nullptr;
  bool was_loaded_ = false;
};

// What `record` got since the last reset, and hooks into it.
struct Recording {
  std::vector<int16_t> audio;
  std::vector<int32_t> chunks;
  int32_t stop_at = 0;                     // record returns 0 at this delivery (1-based); 0: never
  void (*inside)(int delivery) = nullptr;  // run inside record, before it returns
};
extern Recording g_recording;
void reset_recording();

// "got N samples, expected M; first difference at sample I (got A, expected B)" or "".
std::string compare_samples(const std::vector<int16_t>& got, const std::vector<int16_t>& expected);

}  // namespace engine_test
