/*
 * Checks that the folder of the typed target exists, and refuses with kExitRefused, changing
 * nothing, when it does not. Otherwise it runs the uninstall plan through Win32FolderOps on that
 * folder, prints its outcome and returns the outcome's exit code.
 */
#include "uninstall_verb.h"

#include "install/target_path.h"
#include "install/uninstall_plan.h"
#include "install/win32_folder_ops.h"
#include "plumbing/file_paths.h"

namespace voxgate_setup {

int run_uninstall(const std::wstring& typed) {
  const TargetPath target = split_target(typed);
  if (!target.folder_exists)
    return print_outcome(
        {kExitRefused,
         {L"Not uninstalled, nothing changed: there is no folder " + target.folder + L".",
          L"Check the path: it is the library that the application loads, or "
          L"its folder."}});
  Win32FolderOps folder(target.folder, own_program());
  return print_outcome(uninstall(folder, target.folder, target.name));
}

}  // namespace voxgate_setup
