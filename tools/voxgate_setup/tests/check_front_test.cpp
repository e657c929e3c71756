// voxgate-check on installs that work: the front found under any name, by its file or in its
// folder by its exports; installs in folders named outside the ANSI code page; the engine's
// names reported one by one.
#include <gtest/gtest.h>
#include <windows.h>

#include "install_folder.h"
#include "run_check.h"

namespace check_test {
namespace {

TEST(CheckFindsTheFront, InItsFolderUnderItsOwnName) {
  const InstallFolder install(L"good",
                              {{front_dll(), L"voxgate.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.path()));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_lines(run,
               {L"voxgate-check " VOXTOOLS_VERSION, L"front:    " + install.file(L"voxgate.dll"),
                L"  found:    the DLL of this folder that exports setboost (12) and setvolume (13)",
                L"  version:  " VOXTOOLS_VERSION, L"  loads:    yes",
                L"engine:   " + install.file(L"voxgate2.dll"), L"  file:     a 32-bit Windows DLL",
                L"  entry points: 12 of 12 exported", L"    yes  SynSpeak", L"    yes  spcSynTerm",
                L"result:   ready"});
}

// The documented install gives the front the engine's original name.
TEST(CheckFindsTheFront, RenamedAndGivenByItsFile) {
  const InstallFolder install(L"renamed_file",
                              {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.file(L"speechif.dll")));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_lines(run, {L"front:    " + install.file(L"speechif.dll"), L"  loads:    yes",
                     L"engine:   " + install.file(L"voxgate2.dll"), L"result:   ready"});
  EXPECT_EQ(run.output.find("  found:"), std::string::npos) << "a file given is taken as it is\n"
                                                            << run.output;
}

// Among the folder's DLLs only the one with setboost at 12 and setvolume at 13 is the front: not
// the engine, not another library, not a damaged file; a second front is named.
TEST(CheckFindsTheFront, RenamedInAFolderOfOtherDlls) {
  const InstallFolder install(L"renamed_folder", {{engcore(), L"aaa_core.dll"},
                                                  {full_engine(), L"voxgate2.dll"},
                                                  {front_dll(), L"speechif.dll"},
                                                  {front_dll(), L"zz_spare.dll"}});
  install.write(L"notes.dll", "not a library\r\n");
  const CheckRun run = run_check(quoted(install.path()));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_lines(run,
               {L"front:    " + install.file(L"speechif.dll"),
                L"  found:    the DLL of this folder that exports setboost (12) and setvolume (13)",
                L"  also:     zz_spare.dll exports them too (not checked)",
                L"engine:   " + install.file(L"voxgate2.dll"), L"result:   ready"});
}

TEST(CheckFindsTheFront, NoArgumentMeansTheCheckOwnFolder) {
  const CheckRun run = run_check(L"");
  expect_lines(run, {L"front:    " + test_folder() + L"voxgate.dll"});
}

TEST(CheckFindsTheFront, EngineLackingNamesIsListedNameByName) {
  const InstallFolder install(L"partial",
                              {{front_dll(), L"voxgate.dll"}, {partial_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.path()));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_lines(run, {L"  loads:    yes", L"  entry points: 3 of 12 exported", L"    NO   SynSpeak",
                     L"    NO   spcSynCntl", L"    yes  spcSynInit", L"    yes  spcSynSpeak",
                     L"    yes  spcSynTerm", L"    NO   spcSynSpeakEx"});
  expect_result(run,
                L"ready, but the engine lacks 9 entry point(s): calling them through the "
                L"front raises exception 0xE0564701");
}

// The folder names below cannot be written in the ANSI code page of the test (1252): an ANSI
// path would carry '?' or a best-fit look-alike.
bool fits_ansi_code_page(const std::wstring& text) {
  BOOL lossy = FALSE;
  char buffer[MAX_PATH];
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, buffer, sizeof buffer,
                      nullptr, &lossy);
  return !lossy;
}

TEST(CheckWideFolders, ChecksAnInstallNamedInChineseAndCyrillic) {
  const std::wstring name = L"声音-голос";
  ASSERT_FALSE(fits_ansi_code_page(name)) << "ANSI code page " << GetACP();
  const InstallFolder install(name,
                              {{front_dll(), L"voxgate.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.path()));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_lines(run, {L"front:    " + install.file(L"voxgate.dll"), L"  loads:    yes",
                     L"engine:   " + install.file(L"voxgate2.dll"),
                     L"  entry points: 12 of 12 exported", L"result:   ready"});
}

// "Stimme-ā" in the ANSI code page best fits to "Stimme-a", a folder of its own here with a
// complete engine: the check must report the engine beside the front it was given.
TEST(CheckWideFolders, ReportsItsOwnEngineNotTheLookAlikeFolders) {
  const std::wstring own = L"Stimme-\u0101";
  ASSERT_FALSE(fits_ansi_code_page(own)) << "ANSI code page " << GetACP();
  const InstallFolder look_alike(L"Stimme-a",
                                 {{front_dll(), L"voxgate.dll"}, {full_engine(), L"voxgate2.dll"}});
  const InstallFolder install(own,
                              {{front_dll(), L"voxgate.dll"}, {partial_engine(), L"voxgate2.dll"}});
  const CheckRun by_folder = run_check(quoted(install.path()));
  const CheckRun by_file = run_check(quoted(install.file(L"voxgate.dll")));
  for (const CheckRun* run : {&by_folder, &by_file}) {
    EXPECT_EQ(run->exit_code, 0u) << run->output;
    expect_lines(
        *run, {L"front:    " + install.file(L"voxgate.dll"),
               L"engine:   " + install.file(L"voxgate2.dll"), L"  entry points: 3 of 12 exported"});
  }
}

TEST(SetupArguments, VersionUsageAndExitCodes) {
  const CheckRun version = run_setup(L"--version");
  EXPECT_EQ(version.exit_code, 0u);
  EXPECT_EQ(version.output, "voxgate-setup " VOXTOOLS_VERSION "\n");
  const CheckRun help = run_setup(L"--help");
  EXPECT_EQ(help.exit_code, 0u);
  EXPECT_EQ(help.output.rfind("usage: voxgate-setup COMMAND\n", 0), 0u) << help.output;
  struct Wrong {
    const wchar_t* arguments;
    const char* says;
  };
  const Wrong kWrong[] = {
      {L"", "Say which command to run."},
      {L"fix", "There is no command fix."},
      {L"check --fast", "check has no option --fast."},
      {L"install", "install needs a path"},
      {L"check C:\\Program Files\\Reader App",
       "check takes one path, but 3 arguments were given. A path with spaces must be put in double "
       "quotes: voxgate-setup check \"C:\\Program Files\\Reader App\""},
      {L"uninstall a b", "uninstall takes one path, but 2 arguments were given"},
      {L"reset now", "reset takes no arguments."},
      {L"set", "set needs a setting and a number"},
      {L"set pitch 5", "set knows speed and volume, not pitch."},
      {L"set speed", "set speed takes one number"},
      {L"set volume 50 %", "set volume takes one number"},
  };
  for (const Wrong& wrong : kWrong) {
    const CheckRun run = run_setup(wrong.arguments);
    EXPECT_EQ(run.exit_code, 2u) << utf8(wrong.arguments) << "\n" << run.output;
    EXPECT_NE(run.output.find(wrong.says), std::string::npos)
        << "voxgate-setup " << utf8(wrong.arguments) << " printed:\n"
        << run.output << "expected it to say: " << wrong.says;
  }
}

// cmd passes "C:\Program Files\App\" as C:\Program Files\App" (\" reads as a quote).
TEST(SetupArguments, QuotedFolderEndingInABackslashIsChecked) {
  const InstallFolder install(L"trailing quote",
                              {{front_dll(), L"voxgate.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.path() + L"\\"));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_lines(run, {L"front:    " + install.file(L"voxgate.dll")});
}

}  // namespace
}  // namespace check_test
