// voxgate-setup check on files built to make a reader crawl, hoard memory or loop
// (hostile_images.h): as the engine, or as a library of the engine, each is reported in the
// verdict as a damaged file; libraries that forward a function to each other in a loop are
// reported as such, and the front above them is not loaded (the loader would recurse until the
// check crashed). A library that imports itself is read through once: the loader accepts it, and
// so does the check. Each check runs under a watchdog, so a hang fails the case instead of the
// whole test program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "hostile_images.h"
#include "install_folder.h"
#include "run_check.h"

namespace check_test {
namespace {

using setup_test::HostileImage;

constexpr uint32_t kWatchdogMs = 60000;  // far beyond any check; a hung one is ended

const wchar_t kMalformedWords[] = L"a damaged file (its headers or tables contradict each other)";

std::string as_text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

CheckRun check_with_watchdog(const std::wstring& folder) {
  const CheckRun run = vox_test::run_program(
      quoted(test_folder() + L"voxgate-setup.exe") + L" check --details " + quoted(folder),
      kWatchdogMs);
  EXPECT_FALSE(run.timed_out) << "the check hung";
  return run;
}

TEST(CheckOnHostileFiles, EachAsTheEngineIsADamagedFile) {
  for (const HostileImage& hostile : setup_test::malformed_images()) {
    SCOPED_TRACE(hostile.name);
    const InstallFolder install(L"hostile engine", {{front_dll(), L"speechif.dll"}});
    install.write(L"voxgate2.dll", as_text(hostile.bytes));
    const CheckRun run = check_with_watchdog(install.path());
    EXPECT_EQ(run.exit_code, 1u) << run.output;
    expect_in_verdict(run,
                      std::wstring(L"Not ready: the engine, voxgate2.dll, is ") + kMalformedWords);
    expect_lines(run, {std::wstring(L"Engine file: ") + kMalformedWords});
  }
}

TEST(CheckOnHostileFiles, EachAsALibraryOfTheEngineIsADamagedFile) {
  for (const HostileImage& hostile : setup_test::malformed_images()) {
    SCOPED_TRACE(hostile.name);
    const InstallFolder install(
        L"hostile library", {{front_dll(), L"speechif.dll"}, {library_engine(), L"voxgate2.dll"}});
    install.write(L"engcore.dll", as_text(hostile.bytes));
    const CheckRun run = check_with_watchdog(install.path());
    EXPECT_EQ(run.exit_code, 1u) << run.output;
    expect_in_verdict(run, L"a library of the engine, " + install.file(L"engcore.dll") + L", is " +
                               kMalformedWords);
  }
}

struct ForwarderLoop {
  const char* name;
  std::vector<std::pair<std::wstring, std::vector<uint8_t>>> libraries;  // beside the engine
};

TEST(CheckOnHostileFiles, ForwardersInALoopAreReportedAndTheFrontIsNotLoaded) {
  using setup_test::forwarding_library;
  const ForwarderLoop kLoops[] = {
      {"between two libraries",
       {{L"engcore.dll", forwarding_library("engcore.dll", "engcore_version", "engaux")},
        {L"engaux.dll", forwarding_library("engaux.dll", "engcore_version", "ENGCORE")}}},
      {"a library forwarding to itself",
       {{L"engcore.dll", forwarding_library("engcore.dll", "engcore_version", "engcore")}}},
  };
  for (const ForwarderLoop& loop : kLoops) {
    SCOPED_TRACE(loop.name);
    const InstallFolder install(
        L"forwarder loop", {{front_dll(), L"speechif.dll"}, {library_engine(), L"voxgate2.dll"}});
    for (const auto& [name, bytes] : loop.libraries) install.write(name, as_text(bytes));
    const CheckRun run = check_with_watchdog(install.path());
    EXPECT_EQ(run.exit_code, 1u) << run.output;
    expect_in_verdict(run, L"Not ready: the front would not start: a library of the engine, " +
                               install.file(L"engcore.dll") +
                               L", forwards what voxgate2.dll needs from it in a loop between "
                               L"libraries that never reaches the code, which crashes the "
                               L"loader: engcore_version.");
    expect_lines(run, {L"Front loads: not tried, since a library of its engine forwards in a "
                       L"loop, which would crash this program",
                       L"Library engcore.dll: beside the engine, but it forwards what "
                       L"voxgate2.dll needs from it in a loop that never reaches the code: "
                       L"engcore_version"});
  }
}

TEST(CheckOnHostileFiles, ALibraryThatImportsItselfIsReadThroughOnce) {
  const InstallFolder install(
      L"self import", {{front_dll(), L"speechif.dll"}, {library_engine(), L"voxgate2.dll"}});
  install.write(L"engcore.dll",
                as_text(setup_test::self_importing_library("engcore.dll", "engcore_version")));
  const CheckRun run = check_with_watchdog(install.path());
  EXPECT_EQ(run.exit_code, 0u) << "the loader takes a library that imports itself\n" << run.output;
  expect_lines(run, {L"Library engcore.dll: beside the engine", L"Front loads: yes"});
}

}  // namespace
}  // namespace check_test
