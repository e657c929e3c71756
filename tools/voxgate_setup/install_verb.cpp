/*
 * Installs the package's front into the folder the user named, and returns the exit code that
 * print_outcome gives for the result. It refuses before install is called in two cases:
 * split_target finds no such folder, or the front cannot be read from the running program's own
 * folder, or dll_kind does not take it for a front.
 */
#include "install_verb.h"

#include "install/install_plan.h"
#include "install/setup_files.h"
#include "install/target_path.h"
#include "install/win32_folder_ops.h"
#include "plumbing/file_paths.h"

namespace voxgate_setup {

int run_install(const std::wstring& typed) {
  const TargetPath target = split_target(typed);
  if (!target.folder_exists)
    return print_outcome(
        {kExitRefused,
         {L"Not installed, nothing changed: there is no folder " + target.folder + L".",
          L"Check the path: it is the speech engine library that the "
          L"application loads, or its folder."}});

  // The front that goes in is the package's own, beside this program.
  const std::wstring program = own_program();
  const std::wstring package = folder_of(program);
  Win32FolderOps package_folder(package, program);
  Bytes front;
  // A failed read and a file of another kind refuse alike, so install only ever receives a DLL
  // recognised as the front.
  if (package_folder.read(kPackageFrontName, &front) != 0 || dll_kind(front) != DllKind::kFront)
    return print_outcome({kExitRefused,
                          {L"Not installed, nothing changed: the front, voxgate.dll, is not "
                           L"beside voxgate-setup.exe in " +
                               package + L".",
                           L"Unpack the whole package again, so that voxgate.dll and "
                           L"voxgate-setup.exe lie in the same folder."}});

  Win32FolderOps folder(target.folder, program);
  return print_outcome(install(folder, target.folder, target.name, front));
}

}  // namespace voxgate_setup
