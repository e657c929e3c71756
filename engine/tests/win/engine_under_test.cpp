/*
 * Supports the Windows engine tests by copying voxgate2.dll, and optionally its data, into a
 * folder, then loading it once per EngineUnderTest object. Audio reaches the static record
 * callback, which appends it to the global g_recording. Tests then compare that audio with the
 * stored references through compare_samples. Each constructor resets the recording first. When the
 * module failed to load, entry yields null, and speak and call return -100.
 */
#include "engine_under_test.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pe_tables.h"
#include "wav_file.h"

namespace engine_test {
namespace {

std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string reference_dir() { return vox_test::exe_directory() + "..\\espeak-references\\"; }

// Copies files and subfolders recursively. A failed entry clears ok but the walk continues, and
// the target folder may already exist.
bool copy_tree(const std::wstring& from, const std::wstring& to) {
  if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return false;
  }
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // The call comes before "&& ok" so that every entry is still copied after an earlier
      // failure.
      ok = copy_tree(from + L"\\" + name, to + L"\\" + name) && ok;
    } else {
      ok = CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE) && ok;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return ok;
}

void create_directories(const std::wstring& dir) {
  // The search starts at index 3 to pass a drive prefix such as "C:\". For "C:\a\b" this creates
  // "C:\a" and then "C:\a\b", ignoring folders that already exist.
  for (size_t at = dir.find(L'\\', 3); at != std::wstring::npos; at = dir.find(L'\\', at + 1)) {
    CreateDirectoryW(dir.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryW(dir.c_str(), nullptr);
}

}  // namespace

Recording g_recording;

void reset_recording() { g_recording = Recording{}; }

std::wstring engine_dir() { return widen(vox_test::exe_directory()) + L"..\\espeak-engine\\"; }

std::string reference_text(const std::string& name) {
  std::ifstream in(reference_dir() + name + ".txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int16_t> reference_samples(const std::string& name) {
  std::vector<int16_t> samples;
  std::string error;
  if (!voxwav::read_wav_file(reference_dir() + name + ".wav", samples, error)) {
    std::fprintf(stderr, "reference %s: %s\n", name.c_str(), error.c_str());
  }
  return samples;
}

bool lay_out_engine(const std::wstring& dir, bool with_data) {
  create_directories(dir);
  if (!CopyFileW((engine_dir() + L"voxgate2.dll").c_str(), (dir + L"\\voxgate2.dll").c_str(),
                 FALSE)) {
    return false;
  }
  return !with_data || copy_tree(engine_dir() + L"espeak-data", dir + L"\\espeak-data");
}

EngineUnderTest::EngineUnderTest(const std::wstring& dir) {
  reset_recording();
  const std::wstring path = dir + (dir.back() == L'\\' ? L"" : L"\\") + L"voxgate2.dll";
  // Checked before loading, because LoadLibraryW on an already loaded module only adds a reference
  // and keeps eSpeak's state.
  was_loaded_ = GetModuleHandleW(path.c_str()) != nullptr;
  module_ = LoadLibraryW(path.c_str());
}

EngineUnderTest::~EngineUnderTest() {
  if (module_ != nullptr) FreeLibrary(module_);
}

FARPROC EngineUnderTest::entry(const char* name) const {
  return module_ == nullptr ? nullptr : GetProcAddress(module_, name);
}

int32_t EngineUnderTest::speak(const char* text, const char* voice,
                               engine_audio_callback callback) const {
  auto fn = reinterpret_cast<engine_speak_fn>(entry("spcSynSpeak"));
  return fn == nullptr ? -100 : fn(text, voice, 0, 0, 0, callback);
}

int32_t EngineUnderTest::call(const char* name) const {
  auto fn = reinterpret_cast<engine_call_fn>(entry(name));
  return fn == nullptr ? -100 : fn();
}

int32_t __stdcall EngineUnderTest::record(int16_t* samples, int32_t bytes) {
  g_recording.chunks.push_back(bytes);
  // The byte count becomes samples at 2 bytes each, so an odd trailing byte is dropped.
  g_recording.audio.insert(g_recording.audio.end(), samples, samples + bytes / 2);
  const int delivery = static_cast<int>(g_recording.chunks.size());
  if (g_recording.inside != nullptr) g_recording.inside(delivery);
  // A return of 0 asks the engine to stop. With stop_at 0 this never happens, since deliveries
  // count from 1.
  return delivery == g_recording.stop_at ? 0 : 1;
}

std::string compare_samples(const std::vector<int16_t>& got, const std::vector<int16_t>& expected) {
  size_t first = 0;
  while (first < got.size() && first < expected.size() && got[first] == expected[first]) ++first;
  if (first == got.size() && first == expected.size()) return "";
  std::ostringstream out;
  out << "got " << got.size() << " samples, expected " << expected.size()
      << "; first difference at sample " << first;
  if (first < got.size() && first < expected.size()) {
    out << " (got " << got[first] << ", expected " << expected[first] << ")";
  }
  return out.str();
}

}  // namespace engine_test
