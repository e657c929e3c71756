// voxgate-setup's exit codes, the same for every command.
#pragma once

namespace voxgate_setup {

constexpr int kExitDone = 0;     // done, or already so: nothing to do
constexpr int kExitRefused = 1;  // refused or failed; nothing changed, or all of it was undone
constexpr int kExitUsage = 2;    // the command line was wrong; nothing was looked at or changed

}  // namespace voxgate_setup
