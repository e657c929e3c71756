// voxgate-setup check on installs that work and on the ones users get wrong: the front found under
// any name, by its file or in its folder by its exports; the verdict on the first line; installs
// in folders named outside the ANSI code page; the command line.
#include <gtest/gtest.h>
#include <windows.h>

#include "install_folder.h"
#include "run_check.h"
#include "voxgate.h"

namespace check_test {
namespace {

void clear_settings() { RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY); }

void store_speed(DWORD percent) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "speed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&percent),
                 sizeof percent);
  RegCloseKey(key);
}

// The install gives the front the engine library's name; the engine lies beside it as voxgate2.dll.
TEST(CheckFindsTheFront, ReadyByFolderAndByFile) {
  store_speed(150);
  const InstallFolder install(L"Reader App",
                              {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun by_folder = run_check(quoted(install.path()));
  const CheckRun by_file = run_check(quoted(install.file(L"speechif.dll")));
  clear_settings();
  for (const CheckRun* run : {&by_folder, &by_file}) {
    EXPECT_EQ(run->exit_code, 0u) << run->output;
    EXPECT_EQ(run->output.substr(0, run->output.find('\n')),
              "Ready: speechif.dll is the speech front; speech plays at 1.5 times normal speed, "
              "volume 100 percent.");
    EXPECT_EQ(run->output.find("What to do"), std::string::npos) << run->output;
    expect_lines(*run,
                 {L"Front: " + install.file(L"speechif.dll"), L"Front version: " VOXTOOLS_VERSION,
                  L"Front loads: yes", L"Engine: " + install.file(L"voxgate2.dll"),
                  L"Engine file: a 32-bit Windows DLL", L"Engine entry points: all 12",
                  L"Speed: REG_DWORD 150; plays at 1.5 times normal speed",
                  L"Checked by: voxgate-setup " VOXTOOLS_VERSION});
  }
  expect_lines(by_folder,
               {L"Front found by: its exports setboost and setvolume, among the DLLs of this "
                L"folder"});
  EXPECT_EQ(by_file.output.find("Front found by"), std::string::npos)
      << "a file given is taken as it is\n"
      << by_file.output;
}

// Among the folder's DLLs the front is the one with setboost at 12 and setvolume at 13 under a
// name of its own: not the engine, not another library, not a damaged file, not a leftover
// voxgate.dll; further fronts are named.
TEST(CheckFindsTheFront, RenamedInAFolderOfOtherDlls) {
  const InstallFolder install(L"renamed_folder", {{engcore(), L"aaa_core.dll"},
                                                  {full_engine(), L"voxgate2.dll"},
                                                  {front_dll(), L"speechif.dll"},
                                                  {front_dll(), L"voxgate.dll"},
                                                  {front_dll(), L"zz_spare.dll"}});
  install.write(L"notes.dll", "not a library\r\n");
  const CheckRun run = run_check(quoted(install.path()));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_verdict(run, L"Ready: speechif.dll is the speech front;");
  expect_lines(run, {L"Front: " + install.file(L"speechif.dll"),
                     L"Other fronts in this folder: zz_spare.dll, voxgate.dll",
                     L"Skipped: notes.dll, not a Windows DLL at all (no executable headers: text, "
                     L"an archive or other data)",
                     L"Engine: " + install.file(L"voxgate2.dll")});
}

// The unpacked package's bin folder: voxgate-setup.exe beside voxgate.dll, and no engine library.
// Someone trying the command there is told where they are and what to give it, with the exit
// code of a command line that lacks its path. With an application's engine beside it, the check
// looks at the folder as before.
TEST(CheckFindsTheFront, NoArgumentInThePackagesFolderSaysWhereItIs) {
  const std::pair<std::wstring, std::wstring> program = {test_folder() + L"voxgate-setup.exe",
                                                         L"voxgate-setup.exe"};
  const InstallFolder package(L"package bin", {program, {front_dll(), L"voxgate.dll"}});
  for (const wchar_t* arguments : {L" check", L" check --details"}) {
    const CheckRun run =
        vox_test::run_program(quoted(package.file(L"voxgate-setup.exe")) + arguments);
    EXPECT_EQ(run.exit_code, 2u) << run.output;
    EXPECT_EQ(run.output.rfind("Nothing checked: this is the package's own folder", 0), 0u)
        << run.output;
    EXPECT_EQ(run.output.find("Not ready"), std::string::npos) << run.output;
    expect_to_do(run, L"voxgate-setup install \"PATH OF THE LIBRARY\"");
    expect_to_do(run, L"voxgate-settings.exe");
    expect_lines(run, {L"Folder: " + package.path() + L"\\"});
  }
  const InstallFolder application(
      L"application", {program, {front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run =
      vox_test::run_program(quoted(application.file(L"voxgate-setup.exe")) + L" check");
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_verdict(run, L"Ready: speechif.dll is the speech front");
}

TEST(CheckFindsTheFront, EngineLackingNamesIsReadyWithAWarning) {
  const InstallFolder install(
      L"partial", {{front_dll(), L"speechif.dll"}, {partial_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.path()));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_in_verdict(run, L"; but the engine lacks 9 of the 12 entry points");
  expect_lines(run, {L"Front loads: yes",
                     L"Engine entry points: 3 of 12; it lacks SynSpeak, spcSynCntl, spcSynFlush, "
                     L"spcSynPause, spcSynReadStat, spcSynRepeat, spcSynResume, spcSynSelDev, "
                     L"spcSynSpeakEx"});
}

// What a user gets wrong, each told on the first line, with what to do, and exit code 1.
struct WrongInstall {
  const char* name;
  std::vector<std::pair<std::wstring, std::wstring>> files;
  const wchar_t* given;  // the file given, or nullptr for the folder
  const wchar_t* verdict;
  const wchar_t* to_do;  // part of the "What to do" line
};

const std::vector<WrongInstall>& wrong_installs() {
  static const std::vector<WrongInstall> cases = {
      {"installed twice: the front copied over the engine",
       {{front_dll(), L"speechif.dll"}, {front_dll(), L"voxgate2.dll"}},
       nullptr,
       L"Not ready: voxgate2.dll in this folder is a copy of the front, not the engine.",
       L"Reinstall the application's speech engine"},
      {"installed twice, given by its file",
       {{front_dll(), L"speechif.dll"}, {front_dll(), L"voxgate2.dll"}},
       L"speechif.dll",
       L"Not ready: voxgate2.dll in this folder is a copy of the front, not the engine.",
       L"then run voxgate-setup install"},
      {"only voxgate2.dll is a front",
       {{full_engine(), L"speechif.dll"}, {front_dll(), L"voxgate2.dll"}},
       nullptr,
       L"Not ready: voxgate2.dll in this folder is a copy of the front, not the engine.",
       L"Reinstall the application's speech engine"},
      {"front copied in but not renamed",
       {{full_engine(), L"speechif.dll"}, {front_dll(), L"voxgate.dll"}},
       nullptr,
       L"Not ready: the front lies in this folder under its own name, voxgate.dll, so the "
       L"application uses it only if it loads voxgate.dll by that name.",
       L"Use install: voxgate-setup install \""},
      {"front not renamed, engine renamed",
       {{full_engine(), L"voxgate2.dll"}, {front_dll(), L"voxgate.dll"}},
       nullptr,
       L"Not ready: the front lies in this folder under its own name, voxgate.dll",
       L"rename voxgate.dll to the engine library's name, the name voxgate2.dll had before"},
      {"engine missing",
       {{front_dll(), L"speechif.dll"}},
       nullptr,
       L"Not ready: the engine, voxgate2.dll, is missing: the front loads it from ",
       L"Put the original engine library beside the front under the name voxgate2.dll."},
      {"not installed",
       {{full_engine(), L"speechif.dll"}},
       nullptr,
       L"Not ready: the front is not installed in this folder.",
       L"Install it: voxgate-setup install \""},
      {"not installed, given by its file",
       {{full_engine(), L"speechif.dll"}},
       L"speechif.dll",
       L"Not ready: the front is not installed: speechif.dll is a speech engine library, not the "
       L"front.",
       L"Install the front: voxgate-setup install \""},
      {"the engine given by its file",
       {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}},
       L"voxgate2.dll",
       L"Not ready: voxgate2.dll is the engine library that the front loads, not the front.",
       L"Check the folder instead: voxgate-setup check \""},
      {"engine renamed, front never copied",
       {{full_engine(), L"voxgate2.dll"}},
       nullptr,
       L"Not ready: the front is missing from this folder, which holds the engine as voxgate2.dll.",
       L"Copy voxgate.dll from the package's bin folder into this folder"},
      {"no engine and no front",
       {{engcore(), L"engcore.dll"}},
       nullptr,
       L"Not ready: there is no speech front in this folder, and no speech engine library.",
       L"Give the folder of the application's speech engine"},
  };
  return cases;
}

TEST(CheckVerdicts, WrongInstallsFirstLineAndExitCode1) {
  for (const WrongInstall& wrong : wrong_installs()) {
    SCOPED_TRACE(wrong.name);
    const InstallFolder install(L"Reader App", wrong.files);
    const CheckRun run =
        run_check(quoted(wrong.given ? install.file(wrong.given) : install.path()));
    EXPECT_EQ(run.exit_code, 1u) << run.output;
    expect_verdict(run, wrong.verdict);
    expect_to_do(run, wrong.to_do);
  }
}

// The front under its own name is fine when given by its file: an application may load it so.
TEST(CheckVerdicts, FrontUnderItsOwnNameGivenByItsFileIsReady) {
  const InstallFolder install(L"own name",
                              {{front_dll(), L"voxgate.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.file(L"voxgate.dll")));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_verdict(run, L"Ready: voxgate.dll is the speech front;");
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
                              {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.path()));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_verdict(run, L"Ready: speechif.dll is the speech front;");
  expect_lines(run, {L"Front: " + install.file(L"speechif.dll"), L"Front loads: yes",
                     L"Engine: " + install.file(L"voxgate2.dll"), L"Engine entry points: all 12"});
}

// "Stimme-ā" in the ANSI code page best fits to "Stimme-a", a folder of its own here with a
// complete engine: the check must report the engine beside the front it was given.
TEST(CheckWideFolders, ReportsItsOwnEngineNotTheLookAlikeFolders) {
  const std::wstring own = L"Stimme-\u0101";
  ASSERT_FALSE(fits_ansi_code_page(own)) << "ANSI code page " << GetACP();
  const InstallFolder look_alike(
      L"Stimme-a", {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const InstallFolder install(
      own, {{front_dll(), L"speechif.dll"}, {partial_engine(), L"voxgate2.dll"}});
  const CheckRun by_folder = run_check(quoted(install.path()));
  const CheckRun by_file = run_check(quoted(install.file(L"speechif.dll")));
  for (const CheckRun* run : {&by_folder, &by_file}) {
    EXPECT_EQ(run->exit_code, 0u) << run->output;
    expect_lines(*run, {L"Front: " + install.file(L"speechif.dll"),
                        L"Engine: " + install.file(L"voxgate2.dll")});
    expect_in_verdict(*run, L"the engine lacks 9 of the 12 entry points");
  }
}

TEST(SetupArguments, VersionUsageAndExitCodes) {
  const CheckRun version = run_setup(L"--version");
  EXPECT_EQ(version.exit_code, 0u);
  EXPECT_EQ(version.output, "voxgate-setup " VOXTOOLS_VERSION "\n");
  const CheckRun help = run_setup(L"--help");
  EXPECT_EQ(help.exit_code, 0u);
  EXPECT_EQ(help.output.rfind("usage: voxgate-setup COMMAND\n", 0), 0u) << help.output;
  // Those who would rather not type commands learn of the window on the usage's second line.
  EXPECT_NE(help.output.find("\nTo set the speed and volume, check or install in a window "
                             "instead, open voxgate-settings.exe"),
            std::string::npos)
      << help.output;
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
      {L"SET Pitch 5", "set knows speed and volume, not pitch."},
      {L"set speed", "set speed takes one number"},
      {L"set volume 50 %", "set volume takes one number"},
      {L"window now", "window takes no arguments."},
      // The settings window's result file must be there already: nothing else is written.
      {L"reset --result-file", "--result-file needs a file it can write."},
      {L"reset --result-file C:\\no-such-folder\\result.txt",
       "--result-file needs a file it can write."},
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
                              {{front_dll(), L"speechif.dll"}, {full_engine(), L"voxgate2.dll"}});
  const CheckRun run = run_check(quoted(install.path() + L"\\"));
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  expect_lines(run, {L"Front: " + install.file(L"speechif.dll")});
}

}  // namespace
}  // namespace check_test
