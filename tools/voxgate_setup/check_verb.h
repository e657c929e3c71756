// voxgate-setup check [--details] [TARGET]: whether the front at TARGET (a file, or the folder
// holding it; by default the folder of voxgate-setup.exe) is ready, the verdict first.
#pragma once

#include <string>

namespace voxgate_setup {

// `target` "" means the program's own folder. `details`: every fact, with paths, registry types
// and error numbers, rather than the short report. Returns kExitDone when ready, else
// kExitRefused; kExitUsage when, without a target, the program's own folder is the package's.
int run_check(const std::wstring& target, bool details);

struct CheckReport {
  std::wstring text;  // the lines run_check prints, each ending in CR LF
  int exit_code = 0;
};

// What run_check prints, for the settings window's report.
CheckReport check_report(const std::wstring& target, bool details);

}  // namespace voxgate_setup
