// What install or uninstall reports: the exit code and the lines to print, the verdict first.
#pragma once

#include <string>
#include <vector>

namespace voxgate_setup {

constexpr int kExitDone = 0;     // done, or already so
constexpr int kExitRefused = 1;  // refused or failed: nothing changed, or all put back

struct SetupOutcome {
  int exit_code = kExitDone;
  std::vector<std::wstring> lines;
};

}  // namespace voxgate_setup
