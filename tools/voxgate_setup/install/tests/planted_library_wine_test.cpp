// Files planted beside voxgate-setup.exe, as a web page drops them into a user's Downloads folder:
// a stand-in for each library that such a file could replace (standins/make_standins.sh: every
// library the program imports that is no KnownDLL, and version, dbghelp, userenv, uxtheme and
// winmm; and an engine, voxgate2.dll, beside the package's front) writes a marker when the loader
// takes it. Wine prefers its own libraries to a file of
// that name unless told otherwise, so the commands run with the order <name>=n,b (native, then
// builtin: the order Windows uses for them), and from the Downloads folder as their current
// folder. No command may
// load one: not --version, check, install with its proof in a child process, or set speed. And
// the proof still loads an engine with a library of its own beside it, never a library of that
// name beside the program. The settings window, voxgate-settings.exe, loads none either, above
// all no comctl32.dll beside it (it loads that library itself, from the system folder).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plumbing/pe_file.h"
#include "reader_app.h"
#include "run_check.h"

namespace setup_test {
namespace {

using check_test::CheckRun;
using check_test::quoted;
using check_test::test_folder;
using check_test::utf8;

std::wstring setup_standins() { return test_folder() + L"standins\\setup\\"; }
std::wstring settings_standins() { return test_folder() + L"standins\\settings\\"; }
std::wstring engine_standins() { return test_folder() + L"standins\\engine\\"; }
std::wstring linked_engine() { return test_folder() + L"deploy\\linked\\voxgate2.dll"; }
std::wstring linked_engine_library() { return test_folder() + L"deploy\\linked\\engcore.dll"; }

// The stand-ins make_standins.sh built into `folder`, by file name.
std::vector<std::wstring> standin_names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  std::string list = read_bytes(folder + L"names.txt");
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = list.find('\n', start);
    const std::string name = list.substr(start, end - start);
    if (!name.empty()) names.emplace_back(name.begin(), name.end());
    start = end == std::string::npos ? list.size() : end + 1;
  }
  return names;
}

// Where Wine reads the load order of one program's libraries. (WINEDLLOVERRIDES would say the
// same, but Wine reads it from the environment it was started with, not from the one a Windows
// process hands its child.)
const wchar_t* const kProgramOverrides[] = {L"Software\\Wine\\AppDefaults\\voxgate-setup.exe",
                                            L"Software\\Wine\\AppDefaults\\voxgate-settings.exe"};

// A folder under the temporary folder holding the package's program and front and the
// stand-ins; the commands run from it, with the stand-ins' names ordered "n,b".
class DownloadsFolder {
 public:
  DownloadsFolder(const std::wstring& name, const std::wstring& standins)
      : standins_(standin_names(standins)) {
    for (const wchar_t* program : kProgramOverrides) {
      HKEY overrides = nullptr;
      EXPECT_EQ(
          RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(program) + L"\\DllOverrides").c_str(), 0,
                          nullptr, 0, KEY_SET_VALUE, nullptr, &overrides, nullptr),
          ERROR_SUCCESS);
      static const wchar_t kNativeFirst[] = L"native,builtin";
      for (const std::wstring& standin : standins_)
        RegSetValueExW(overrides, standin.substr(0, standin.size() - 4).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(kNativeFirst), sizeof kNativeFirst);
      RegCloseKey(overrides);
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"Downloads " + name + L"\\";
    check_test::remove_tree(path_);
    EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "error " << GetLastError();
    copy(test_folder() + L"voxgate-setup.exe", L"voxgate-setup.exe");
    copy(test_folder() + L"voxgate-settings.exe", L"voxgate-settings.exe");
    copy(package_front(), L"voxgate.dll");
    for (const std::wstring& standin : standins_) copy(standins + standin, standin);
  }
  ~DownloadsFolder() {
    for (const wchar_t* program : kProgramOverrides) RegDeleteTreeW(HKEY_CURRENT_USER, program);
    check_test::remove_tree(path_);
  }
  DownloadsFolder(const DownloadsFolder&) = delete;
  DownloadsFolder& operator=(const DownloadsFolder&) = delete;

  const std::vector<std::wstring>& standins() const { return standins_; }
  std::wstring file(const std::wstring& name) const { return path_ + name; }
  std::wstring program() const { return file(L"voxgate-setup.exe"); }

  // Runs `program_name` in this folder with `arguments`, from this folder.
  CheckRun run(const std::wstring& arguments,
               const wchar_t* program_name = L"voxgate-setup.exe") const {
    wchar_t saved_directory[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, saved_directory);
    SetCurrentDirectoryW(path_.c_str());
    const CheckRun result =
        vox_test::run_program(quoted(file(program_name)) + L" " + arguments, 60000);
    SetCurrentDirectoryW(saved_directory);
    EXPECT_TRUE(result.started && !result.timed_out) << utf8(arguments);
    return result;
  }

  // The markers that stand-ins wrote: the names of the libraries loaded.
  std::vector<std::wstring> markers() const {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((path_ + L"*.loaded").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do found.emplace_back(entry.cFileName);
    while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
  }

 private:
  void copy(const std::wstring& source, const std::wstring& name) const {
    EXPECT_TRUE(CopyFileW(source.c_str(), (path_ + name).c_str(), FALSE))
        << utf8(source) << ": error " << GetLastError();
  }

  std::wstring path_;
  std::vector<std::wstring> standins_;
};

// Each command is judged by the markers it leaves; they are removed for the next one.
void expect_no_marker(const DownloadsFolder& downloads, const CheckRun& run, const char* command) {
  for (const std::wstring& marker : downloads.markers()) {
    ADD_FAILURE() << command << " loaded the file planted beside the program (its marker "
                  << utf8(marker) << " is there); it printed:\n"
                  << run.output;
    DeleteFileW(downloads.file(marker).c_str());
  }
}

