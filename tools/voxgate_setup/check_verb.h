// voxgate-setup check [TARGET]: whether the front at TARGET (a file, or the folder holding it;
// by default the folder of voxgate-setup.exe) is ready, the verdict first.
#pragma once

#include <string>

namespace voxgate_setup {

// `target` "" means the program's own folder. Returns kExitDone when ready, else kExitRefused.
int run_check(const std::wstring& target);

}  // namespace voxgate_setup
