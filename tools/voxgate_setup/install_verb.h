// voxgate-setup install TARGET: TARGET is the engine library the application loads, or a folder
// holding it, as the user typed it (a stray quote at its end already read as the folder).
// Returns an exit code of exit_codes.h and prints what it did or why it refused.
#pragma once

#include <string>

namespace voxgate_setup {

int run_install(const std::wstring& target);

}  // namespace voxgate_setup
