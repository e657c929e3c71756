// Paths as the setup program takes them: made full from the working directory, split into the
// folder (with its trailing backslash) and the file name after it; file names compared as Windows
// compares them, and the DLLs of a folder listed.
#pragma once

#include <string>
#include <vector>

namespace voxgate_setup {

// The full path (GetFullPathNameW); `path` itself when it cannot be made full.
std::wstring full_path(const std::wstring& path);

// A folder exists at `path`.
bool is_folder(const std::wstring& path);

// The folder part of a full path, with its trailing backslash, and the file name after it.
std::wstring folder_of(const std::wstring& path);
std::wstring file_name_of(const std::wstring& path);

// The running program's own full path, however long.
std::wstring own_program();

// The file name `name` is `expected`, in any letter case (as Windows matches file names).
bool same_file_name(const std::wstring& name, const wchar_t* expected);

// The names of the DLLs in `folder` (which ends in a backslash), sorted; no folders, and no
// names that match "*.dll" only through their short names.
std::vector<std::wstring> dll_names_in(const std::wstring& folder);

}  // namespace voxgate_setup
