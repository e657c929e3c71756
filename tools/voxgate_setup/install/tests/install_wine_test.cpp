// voxgate-setup install and uninstall on a reader application's folder under Program Files, with
// the test engine as speechif.dll and the test process as the application: after an install the
// application hears its speech sped up by the speed setting, a second install changes no byte, an
// upgrade replaces only the front, an uninstall gives back the original byte for byte, and every
// refusal leaves the folder as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <string>

#include "hostile_images.h"
#include "reader_app.h"
#include "run_check.h"

namespace setup_test {
namespace {

using check_test::CheckRun;
using check_test::quoted;
using check_test::run_setup;
using check_test::utf8;
using check_test::write_file;

// 88200 samples in all. The engine alone must play every one; sped up by 1.5 the application hears
// about 58800.
constexpr long kSamples = 22050 * 4;

// Everything before the first newline; with no newline, find returns npos and substr keeps the
// whole output.
std::string first_line(const CheckRun& run) { return run.output.substr(0, run.output.find('\n')); }

void expect_first_line_starts(const CheckRun& run, const std::wstring& start) {
  // The program's output is narrow text, so the expected start is compared in its UTF-8 form.
  EXPECT_EQ(first_line(run).rfind(utf8(start), 0), 0u)
      << "expected the first line to start with: " << utf8(start) << "\nreport:\n"
      << run.output;
}

void expect_says(const CheckRun& run, const std::wstring& text) {
  EXPECT_NE(run.output.find(utf8(text)), std::string::npos)
      << "expected the report to say: " << utf8(text) << "\nreport:\n"
      << run.output;
}

// Sped up by 1.5, the application hears two thirds of the samples (the time-scale stream's
// output varies by a few pitch periods).
void expect_sped_up(long heard) {
  // For 88200 samples, 88200 / 1.5 = 58800 is expected, give or take 3%, that is 2646 samples.
  EXPECT_NEAR(static_cast<double>(heard), kSamples / 1.5, kSamples * 0.03)
      << "heard " << heard << " of " << kSamples << " samples";
}

class SetupOnReaderApp : public ::testing::Test {
 protected:
  // Each test starts with the speed at 150, which the checks below read as 1.5; if setting it
  // fails, nothing after it can be judged, so the test stops.
  void SetUp() override {
    const CheckRun set = run_setup(L"set speed 150");
    ASSERT_EQ(set.exit_code, 0u) << set.output;
  }
  // Resets after each test, so the speed set here does not carry into other tests.
  void TearDown() override { run_setup(L"reset"); }
};

TEST_F(SetupOnReaderApp, InstallAgainUninstallAgain) {
  ReaderAppFolder app(L"install", test_engine());
  const std::string original = read_bytes(app.file(L"speechif.dll"));
  // This baseline shows that the engine alone plays every sample, so a shorter count later can
  // only come from the front.
  ASSERT_EQ(app.samples_heard(kSamples), kSamples) << "the engine alone plays every sample";

  const CheckRun install = run_setup(L"install " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(install.exit_code, 0u) << install.output;
  expect_first_line_starts(install, L"Installed: speechif.dll in " + app.path() +
                                        L" is now the speech front, and the original engine is "
                                        L"kept beside it as voxgate2.dll.");
  const Snapshot installed = app.snapshot();
  // Only speechif.dll and voxgate2.dll may remain; any temporary copy left behind would raise the
  // count.
  EXPECT_EQ(installed.size(), 2u) << describe(installed);
  EXPECT_TRUE(installed.count(L"voxgate2.dll") && installed.at(L"voxgate2.dll") == original)
      << "voxgate2.dll is not the original engine\n"
      << describe(installed);
  EXPECT_TRUE(read_bytes(app.file(L"speechif.dll")) == read_bytes(package_front()))
      << "speechif.dll is not the package's front";
  expect_sped_up(app.samples_heard(kSamples));

  // The folder form, typed as cmd passes a quoted folder that ends in a backslash.
  const CheckRun again = run_setup(L"install " + quoted(app.path()));
  EXPECT_EQ(again.exit_code, 0u) << again.output;
  expect_first_line_starts(again, L"Already installed, nothing changed: speechif.dll");
  expect_says(again, L"Found speechif.dll in this folder: the speech front, installed earlier.");
  // The folder form must leave every byte as the first install left it.
  EXPECT_TRUE(app.snapshot() == installed) << describe(app.snapshot());

  const CheckRun uninstall = run_setup(L"uninstall " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(uninstall.exit_code, 0u) << uninstall.output;
  expect_first_line_starts(uninstall, L"Uninstalled: speechif.dll in " + app.path() +
                                          L" is the original engine again, and voxgate2.dll is "
                                          L"gone.");
  const Snapshot uninstalled = app.snapshot();
  EXPECT_EQ(uninstalled.size(), 1u) << describe(uninstalled);
  EXPECT_TRUE(read_bytes(app.file(L"speechif.dll")) == original)
      << "speechif.dll is not the original byte for byte";
  // With the original back, the application again hears every sample, so speech is no longer sped
  // up.
  EXPECT_EQ(app.samples_heard(kSamples), kSamples);

  const CheckRun uninstall_again = run_setup(L"uninstall " + quoted(app.file(L"speechif.dll")));
  // A second uninstall still exits 0: the target already is not the front, so there is nothing to
  // undo and nothing is changed.
  EXPECT_EQ(uninstall_again.exit_code, 0u) << uninstall_again.output;
  expect_first_line_starts(
      uninstall_again, L"Not installed, nothing changed: speechif.dll is not the speech front.");
  EXPECT_TRUE(app.snapshot() == uninstalled) << describe(app.snapshot());
}

TEST_F(SetupOnReaderApp, UpgradeReplacesOnlyTheFront) {
  ReaderAppFolder app(L"upgrade", test_engine());
  app.copy_in(test_engine(), L"voxgate2.dll");
  // Another build of the front: the same code with bytes of its own after the image.
  app.write(L"speechif.dll", read_bytes(package_front()) + std::string(512, '\x5A'));

  const CheckRun upgrade = run_setup(L"install " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(upgrade.exit_code, 0u) << upgrade.output;
  expect_first_line_starts(upgrade, L"Upgraded: speechif.dll");
  // The differing front is replaced by the package's, while voxgate2.dll keeps the test engine's
  // bytes.
  EXPECT_TRUE(read_bytes(app.file(L"speechif.dll")) == read_bytes(package_front()));
  EXPECT_TRUE(read_bytes(app.file(L"voxgate2.dll")) == read_bytes(test_engine()))
      << "voxgate2.dll was touched";
  EXPECT_EQ(app.snapshot().size(), 2u) << describe(app.snapshot());
  expect_sped_up(app.samples_heard(kSamples));
}

TEST_F(SetupOnReaderApp, InstallAndUninstallInAFolderNamedOutsideTheAnsiCodePage) {
  // The folder name mixes Cyrillic and Chinese letters.
  ReaderAppFolder app(L"\u0427\u0442\u0435\u0446 \u6717\u8BFB", test_engine());
  const std::string original = read_bytes(app.file(L"speechif.dll"));
  const CheckRun install = run_setup(L"install " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(install.exit_code, 0u) << install.output;
  // The report must carry this path intact, because the first line is compared with the path's
  // UTF-8 form.
  expect_first_line_starts(install, L"Installed: speechif.dll in " + app.path());
  expect_sped_up(app.samples_heard(kSamples));
  // Uninstall in its folder form, so the folder path is used as given rather than a file path.
  const CheckRun uninstall = run_setup(L"uninstall " + quoted(app.path()));
  EXPECT_EQ(uninstall.exit_code, 0u) << uninstall.output;
  // After uninstall the folder holds only the original, byte for byte.
  EXPECT_TRUE(app.snapshot() == Snapshot({{L"speechif.dll", original}}))
      << describe(app.snapshot());
}

// "wine-10.0", or "not Wine" when ntdll has no wine_get_version.
std::string wine_version() {
  using VersionFn = const char*(__cdecl*)();
  // Under plain Windows ntdll has no such export, so GetProcAddress returns null and the function
  // reports "not Wine".
  const auto get = reinterpret_cast<VersionFn>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"));
  return get != nullptr ? std::string("wine-") + get() : "not Wine";
}

// Windows refuses to replace a read-only file: the install must refuse with advice about the
// mark, not about rights, changing nothing. Wine 8 replaces such a file and Wine 10 refuses as
// Windows does, so the test asks this system first and asserts the Windows behaviour where it
// shows it, and otherwise that the install completes.
bool replaces_a_read_only_file(const std::wstring& folder) {
  // The probes sit in the application's folder, so the check uses the same file system the install
  // will use.
  const std::wstring source = folder + L"probe source.tmp";
  const std::wstring marked = folder + L"probe marked.tmp";
  write_file(source, "new");
  write_file(marked, "old");
  SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_READONLY);
  const bool replaced = MoveFileExW(source.c_str(), marked.c_str(), MOVEFILE_REPLACE_EXISTING);
  // The mark is cleared before deleting, since DeleteFileW fails on a read-only file; the source
  // is deleted too in case the move did not consume it.
  SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(source.c_str());
  DeleteFileW(marked.c_str());
  return replaced;
}

TEST_F(SetupOnReaderApp, ReadOnlyTargetAsThisSystemTreatsIt) {
  ReaderAppFolder app(L"read-only", test_engine());
  // protects decides which outcome the test demands, and the line printed below records which
  // branch this system took.
  const bool protects = !replaces_a_read_only_file(app.path());
  const std::wstring target = app.file(L"speechif.dll");
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  const Snapshot before = app.snapshot();
  std::cout << "This system, " << wine_version() << ", "
            << (protects ? "refuses to replace a read-only file, as Windows does: the install "
                           "must refuse"
                         : "replaces a read-only file, as Windows does not: the install must "
                           "complete")
            << ".\n";

  const CheckRun install = run_setup(L"install " + quoted(target));
  if (protects) {
    // Exit code 1 is the refusal; the folder must match the snapshot taken with the mark already
    // set.
    EXPECT_EQ(install.exit_code, 1u) << install.output;
    expect_first_line_starts(install, L"Not installed, nothing changed: ");
    expect_says(install, L"because the file is marked read-only");
    EXPECT_TRUE(app.snapshot() == before) << describe(app.snapshot());
  } else {
    EXPECT_EQ(install.exit_code, 0u) << install.output;
    expect_first_line_starts(install, L"Installed: speechif.dll");
    expect_sped_up(app.samples_heard(kSamples));
  }
}

TEST(SetupPackage, InstallRefusesWithoutTheFrontBesideTheProgram) {
  // voxgate-setup.exe copied alone into a folder of its own.
  ReaderAppFolder lone(L"lone program", test_engine());
  // Only the program is copied, with no voxgate.dll beside it.
  lone.copy_in(check_test::test_folder() + L"voxgate-setup.exe", L"voxgate-setup.exe");
  ReaderAppFolder app(L"no front", test_engine());
  const Snapshot before = app.snapshot();
  // run_program starts the copied program itself, so it looks for the front in its own folder and
  // finds none there.
  const CheckRun run = vox_test::run_program(quoted(lone.file(L"voxgate-setup.exe")) +
                                             L" install " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(run.exit_code, 1u) << run.output;
  expect_first_line_starts(run,
                           L"Not installed, nothing changed: the front, voxgate.dll, is not "
                           L"beside voxgate-setup.exe in " +
                               lone.path());
  expect_says(run, L"Unpack the whole package again");
  EXPECT_TRUE(app.snapshot() == before) << describe(app.snapshot());
}

// Each case arranges the folder, then runs verb on speechif.dll; verdict is the start of the first
// line and says is a fragment found anywhere in the report.
struct Refusal {
  const char* name;
  void (*arrange)(const ReaderAppFolder& app);
  const wchar_t* verb;
  const wchar_t* verdict;  // the first line starts so
  const wchar_t* says;
};

const Refusal kRefusals[] = {
    {"NotADll", [](const ReaderAppFolder& app) { app.write(L"speechif.dll", "not a program"); },
     L"install", L"Not installed, nothing changed: ", L"speechif.dll is not a 32-bit Windows DLL"},
    {"NoSpeakEntry",
     [](const ReaderAppFolder& app) { app.copy_in(engine_library(), L"speechif.dll"); }, L"install",
     L"Not installed, nothing changed: ", L"speechif.dll does not export spcSynSpeak"},
    {"AnotherEngineAsVoxgate2",
     [](const ReaderAppFolder& app) { app.copy_in(other_engine(), L"voxgate2.dll"); }, L"install",
     L"Not installed, nothing changed: ",
     L"already holds a voxgate2.dll that differs from speechif.dll"},
    {"InstalledTwiceByHand",
     [](const ReaderAppFolder& app) {
       // Both names hold the package's front, so no original engine is left and install must
       // refuse to guess one.
       app.copy_in(package_front(), L"speechif.dll");
       app.copy_in(package_front(), L"voxgate2.dll");
     },
     L"install", L"Not installed, nothing changed: ",
     L"the original engine is no longer in this folder.\nTo get the original engine back, "
     L"reinstall the application's speech engine"},
    {"FrontWithoutEngine",
     [](const ReaderAppFolder& app) { app.copy_in(package_front(), L"speechif.dll"); },
     L"uninstall", L"Not uninstalled, nothing changed: ",
     L"the original engine, voxgate2.dll, is not in this folder"},
    {"EngineRefusesToStart",
     [](const ReaderAppFolder& app) { app.copy_in(refusing_engine(), L"speechif.dll"); },
     L"install", L"Not installed, everything put back as it was: the front did not load",
     L"Why: the front could not start the engine voxgate2.dll beside it (error 1114)"},
};

class SetupRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(SetupRefuses, LeavingTheFolderAsItWas) {
  const Refusal& refusal = GetParam();
  ReaderAppFolder app(L"refusal", test_engine());
  refusal.arrange(app);
  // The snapshot is taken after arrange, so the comparison judges the refused run alone.
  const Snapshot before = app.snapshot();
  const CheckRun run =
      run_setup(std::wstring(refusal.verb) + L" " + quoted(app.file(L"speechif.dll")));
  // Every case, install or uninstall, must exit with 1.
  EXPECT_EQ(run.exit_code, 1u) << run.output;
  expect_first_line_starts(run, refusal.verdict);
  expect_says(run, refusal.says);
  EXPECT_TRUE(app.snapshot() == before) << "before:\n"
                                        << describe(before) << "after:\n"
                                        << describe(app.snapshot());
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

// The load proof waits kLoadProofLimitMs, 20000 ms, and reports 20000 / 1000 = 20 seconds before
// the original is put back.
TEST(SetupProof, AnEngineThatHangsAtStartIsPutBackAfterTheTimeLimit) {
  ReaderAppFolder app(L"hang", hanging_engine());
  const Snapshot before = app.snapshot();
  const CheckRun run = run_setup(L"install " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(run.exit_code, 1u) << run.output;
  expect_first_line_starts(run, L"Not installed, everything put back as it was: ");
  expect_says(run, L"it did not finish loading within 20 seconds");
  EXPECT_TRUE(app.snapshot() == before) << describe(app.snapshot());
}

// DLLs whose tables lie (hostile_images.h) beside the engine: install by folder reads every DLL
// there, passes over them and installs in place of the one engine; given as TARGET, each is
// refused as no DLL, with nothing changed. Under a watchdog, so a hang fails the case.
TEST(SetupOnHostileFiles, InstallPassesOverThemInAFolderAndRefusesOneAsTarget) {
  const std::vector<HostileImage> hostile = malformed_images();
  ReaderAppFolder app(L"hostile", test_engine());
  // Each malformed image is written as hostile0.dll, hostile1.dll and so on, beside the real
  // engine.
  for (size_t i = 0; i < hostile.size(); ++i)
    app.write(L"hostile" + std::to_wstring(i) + L".dll",
              std::string(hostile[i].bytes.begin(), hostile[i].bytes.end()));
  const std::wstring program = quoted(check_test::test_folder() + L"voxgate-setup.exe");
  for (size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(hostile[i].name);
    const Snapshot before = app.snapshot();
    const CheckRun refused = vox_test::run_program(
        program + L" install " + quoted(app.file(L"hostile" + std::to_wstring(i) + L".dll")),
        60000);
    EXPECT_FALSE(refused.timed_out);
    EXPECT_EQ(refused.exit_code, 1u) << refused.output;
    expect_says(refused, L"is not a 32-bit Windows DLL");
    EXPECT_TRUE(app.snapshot() == before) << describe(app.snapshot());
  }
  // With every hostile file in the folder, the folder form must still pick out speechif.dll as the
  // one engine.
  const CheckRun install =
      vox_test::run_program(program + L" install " + quoted(app.path()), 60000);
  EXPECT_FALSE(install.timed_out);
  EXPECT_EQ(install.exit_code, 0u) << install.output;
  expect_first_line_starts(install, L"Installed: speechif.dll");
}

TEST(SetupWhileLoaded, InstallWaitsThenRefusesWithWhatToDo) {
  ReaderAppFolder app(L"loaded", test_engine());
  const Snapshot before = app.snapshot();
  // Loading the target here makes the test process the application holding its engine.
  const HMODULE held = LoadLibraryW(app.file(L"speechif.dll").c_str());
  ASSERT_NE(held, nullptr);
  // Opening the file for writing and deleting tests whether this system protects a loaded DLL; if
  // the open succeeds, the refusal under test cannot happen and the case is skipped.
  const HANDLE probe = CreateFileW(app.file(L"speechif.dll").c_str(), GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    // The handle and the module are released before skipping, so the folder is not left held.
    FreeLibrary(held);
    GTEST_SKIP() << "this Wine lets a loaded DLL be opened for writing, as Windows does not";
  }
  const CheckRun run = run_setup(L"install " + quoted(app.file(L"speechif.dll")));
  // Released right after the run, so the final install below finds the file no longer held.
  FreeLibrary(held);
  EXPECT_EQ(run.exit_code, 1u) << run.output;
  expect_first_line_starts(run, L"Not installed, nothing changed: could not change speechif.dll");
  expect_says(run, L"close the application first");
  EXPECT_TRUE(app.snapshot() == before) << describe(app.snapshot());

  const CheckRun after = run_setup(L"install " + quoted(app.file(L"speechif.dll")));
  // Once the application lets go, the same install succeeds, which shows the refusal left nothing
  // behind.
  EXPECT_EQ(after.exit_code, 0u) << after.output;
}

}  // namespace
}  // namespace setup_test
