// Installs the front in place of the engine's interface library that the application loads (the
// target): the original goes under the engine's name voxgate2.dll, the front under the target's
// name. The order keeps the original's bytes whole in at least one file of the folder at every
// moment, a crash or a power cut included, and running the same install again completes it:
//
//   1. copy the target to a temporary file in the folder and flush it to the disk;
//   2. rename that copy to voxgate2.dll (a voxgate2.dll identical to the target, left by an
//      interrupted run, is taken as it is);
//   3. write the front to another temporary file and flush it;
//   4. put it in place of the target in one step;
//   5. load the target, now the front, in a process of its own with a time limit; when that fails
//      or hangs, voxgate2.dll goes back in place of the target in one step.
//
// Nothing is deleted before it has a whole copy, and every check that can refuse (the files, the
// rights, a program that has the target loaded, the free space) runs before the first change.
#pragma once

#include <string>

#include "install/folder_ops.h"
#include "install/setup_outcome.h"

namespace voxgate_setup {

// `target`: the target's name in the folder, or "" to find it among the folder's DLLs.
// `folder_path`: the folder as the report names it. `package_front`: the bytes of the package's
// front, which the caller has checked to be a front.
SetupOutcome install(FolderOps& folder, const std::wstring& folder_path, const std::wstring& target,
                     const Bytes& package_front);

// How long a file that a program holds open is tried again: virus scanners hold new files for a
// moment.
constexpr unsigned kBusyRetries = 10;
constexpr unsigned kBusyPauseMs = 300;

// Opens the file for change, trying again for a while when a program has it open.
FileError open_for_change_with_retry(FolderOps& folder, const std::wstring& name);

}  // namespace voxgate_setup
