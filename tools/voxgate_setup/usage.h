// voxgate-setup's usage text, and the answer to a wrong command line.
#pragma once

#include <string>

namespace voxgate_setup {

// Prints the commands to standard output (for --help).
void print_usage();

// Prints what was wrong and how to see the commands to standard error; returns kExitUsage.
int usage_error(const std::wstring& what);

}  // namespace voxgate_setup
