// What install and uninstall share on Windows: the target as typed, split into its folder and
// file name (no name for a folder); the program's own path; the report printed, verdict first.
#pragma once

#include <string>

#include "install/setup_outcome.h"

namespace voxgate_setup {

struct TargetPath {
  std::wstring folder;  // full path, with its trailing backslash
  std::wstring name;    // "" when the target is a folder
  bool folder_exists = false;
};

TargetPath split_target(const std::wstring& typed);

// Prints the lines to standard output and returns the exit code.
int print_outcome(const SetupOutcome& outcome);

}  // namespace voxgate_setup
