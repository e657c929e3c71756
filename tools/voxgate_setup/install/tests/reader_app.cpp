/*
 * Gives the paths of the built fixture DLLs beside the test program and runs a throwaway reader
 * application folder under Program Files (x86). The constructor empties and recreates that folder
 * and copies an engine in as speechif.dll, and the destructor deletes it. snapshot() and
 * describe() let tests compare and print the folder's files. samples_heard() plays the
 * application. It loads speechif.dll and hands the fixture's shared state a script of tone chunks.
 * It then calls spcSynSpeak with count_samples as the callback and returns the total that the
 * callback added to g_heard.
 */
#include "reader_app.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <vector>

#include "run_check.h"
#include "test_engine.h"
#include "voxgate.h"

namespace setup_test {
namespace {

using check_test::remove_tree;
using check_test::test_folder;
using check_test::utf8;
using check_test::write_file;

std::wstring built(const std::wstring& relative) { return test_folder() + relative; }

// File-scope because the callback is a bare function pointer with no context argument;
// samples_heard() zeroes it before each speak and reads it afterwards, so every folder shares this
// one counter.
long g_heard = 0;

int32_t __stdcall count_samples(int16_t*, int32_t bytes) {
  // The callback gets a byte count of 16-bit samples, so it halves it: a chunk of 4410 bytes adds
  // 2205 samples.
  g_heard += bytes / 2;
  return 1;
}

}  // namespace

std::wstring test_engine() { return built(L"deploy\\full\\voxgate2.dll"); }
std::wstring other_engine() { return built(L"deploy\\partial\\voxgate2.dll"); }
std::wstring refusing_engine() { return built(L"deploy\\refuse\\voxgate2.dll"); }
std::wstring hanging_engine() { return built(L"setup_fixtures\\hanging_engine.dll"); }
std::wstring package_front() { return built(L"voxgate.dll"); }
std::wstring engine_library() { return built(L"libraries\\engcore.dll"); }

ReaderAppFolder::ReaderAppFolder(const std::wstring& name, const std::wstring& engine) {
  const std::wstring programs = L"C:\\Program Files (x86)\\";
  // Its result is not checked, since the folder usually exists already.
  CreateDirectoryW(programs.c_str(), nullptr);
  path_ = programs + L"Reader App " + name + L"\\";
  remove_tree(path_);  // whatever an interrupted test left
  // CreateDirectoryW fails on an existing folder, which is why remove_tree runs first.
  EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "error " << GetLastError();
  copy_in(engine, L"speechif.dll");
}

ReaderAppFolder::~ReaderAppFolder() { remove_tree(path_); }

void ReaderAppFolder::copy_in(const std::wstring& source, const std::wstring& name) const {
  EXPECT_TRUE(CopyFileW(source.c_str(), file(name).c_str(), FALSE))
      << "copy " << utf8(source) << ": error " << GetLastError();
}

void ReaderAppFolder::write(const std::wstring& name, const std::string& bytes) const {
  write_file(file(name), bytes);
}

Snapshot ReaderAppFolder::snapshot() const {
  Snapshot files;
  WIN32_FIND_DATAW found;
  // path_ ends in a backslash, so appending "*" matches every entry in the folder.
  const HANDLE search = FindFirstFileW((path_ + L"*").c_str(), &found);
  // A folder that cannot be searched gives an empty snapshot.
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    // Skips subfolders, including the "." and ".." entries, so only plain files are read.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      files[found.cFileName] = read_bytes(path_ + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

long ReaderAppFolder::samples_heard(size_t samples) const {
  const HMODULE library = LoadLibraryW(file(L"speechif.dll").c_str());
  if (library == nullptr) return -1;
  // Installed, the test engine is voxgate2.dll beside the front; otherwise speechif.dll itself.
  HMODULE engine = GetModuleHandleW(file(L"voxgate2.dll").c_str());
  if (engine == nullptr) engine = library;
  const auto state_of = reinterpret_cast<FixtureStateFn>(GetProcAddress(engine, "fixture_state"));
  const auto speak = reinterpret_cast<voxgate_speak_fn>(GetProcAddress(library, "spcSynSpeak"));
  if (state_of == nullptr || speak == nullptr) {
    FreeLibrary(library);
    return -1;
  }
  // A 220 Hz tone in chunks of a tenth of a second.
  constexpr size_t kChunk = 2205;
  std::vector<int16_t> tone(samples);
  for (size_t i = 0; i < samples; ++i)
    tone[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 220 * i / 22050.0));
  std::vector<FixtureChunk> script;
  for (size_t at = 0; at < samples; at += kChunk)
    script.push_back({tone.data() + at,
                      static_cast<int32_t>(2 * (samples - at < kChunk ? samples - at : kChunk))});
  FixtureState* state = state_of();
  // The state points into tone and script, which live only until this function returns.
  state->script = script.data();
  state->script_length = static_cast<int32_t>(script.size());
  g_heard = 0;
  speak(1, 2, 3, 4, 5, count_samples);
  // Cleared before the vectors are destroyed and before FreeLibrary, so the fixture keeps no
  // pointer to freed memory.
  state->script = nullptr;
  state->script_length = 0;
  FreeLibrary(library);
  return g_heard;
}

std::string describe(const Snapshot& files) {
  std::string text;
  for (const auto& file : files)
    text += "  " + utf8(file.first) + " (" + std::to_string(file.second.size()) + " bytes)\n";
  return text;
}

}  // namespace setup_test
