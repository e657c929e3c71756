// Undoes an install: when the target is the front and voxgate2.dll beside it is not, voxgate2.dll
// goes in place of the target in one step, so the target is the original again, byte for byte,
// and voxgate2.dll is gone. A target that is not the front is left alone ("not installed").
#pragma once

#include <string>

#include "install/folder_ops.h"
#include "install/setup_outcome.h"

namespace voxgate_setup {

// `target`: the target's name in the folder, or "" to find the installed front among the
// folder's DLLs.
SetupOutcome uninstall(FolderOps& folder, const std::wstring& folder_path,
                       const std::wstring& target);

}  // namespace voxgate_setup
