// voxgate-setup check on installs that fail, one failure each as Windows produces it: each report
// must name the cause in words (never a bare error number) on its first line and exit with 1.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "install_folder.h"
#include "run_check.h"
#include "test_files.h"

namespace check_test {
namespace {

// A copy of a DLL whose header claims another processor: what a 64-bit build looks like to a
// 32-bit loader.
std::string as_x64(const std::wstring& source) {
  // Reads up to 1 MiB. The PE header offset sits in the two little-endian bytes at 0x3C, and the
  // machine field follows the 4-byte signature at that offset.
  std::string bytes = read_bytes(source, 1 << 20);
  const uint32_t pe = static_cast<uint8_t>(bytes[0x3C]) | static_cast<uint8_t>(bytes[0x3D]) << 8;
  bytes[pe + 4] = 0x64;  // machine 0x8664
  bytes[pe + 5] = static_cast<char>(0x86);
  return bytes;
}

// Bytes with no executable header, written where a DLL is expected.
const char kText[] = "This is a text file, not a library.\r\n";

// A broken engine setup: lay_out adds files to a folder that already holds the front as
// speechif.dll.
struct BrokenInstall {
  const char* name;
  std::function<void(const InstallFolder&)> lay_out;  // beside the front, copied as voxgate.dll
  const wchar_t* verdict;                             // must occur in the verdict
  const wchar_t* line;                                // a line of the report, or nullptr
};

// FALSE lets the copy overwrite a target that exists; a failed copy fails the test and names the
// source.
void copy(const InstallFolder& install, const std::wstring& source, const std::wstring& name) {
  EXPECT_TRUE(CopyFileW(source.c_str(), install.file(name).c_str(), FALSE)) << utf8(source);
}

// Each case leaves the front whole and breaks only the engine, voxgate2.dll, or a library the
// engine needs. The "engine missing" case adds nothing, so voxgate2.dll is absent.
const BrokenInstall kBrokenEngines[] = {
    {"engine missing", [](const InstallFolder&) {},
     L"Not ready: the engine, voxgate2.dll, is missing: the front loads it from ",
     L"Engine file: missing"},
    {"engine refuses its load",
     [](const InstallFolder& i) { copy(i, refusing_engine(), L"voxgate2.dll"); },
     L"Not ready: the front would not start, because the engine, voxgate2.dll, refused to start "
     L"(error 1114).",
     nullptr},
    {"engine is a text file", [](const InstallFolder& i) { i.write(L"voxgate2.dll", kText); },
     L"Not ready: the engine, voxgate2.dll, is not a Windows DLL at all",
     L"Engine file: not a Windows DLL at all (no executable headers: text, an archive or other "
     L"data)"},
    {"engine cut short",
     [](const InstallFolder& i) { i.write(L"voxgate2.dll", read_bytes(full_engine(), 1024)); },
     L"Not ready: the engine, voxgate2.dll, is a damaged or cut-short file", nullptr},
    {"engine built for x64",
     [](const InstallFolder& i) { i.write(L"voxgate2.dll", as_x64(full_engine())); },
     L"Not ready: the engine, voxgate2.dll, is a 64-bit (x64) DLL, which a 32-bit program cannot "
     L"load",
     nullptr},
    {"library of the engine missing",
     [](const InstallFolder& i) { copy(i, library_engine(), L"voxgate2.dll"); },
     L"Not ready: the front would not start: a library of the engine is missing: engcore.dll, "
     L"which voxgate2.dll needs, is neither beside the engine nor in the Windows system folders "
     L"or on PATH.",
     L"Library engcore.dll: missing, needed by voxgate2.dll"},
    {"library of the engine lacks a function",
     [](const InstallFolder& i) {
       // library_engine needs engcore.dll; engcore_old is a copy that lacks engcore_version.
       copy(i, library_engine(), L"voxgate2.dll");
       copy(i, engcore_old(), L"engcore.dll");
     },
     L"lacks what voxgate2.dll needs from it: engcore_version",
     L"Library engcore.dll: beside the engine, but it lacks what voxgate2.dll needs from it: "
     L"engcore_version"},
    {"library of the engine is a text file",
     [](const InstallFolder& i) {
       // The engine is sound; only its library is text.
       copy(i, library_engine(), L"voxgate2.dll");
       i.write(L"engcore.dll", kText);
     },
     L"engcore.dll, is not a Windows DLL at all", nullptr},
    {"library of the engine built for x64",
     [](const InstallFolder& i) {
       // The x64 header is written on the engine's library, not on the engine.
       copy(i, library_engine(), L"voxgate2.dll");
       i.write(L"engcore.dll", as_x64(engcore()));
     },
     L"engcore.dll, is a 64-bit (x64) DLL",
     L"Library engcore.dll: beside the engine, but it is a 64-bit (x64) DLL, which a 32-bit "
     L"program cannot load"},
};

// Each case gets a fresh folder. Whatever the engine's fault, every case expects exit 1 and the
// same front line with error 1114, while the verdict must name the real cause.
TEST(CheckExplainsFailures, EachBrokenEngineByItsCause) {
  for (const BrokenInstall& broken : kBrokenEngines) {
    SCOPED_TRACE(broken.name);
    // The whole front is copied under the name speechif.dll.
    const InstallFolder install(L"broken", {{front_dll(), L"speechif.dll"}});
    broken.lay_out(install);
    const CheckRun run = run_check(quoted(install.path()));
    EXPECT_EQ(run.exit_code, 1u) << run.output;
    expect_lines(run, {L"Front loads: no, it refused to start (error 1114)"});
    expect_in_verdict(run, broken.verdict);
    if (broken.line != nullptr) expect_lines(run, {broken.line});
  }
}

// A library beside the engine counts: the front loads the engine so that its folder is searched.
TEST(CheckExplainsFailures, LibraryBesideTheEngineIsFound) {
  // The front, the engine and its library lie in one folder, so the library is found beside the
  // engine.
  const InstallFolder install(L"library", {{front_dll(), L"speechif.dll"},
                                           {library_engine(), L"voxgate2.dll"},
                                           {engcore(), L"engcore.dll"}});
  const CheckRun run = run_check(quoted(install.path()));
  expect_lines(run, {L"Library engcore.dll: beside the engine"});
  // No "missing" may appear anywhere in the output, and the check passes with 0.
  EXPECT_EQ(run.output.find("missing"), std::string::npos) << run.output;
  EXPECT_EQ(run.exit_code, 0u) << "the front searches the engine's folder for its libraries\n"
                               << run.output;
}

// The front file is broken while a whole engine lies beside it.
struct BrokenFront {
  const char* name;
  std::function<void(const InstallFolder&)> lay_out;  // writes speechif.dll
  const wchar_t* verdict;
};

// Covers a text file, a cut-short copy, an x64 header, a program, and the engine copied under the
// front's name.
const BrokenFront kBrokenFronts[] = {
    {"a text file", [](const InstallFolder& i) { i.write(L"speechif.dll", kText); },
     L"Not ready: speechif.dll is not a Windows DLL at all"},
    {"cut short",
     [](const InstallFolder& i) { i.write(L"speechif.dll", read_bytes(front_dll(), 1024)); },
     L"Not ready: speechif.dll is a damaged or cut-short file"},
    {"built for x64", [](const InstallFolder& i) { i.write(L"speechif.dll", as_x64(front_dll())); },
     L"Not ready: speechif.dll is a 64-bit (x64) DLL, which a 32-bit program cannot load."},
    {"a program",
     [](const InstallFolder& i) { copy(i, test_folder() + L"voxgate-setup.exe", L"speechif.dll"); },
     L"Not ready: speechif.dll is a program (.exe), not a DLL."},
    {"the engine, not the front",
     [](const InstallFolder& i) { copy(i, full_engine(), L"speechif.dll"); },
     L"Not ready: the front is not installed: speechif.dll is a speech engine library, not the "
     L"front."},
};

TEST(CheckExplainsFailures, EachFileThatIsNoFront) {
  for (const BrokenFront& broken : kBrokenFronts) {
    SCOPED_TRACE(broken.name);
    const InstallFolder install(L"broken_front", {{full_engine(), L"voxgate2.dll"}});
    broken.lay_out(install);
    // Naming the file must give the exact verdict; naming the folder only has to give a verdict
    // that begins with "Not ready: the front ".
    const CheckRun by_file = run_check(quoted(install.file(L"speechif.dll")));
    EXPECT_EQ(by_file.exit_code, 1u) << by_file.output;
    expect_verdict(by_file, broken.verdict);
    const CheckRun by_folder = run_check(quoted(install.path()));
    EXPECT_EQ(by_folder.exit_code, 1u) << by_folder.output;
    expect_verdict(by_folder, L"Not ready: the front ");
  }
}

TEST(CheckExplainsFailures, NothingAtThePathGiven) {
  // The folder is there but empty, so the named file does not exist.
  const InstallFolder install(L"empty", {});
  const CheckRun run = run_check(quoted(install.file(L"voxgate.dll")));
  EXPECT_EQ(run.exit_code, 1u) << run.output;
  // The report still names the path it was given, on its "File: " line.
  expect_lines(run, {L"File: " + install.file(L"voxgate.dll")});
  expect_verdict(
      run, L"Not ready: there is no file or folder at " + install.file(L"voxgate.dll") + L".");
}

}  // namespace
}  // namespace check_test
