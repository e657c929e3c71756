#include "install_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "run_check.h"

namespace check_test {
namespace {

std::wstring built(const std::wstring& relative) { return test_folder() + relative; }

void remove_tree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        remove_tree(folder + L"\\" + name);
      else
        DeleteFileW((folder + L"\\" + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::wstring front_dll() { return built(L"voxgate.dll"); }
std::wstring full_engine() { return built(L"..\\demo-install\\voxgate2.dll"); }
std::wstring partial_engine() { return built(L"..\\check_fixtures\\partial_engine\\voxgate2.dll"); }
std::wstring refusing_engine() {
  return built(L"..\\check_fixtures\\refusing_engine\\voxgate2.dll");
}
std::wstring library_engine() { return built(L"..\\check_fixtures\\library_engine\\voxgate2.dll"); }
std::wstring engcore() { return built(L"..\\check_fixtures\\engcore\\engcore.dll"); }
std::wstring engcore_old() { return built(L"..\\check_fixtures\\engcore_old\\engcore.dll"); }

InstallFolder::InstallFolder(const std::wstring& name,
                             const std::vector<std::pair<std::wstring, std::wstring>>& files) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"voxgate_setup_" + name;
  remove_tree(path_);  // whatever an interrupted run left
  EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "error " << GetLastError();
  for (const auto& [source, target] : files)
    EXPECT_TRUE(CopyFileW(source.c_str(), file(target).c_str(), FALSE))
        << "copy " << utf8(source) << " to " << utf8(file(target)) << ": error " << GetLastError();
}

InstallFolder::~InstallFolder() { remove_tree(path_); }

void InstallFolder::write(const std::wstring& name, const std::string& bytes) const {
  const HANDLE handle =
      CreateFileW(file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "create " << utf8(file(name));
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(handle);
}

std::string file_head(const std::wstring& source, size_t size) {
  const HANDLE handle = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  std::string bytes(size, '\0');
  DWORD got = 0;
  if (handle != INVALID_HANDLE_VALUE) {
    ReadFile(handle, &bytes[0], static_cast<DWORD>(size), &got, nullptr);
    CloseHandle(handle);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace check_test
