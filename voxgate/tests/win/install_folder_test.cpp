// Install folders named outside the ANSI code page (the tests run with code page 1252): the real
// voxgate.dll, loaded by its wide path, binds and forwards to the engine beside it, never to one
// in a folder whose ANSI name looks the same, and releases it at unload.
#include <gtest/gtest.h>

#include <string>

#include "front_under_test.h"
#include "pe_tables.h"

namespace {

using win_test::deploy_dir;

std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string narrow(const std::wstring& path) {
  std::string out;
  for (wchar_t c : path) out += c < 0x80 ? static_cast<char>(c) : '#';
  return out;
}

// The path as the ANSI code page gives it back (what GetModuleFileNameA would report).
std::wstring through_ansi(const std::wstring& path) {
  char ansi[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
  wchar_t back[MAX_PATH * 2] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, MAX_PATH * 2);
  return back;
}

bool module_loaded(const std::wstring& path) { return GetModuleHandleW(path.c_str()) != nullptr; }

// bin/intl/<folder>/ with a copy of the front and of one test engine variant as voxgate2.dll.
std::wstring install(const std::wstring& folder, const char* engine_variant) {
  const std::wstring base = widen(vox_test::exe_directory()) + L"intl\\";
  CreateDirectoryW(base.c_str(), nullptr);
  const std::wstring dir = base + folder + L"\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  CopyFileW(widen(deploy_dir("full") + "voxgate.dll").c_str(), (dir + L"voxgate.dll").c_str(),
            FALSE);
  CopyFileW(widen(deploy_dir(engine_variant) + "voxgate2.dll").c_str(),
            (dir + L"voxgate2.dll").c_str(), FALSE);
  return dir;
}

// Loads the front in `dir` by its wide path; checks that it bound the engine beside it (a
// forwarded call and a speak request reach that engine), never the engine at `other_engine`, and
// released it at unload.
void expect_binds_its_own_engine(const std::wstring& dir, const std::wstring& other_engine = L"") {
  const std::wstring engine_path = dir + L"voxgate2.dll";
  HMODULE front = LoadLibraryW((dir + L"voxgate.dll").c_str());
  ASSERT_NE(front, nullptr) << "the front in " << narrow(dir) << " did not load, error "
                            << GetLastError();
  HMODULE engine = GetModuleHandleW(engine_path.c_str());
  EXPECT_TRUE(other_engine.empty() || !module_loaded(other_engine))
      << "the front loaded the engine in another folder";
  ASSERT_NE(engine, nullptr) << "the engine beside the front is not loaded";
  auto state_of = reinterpret_cast<FixtureStateFn>(GetProcAddress(engine, "fixture_state"));
  ASSERT_NE(state_of, nullptr);
  FixtureState* state = state_of();

  const uint32_t calls = state->last_call.calls;
  auto flush = reinterpret_cast<uint32_t(__stdcall*)()>(GetProcAddress(front, "spcSynFlush"));
  EXPECT_EQ(flush(), fixture_result(2, nullptr, 0));
  EXPECT_EQ(state->last_call.calls, calls + 1) << "the forwarded call reached another engine";
  EXPECT_EQ(state->last_call.slot, 2);

  state->script = nullptr;
  state->script_length = 0;
  state->speak_result = 0x5EED;
  auto speak = reinterpret_cast<voxgate_speak_fn>(GetProcAddress(front, "spcSynSpeak"));
  EXPECT_EQ(speak(1, 2, 3, 4, 5, win_test::host_a), 0x5EED) << "speak request not bound";
  EXPECT_EQ(state->speak_calls, 1u);

  FreeLibrary(front);
  EXPECT_FALSE(module_loaded(engine_path)) << "engine still loaded after the front was unloaded";
}

TEST(InstallFolder, NamedInChineseAndCyrillic) {
  const std::wstring folder = L"\u58f0\u97f3-\u0433\u043e\u043b\u043e\u0441";  // 声音-голос
  ASSERT_NE(through_ansi(folder), folder)
      << "code page " << GetACP() << " holds the folder's name: nothing to show";
  const std::wstring dir = install(folder, "full");
  expect_binds_its_own_engine(dir);
}

TEST(InstallFolder, NeverTheEngineOfAFolderWithALookAlikeAnsiName) {
  const std::wstring own = L"Stimme-\u0101";  // Stimme-ā
  const std::wstring other = L"Stimme-a";
  ASSERT_EQ(through_ansi(own), other)
      << "code page " << GetACP() << " does not turn the name into its look-alike";
  const std::wstring dir = install(own, "full");
  const std::wstring other_dir = install(other, "partial");  // another engine variant
  expect_binds_its_own_engine(dir, other_dir + L"voxgate2.dll");
}

}  // namespace
