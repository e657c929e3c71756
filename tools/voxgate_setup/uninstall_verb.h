// voxgate-setup uninstall TARGET: TARGET is the installed front (under the engine's name) or a
// folder holding it, as the user typed it (a stray quote at its end already read as the folder).
// Returns an exit code of exit_codes.h and prints what it did or why it refused.
#pragma once

#include <string>

namespace voxgate_setup {

int run_uninstall(const std::wstring& target);

}  // namespace voxgate_setup
