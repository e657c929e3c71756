// What install or uninstall reports: the exit code and the lines to print, the verdict first.
#pragma once

#include <string>
#include <vector>

#include "plumbing/exit_codes.h"

namespace voxgate_setup {

struct SetupOutcome {
  int exit_code = kExitDone;
  std::vector<std::wstring> lines;
};

}  // namespace voxgate_setup
