// Engines with libraries of their own: the linked test engine imports engcore.dll, and its
// spcSynFlush goes through that library. The real voxgate.dll loads such an engine when its library
// lies beside the engine (in a folder that is not the host program's) or beside the host program,
// and refuses it, leaving neither the engine nor a library loaded, when the library is nowhere.
#include <gtest/gtest.h>

#include <string>

#include "engcore.h"
#include "front_under_test.h"
#include "pe_tables.h"
#include "run_program.h"

namespace {

using win_test::deploy_dir;

const std::string& beside_host() {
  static const std::string path = vox_test::exe_directory() + "engcore.dll";
  return path;
}

std::string library() { return vox_test::exe_directory() + "libraries\\engcore.dll"; }

bool module_loaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

// A copy of one engcore.dll beside the host program (this test program) while it lives.
class LibraryBesideHost {
 public:
  LibraryBesideHost() {
    copied_ = CopyFileA(library().c_str(), beside_host().c_str(), FALSE) != FALSE;
  }
  ~LibraryBesideHost() { DeleteFileA(beside_host().c_str()); }
  LibraryBesideHost(const LibraryBesideHost&) = delete;
  LibraryBesideHost& operator=(const LibraryBesideHost&) = delete;
  bool copied() const { return copied_; }

 private:
  bool copied_;
};

class EngineLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteFileA(beside_host().c_str());  // left over from an interrupted run
    ASSERT_EQ(GetModuleHandleA("engcore.dll"), nullptr) << "a library is loaded before the test";
  }
  void TearDown() override {
    EXPECT_EQ(GetModuleHandleA("engcore.dll"), nullptr) << "a library stayed loaded";
  }

  // Loads the front of `variant`; checks that a forwarded call reaches the library at
  // `library_path` through the engine beside the front, and that unloading releases both.
  static void expect_loads_with_library(const char* variant, const std::string& library_path) {
    const std::string dir = deploy_dir(variant);
    HMODULE front = LoadLibraryA((dir + "voxgate.dll").c_str());
    ASSERT_NE(front, nullptr) << "the front in " << variant << " did not load, error "
                              << GetLastError();
    EXPECT_TRUE(module_loaded(dir + "voxgate2.dll")) << "the engine beside the front";
    HMODULE library = GetModuleHandleA(library_path.c_str());
    EXPECT_NE(library, nullptr) << "the engine's library was not taken from " << library_path;
    auto flush = reinterpret_cast<uint32_t(__stdcall*)()>(GetProcAddress(front, "spcSynFlush"));
    EXPECT_EQ(flush(), fixture_result(2, nullptr, 0) ^ ENGCORE_MARK)
        << "the forwarded call did not go through the engine's library";
    if (library != nullptr) {
      auto calls = reinterpret_cast<uint32_t(__cdecl*)()>(GetProcAddress(library, "engcore_calls"));
      EXPECT_EQ(calls(), 1u) << "calls that reached " << library_path;
    }
    FreeLibrary(front);
    EXPECT_FALSE(module_loaded(dir + "voxgate2.dll")) << "engine still loaded after unload";
  }

  // Checks that the front of `variant` refuses to load and leaves nothing loaded.
  static void expect_refused(const char* variant) {
    const std::string dir = deploy_dir(variant);
    HMODULE front = LoadLibraryA((dir + "voxgate.dll").c_str());
    const DWORD error = GetLastError();
    EXPECT_EQ(front, nullptr) << "the front loaded an engine whose library is missing";
    if (front != nullptr) FreeLibrary(front);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_FALSE(module_loaded(dir + "voxgate.dll"));
    EXPECT_FALSE(module_loaded(dir + "voxgate2.dll")) << "the engine stayed loaded";
  }
};

TEST_F(EngineLibrary, BesideTheEngineInAFolderOfItsOwn) {
  expect_loads_with_library("linked", deploy_dir("linked") + "engcore.dll");
}

TEST_F(EngineLibrary, BesideTheHostProgramOnly) {
  LibraryBesideHost copy;
  ASSERT_TRUE(copy.copied());
  expect_loads_with_library("linked_alone", beside_host());
}

TEST_F(EngineLibrary, NowhereRefusesAndLeavesNothingLoaded) { expect_refused("linked_alone"); }

// Wine's plain load already looks beside the engine for its libraries, so the cases above load
// by the first attempt here. A host that restricts its default library search to System32 (as
// hardened hosts do) takes that away: then only the second attempt, with the engine's own folder
// searched first, finds the library. Run in a child, since the restriction holds for good.
TEST_F(EngineLibrary, BesideTheEngineUnderAHostThatSearchesOnlySystem32) {
  const struct {
    const char* variant;
    DWORD exit_code;  // call_export: 0 the forwarded call returned, 2 the front did not load
  } cases[] = {{"linked", 0}, {"linked_alone", 2}, {"full", 0}};
  for (const auto& c : cases) {
    const vox_test::ProgramRun run =
        vox_test::run_program("\"" + vox_test::exe_directory() + "call_export.exe\" \"" +
                              deploy_dir(c.variant) + "voxgate.dll\" spcSynFlush system32-only");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.variant;
  }
}

}  // namespace
