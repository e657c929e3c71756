// Files and folders for the setup program's Wine tests: a folder removed with everything in it, a
// file written whole or read back.
#pragma once

#include <cstddef>
#include <string>

namespace check_test {

// Removes `folder` (with or without its trailing backslash) and everything in it.
void remove_tree(const std::wstring& folder);

// Writes `bytes` as the whole file at `path`; a test failure when it cannot be created.
void write_file(const std::wstring& path, const std::string& bytes);

// The file's first `most` bytes, all of it by default; "" when it cannot be opened.
std::string read_bytes(const std::wstring& path, size_t most = std::string::npos);

}  // namespace check_test
