/*
 * Implements the test file helpers on the Win32 wide-character API, so paths outside the ANSI code
 * page work. remove_tree walks a folder depth-first and deletes files before the folders that hold
 * them. write_file and read_bytes each open their file once and close it before returning.
 */
#include "test_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "run_check.h"

namespace check_test {

void remove_tree(const std::wstring& folder) {
  // The separator is appended only when missing, so "C:\t" and "C:\t\" both search "C:\t\*".
  const std::wstring base = !folder.empty() && folder.back() == L'\\' ? folder : folder + L"\\";
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((base + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // The search lists the folder itself and its parent; recursing into them would climb out of
      // the tree.
      if (name == L"." || name == L"..") continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        remove_tree(base + name);
      else {
        // Windows deletes no read-only file, and some tests make one.
        SetFileAttributesW((base + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW((base + name).c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // Runs after the contents are gone, because RemoveDirectoryW removes only an empty folder;
  // failures are not reported.
  RemoveDirectoryW(folder.c_str());
}

void write_file(const std::wstring& path, const std::string& bytes) {
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "create " << utf8(path);
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(handle);
}

std::string read_bytes(const std::wstring& path, size_t most) {
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const size_t size = GetFileSize(handle, nullptr);
  // Reads the smaller of the file size and `most`; with the default npos that is the whole file.
  std::string bytes(size < most ? size : most, '\0');
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(handle, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(handle);
  // Shrinks to what was read, so a short read returns fewer bytes rather than trailing zeros.
  bytes.resize(got);
  return bytes;
}

}  // namespace check_test
