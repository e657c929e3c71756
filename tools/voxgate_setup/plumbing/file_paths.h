// Paths as the setup program takes them: made full from the working directory, and split into
// the folder (with its trailing backslash) and the file name after it.
#pragma once

#include <string>

namespace voxgate_setup {

// The full path (GetFullPathNameW); `path` itself when it cannot be made full.
std::wstring full_path(const std::wstring& path);

// A folder exists at `path`.
bool is_folder(const std::wstring& path);

// The folder part of a full path, with its trailing backslash, and the file name after it.
std::wstring folder_of(const std::wstring& path);
std::wstring file_name_of(const std::wstring& path);

}  // namespace voxgate_setup
