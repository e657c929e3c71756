/*
 * Holds the help text as a table of lines and writes it out, along with the short reply to a wrong
 * command line. print_usage writes kUsage line by line to standard output. usage_error writes to
 * standard error and hands back the usage exit code for the caller to return.
 */
#include "usage.h"

#include "plumbing/exit_codes.h"
#include "plumbing/text_output.h"

namespace voxgate_setup {
namespace {

// One entry per output line, printed in order; the adjacent literals inside an entry join into a
// single line.
const wchar_t* const kUsage[] = {
    L"usage: voxgate-setup COMMAND",
    L"To set the speed and volume, check or install in a window instead, open "
    L"voxgate-settings.exe, in the same folder as this program.",
    L"Commands:",
    L"  install TARGET     puts the speech front in place of the engine library TARGET (the file "
    L"the application loads, or its folder); the original is kept as voxgate2.dll",
    L"  uninstall TARGET   puts the original engine library back in place of the front",
    L"  check [TARGET]     says whether the front is ready, and if not, why and what to do "
    L"(by default in the folder of this program); check --details TARGET gives every fact",
    L"  set speed N        speech speed in percent, 10 to 1000: 150 is one and a half times as "
    L"fast",
    L"  set volume N       volume in percent, 1 to 1000: 100 is unchanged, 50 is half as loud",
    L"  reset              removes the speed and volume settings: speech plays unchanged",
    L"  window             opens the settings window, voxgate-settings.exe",
    L"  --version          prints the version",
    L"Put a path with spaces in double quotes. Install and uninstall under Program Files need a "
    L"command prompt run as administrator; set and reset belong in an ordinary command prompt.",
    L"Exit code 0: done, or already so. 1: refused or failed, and nothing changed. 2: wrong "
    L"command line.",
};

}  // namespace

void print_usage() {
  for (const wchar_t* line : kUsage) write_line(Stream::kOut, line);
}

int usage_error(const std::wstring& what) {
  // The caller gives the fault without a final period and it is added here, so "Unknown command:
  // foo" is printed as "Unknown command: foo.".
  write_line(Stream::kError, what + L".");
  write_line(Stream::kError, L"Type voxgate-setup --help for the commands.");
  return kExitUsage;
}

}  // namespace voxgate_setup
