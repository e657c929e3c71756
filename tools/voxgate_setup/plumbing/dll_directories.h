// Where the loader may look for the libraries that the setup program, and the fronts and engines
// it loads, load by name. Windows' standard search begins in the program's own folder and the
// current folder: for a program unpacked into Downloads, that lets any file dropped there run as
// the program, elevated for an install. The program imports only KnownDLLs, which the loader
// takes from the system folder alone, so nothing is searched before wmain; from its first line
// on, the search is kept to the system folder and, while a front is loaded, the front's folder.
#pragma once

#include <string>

namespace voxgate_setup {

// The first act of wmain: libraries loaded by name come from the system folder only
// (SetDefaultDllDirectories). Without that function (Windows 7 and Vista without update
// KB2533623) the current folder is taken out of the search instead (SetDllDirectoryW(L"")),
// and the program's own folder stays in it: docs/hardening.md says which Windows versions are safe.
void keep_library_search_to_system();

// Before a front is loaded, to check it or to prove an install: `folder` (the front's, which is
// its engine's) is searched too, after it has been searched for the front's own libraries and
// before the system folder, as an application whose program lies in that folder searches it.
void search_front_folder_too(const std::wstring& folder);

// LoadLibraryExW flags that load a DLL with its own libraries taken from its folder, then from the
// system folder; LOAD_WITH_ALTERED_SEARCH_PATH where the search flags are missing.
unsigned long own_folder_first_flags();

}  // namespace voxgate_setup
