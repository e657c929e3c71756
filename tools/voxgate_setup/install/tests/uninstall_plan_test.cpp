// uninstall over a folder in memory: it puts the original back in one step, leaves a folder
// without the front alone, refuses when the original is not there to put back, and a failure or
// a crash at its one change leaves either the install or the original whole.
#include "install/uninstall_plan.h"

#include <gtest/gtest.h>

#include "install/install_plan.h"
#include "install/setup_files.h"
#include "plan_test_support.h"

namespace setup_test {
namespace {

using voxgate_setup::kExitDone;
using voxgate_setup::kExitRefused;
using voxgate_setup::SetupOutcome;

// Defaults to speechif.dll; an empty target selects the form that surveys the folder for the
// installed front.
SetupOutcome uninstall(MemoryFolder& folder, const std::wstring& target = L"speechif.dll") {
  return voxgate_setup::uninstall(folder, kFolder, target);
}

// The installed state: the front under the target's name, the original engine kept as
// voxgate2.dll, and the application's exe untouched.
MemoryFolder::Files installed() {
  return {{L"speechif.dll", front_dll()},
          {L"voxgate2.dll", engine_dll()},
          {L"readerapp.exe", text_file()}};
}

TEST(Uninstall, PutsTheOriginalBackAndAgainChangesNothing) {
  MemoryFolder folder(reader_app());
  ASSERT_EQ(voxgate_setup::install(folder, kFolder, L"speechif.dll", front_dll()).exit_code,
            kExitDone);
  const SetupOutcome outcome = uninstall(folder);
  EXPECT_EQ(outcome.exit_code, kExitDone) << report(outcome);
  EXPECT_EQ(first_line(outcome),
            "Uninstalled: speechif.dll in C:\\Program Files (x86)\\Reader App\\ is the original "
            "engine again, and voxgate2.dll is gone.");
  // Comparing with reader_app() checks that the original engine is back under its own name, byte
  // for byte, and that no other file is left behind.
  EXPECT_TRUE(folder.files() == reader_app()) << listing(folder.files());

  // A second uninstall must find nothing to undo and make no change, so the change counter must
  // stay where it was.
  const int changes = folder.changes;
  const SetupOutcome again = uninstall(folder);
  EXPECT_EQ(again.exit_code, kExitDone) << report(again);
  EXPECT_EQ(first_line(again),
            "Not installed, nothing changed: speechif.dll is not the speech front.");
  EXPECT_EQ(folder.changes, changes);
  EXPECT_TRUE(folder.files() == reader_app());
}

TEST(Uninstall, FolderFormFindsTheInstalledFront) {
  MemoryFolder folder(installed());
  // voxgate.dll holds the front's bytes too, yet the survey must not count it as a second
  // installed front, or uninstall would refuse the folder as ambiguous.
  folder.write_flushed(L"voxgate.dll", front_dll());  // the package's copy: not the installed one
  const SetupOutcome outcome = uninstall(folder, L"");
  EXPECT_EQ(outcome.exit_code, kExitDone) << report(outcome);
  EXPECT_TRUE(says(outcome, "Found speechif.dll in this folder")) << report(outcome);
  EXPECT_TRUE(folder.file(L"speechif.dll") == engine_dll());

  const SetupOutcome again = uninstall(folder, L"");
  EXPECT_EQ(again.exit_code, kExitDone) << report(again);
  // rfind with position 0 is a prefix check; the rest of the line names the folder.
  EXPECT_EQ(first_line(again).rfind("Not installed, nothing changed: no library in", 0), 0u)
      << report(again);
}

// One refusal case: the starting files, the scripted results of successive opens for change (0 for
// success), and a phrase that the outcome must contain.
struct Refusal {
  const char* name;
  MemoryFolder::Files files;
  std::vector<voxgate_setup::FileError> opens;
  const char* says;
};

// Every case must exit refused, with the folder unchanged and no change counted. FrontLoaded
// scripts kBusyRetries + 1 sharing violations, so the first open of speechif.dll and every retry
// of it fail. EngineNoRights depends on uninstall opening the target before voxgate2.dll.
const Refusal kRefusals[] = {
    {"EngineMissing",
     {{L"speechif.dll", front_dll()}},
     {},
     "the original engine, voxgate2.dll, is not in this folder, so speechif.dll cannot be put "
     "back.\nTo get the original engine back, reinstall the application's speech engine"},
    {"EngineIsAFrontToo",
     {{L"speechif.dll", front_dll()}, {L"voxgate2.dll", front_dll()}},
     {},
     "voxgate2.dll is a copy of the speech front too, so the original engine is no longer in "
     "this folder."},
    {"EngineNotADll",
     {{L"speechif.dll", front_dll()}, {L"voxgate2.dll", text_file()}},
     {},
     "voxgate2.dll in this folder is not a 32-bit Windows DLL"},
    {"TargetMissing", {{L"voxgate2.dll", engine_dll()}}, {}, "there is no file named speechif.dll"},
    {"FrontLoaded", installed(),
     std::vector<voxgate_setup::FileError>(voxgate_setup::kBusyRetries + 1,
                                           voxgate_setup::kSharingViolation),
     "could not change speechif.dll because a program has it open (error 32)"},
    // The first open (speechif.dll) succeeds, the second (voxgate2.dll) lacks rights.
    {"EngineNoRights",
     installed(),
     {0, voxgate_setup::kAccessDenied},
     "could not change voxgate2.dll because Windows denied access (error 5)"},
};

class UninstallRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(UninstallRefuses, ChangingNothing) {
  const Refusal& refusal = GetParam();
  MemoryFolder folder(refusal.files);
  // Scripts the results of the folder's opens for change, taken in call order.
  folder.open_results = refusal.opens;
  const SetupOutcome outcome = uninstall(folder);
  EXPECT_EQ(outcome.exit_code, kExitRefused) << report(outcome);
  EXPECT_EQ(first_line(outcome).rfind("Not uninstalled, nothing changed: ", 0), 0u)
      << report(outcome);
  EXPECT_TRUE(says(outcome, refusal.says))
      << "expected: " << refusal.says << "\ngot: " << report(outcome);
  EXPECT_TRUE(folder.files() == refusal.files) << listing(folder.files());
  // Every refusal comes before the replace, so no change at all may be counted.
  EXPECT_EQ(folder.changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UninstallRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(UninstallInterrupted, AFailureOrCrashAtItsChangeLeavesAWholeStateAndTheRerunCompletes) {
  // Runs the same scenario once with the change failing and once with it crashing.
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "crash" : "failure");
    MemoryFolder folder(installed());
    // The folder reports whether the engine's bytes ever vanish from every file during the run.
    folder.watched = engine_dll();
    (crash ? folder.crash_change : folder.fail_change) = 0;
    const SetupOutcome outcome = uninstall(folder);
    EXPECT_FALSE(folder.watched_lost);
    EXPECT_TRUE(folder.files() == installed()) << listing(folder.files());
    if (!crash) {
      EXPECT_EQ(outcome.exit_code, kExitRefused) << report(outcome);
      // The injected failure is reported here as error 5.
      EXPECT_TRUE(says(outcome, "(error 5)")) << report(outcome);
    }
    // Simulates a new process over the same files; the rerun must then finish the uninstall.
    folder.restart();
    EXPECT_EQ(uninstall(folder).exit_code, kExitDone);
    EXPECT_TRUE(folder.files() == reader_app()) << listing(folder.files());
  }
}

TEST(Uninstall, PutsTheOriginalBackAfterAnInstallThatCouldNot) {
  MemoryFolder folder(reader_app());
  // The install's load proof fails, and change 4, its own put-back, also fails with error 1117, so
  // the install exits refused. Whatever it left behind, uninstall must end with the application's
  // original files.
  folder.proofs = {{false, L"the engine refused to start (error 1114)"}};
  folder.fail_change = 4;  // the put-back after the failed proof
  folder.fail_error = 1117;
  ASSERT_EQ(voxgate_setup::install(folder, kFolder, L"speechif.dll", front_dll()).exit_code,
            kExitRefused);
  const SetupOutcome outcome = uninstall(folder);
  EXPECT_EQ(outcome.exit_code, kExitDone) << report(outcome);
  EXPECT_TRUE(folder.files() == reader_app()) << listing(folder.files());
}

}  // namespace
}  // namespace setup_test