// A stand-in that lacks a function the program imports from that library would stop the program
// before any DllMain runs, and the test would pass for the wrong reason.
void expect_standins_cover(const DownloadsFolder& downloads, const std::wstring& module,
                           const std::wstring& standins) {
  const voxgate_setup::PeFile importer = voxgate_setup::read_pe_file(module);
  for (const voxgate_setup::ImportedLibrary& library : importer.image.imports) {
    for (const std::wstring& standin : downloads.standins()) {
      if (CompareStringOrdinal(standin.c_str(), -1,
                               std::wstring(library.name.begin(), library.name.end()).c_str(), -1,
                               TRUE) != CSTR_EQUAL)
        continue;
      const voxgate_setup::PeFile file = voxgate_setup::read_pe_file(standins + standin);
      for (const voxgate_setup::ImportedFunction& function : library.functions)
        EXPECT_TRUE(voxgate_setup::provides(file.image, function))
            << "the stand-in " << utf8(standin) << " lacks " << describe(function);
    }
  }
}

TEST(PlantedLibraries, NoCommandLoadsALibraryPlantedBesideTheProgram) {
  DownloadsFolder downloads(L"planted", setup_standins());
  std::vector<std::wstring> expected = {L"dbghelp.dll", L"userenv.dll",  L"uxtheme.dll",
                                        L"version.dll", L"voxgate2.dll", L"winmm.dll"};
  for (const std::wstring& name : expected)
    EXPECT_NE(std::find(downloads.standins().begin(), downloads.standins().end(), name),
              downloads.standins().end())
        << "no stand-in for " << utf8(name);
  expect_standins_cover(downloads, downloads.program(), setup_standins());
  ReaderAppFolder app(L"planted", test_engine());

  const CheckRun version = downloads.run(L"--version");
  EXPECT_EQ(version.exit_code, 0u) << version.output;
  EXPECT_EQ(version.output, "voxgate-setup " VOXTOOLS_VERSION "\n");
  expect_no_marker(downloads, version, "--version");

  const CheckRun own_folder = downloads.run(L"check");
  EXPECT_EQ(
      own_folder.output.rfind("Not ready: the front lies in this folder under its own name", 0), 0u)
      << own_folder.output;
  expect_no_marker(downloads, own_folder, "check of the program's own folder");

  const CheckRun before = downloads.run(L"check " + quoted(app.path()));
  EXPECT_EQ(before.output.rfind("Not ready: the front is not installed", 0), 0u) << before.output;
  expect_no_marker(downloads, before, "check");

  const CheckRun install = downloads.run(L"install " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(install.exit_code, 0u) << install.output;
  EXPECT_EQ(install.output.rfind("Installed: ", 0), 0u) << install.output;
  expect_no_marker(downloads, install, "install and its proof");

  const CheckRun after = downloads.run(L"check " + quoted(app.path()));
  EXPECT_EQ(after.exit_code, 0u) << after.output;
  expect_no_marker(downloads, after, "check of the installed front");

  const CheckRun speed = downloads.run(L"set speed 150");
  EXPECT_EQ(speed.exit_code, 0u) << speed.output;
  expect_no_marker(downloads, speed, "set speed");
  const CheckRun reset = downloads.run(L"reset");
  EXPECT_EQ(reset.exit_code, 0u) << reset.output;
  expect_no_marker(downloads, reset, "reset");
}

TEST(PlantedLibraries, TheProofLoadsTheEnginesOwnLibraryNotOneBesideTheProgram) {
  DownloadsFolder downloads(L"planted engcore", engine_standins());
  ASSERT_EQ(downloads.standins(), std::vector<std::wstring>{L"engcore.dll"});
  expect_standins_cover(downloads, linked_engine(), engine_standins());
  ReaderAppFolder app(L"planted engcore", linked_engine());
  app.copy_in(linked_engine_library(), L"engcore.dll");

  const CheckRun install = downloads.run(L"install " + quoted(app.file(L"speechif.dll")));
  EXPECT_EQ(install.exit_code, 0u) << "the engine's own library must be found beside it\n"
                                   << install.output;
  EXPECT_EQ(install.output.rfind("Installed: ", 0), 0u) << install.output;
  expect_no_marker(downloads, install, "install and its proof");

  const CheckRun check = downloads.run(L"check --details " + quoted(app.path()));
  EXPECT_EQ(check.exit_code, 0u) << check.output;
  EXPECT_NE(check.output.find("\nLibrary engcore.dll: beside the engine\n"), std::string::npos)
      << check.output;
  expect_no_marker(downloads, check, "check");
}

// The settings window, started from the Downloads folder: here without a display, so its dialog
// cannot open and it ends; by then it has loaded comctl32.dll and registered the controls'
// classes, and the window's other libraries have loaded theirs.
TEST(PlantedLibraries, TheSettingsWindowLoadsNoLibraryPlantedBesideIt) {
  DownloadsFolder downloads(L"planted window", settings_standins());
  EXPECT_NE(std::find(downloads.standins().begin(), downloads.standins().end(), L"comctl32.dll"),
            downloads.standins().end())
      << "no stand-in for comctl32.dll";
  expect_standins_cover(downloads, downloads.file(L"voxgate-settings.exe"), settings_standins());
  const CheckRun window = downloads.run(L"", L"voxgate-settings.exe");
  expect_no_marker(downloads, window, "the settings window");
  // window starts the settings window and returns; the window ends soon after, without a display.
  const CheckRun opened = downloads.run(L"window");
  EXPECT_EQ(opened.exit_code, 0u) << opened.output;
  Sleep(3000);
  expect_no_marker(downloads, opened, "voxgate-setup window");
}

}  // namespace
}  // namespace setup_test
