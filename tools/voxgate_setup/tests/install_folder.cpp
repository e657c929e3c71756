/*
 * Resolves the paths of built test DLLs relative to the test program's folder, and implements
 * InstallFolder, which lives for one test. Its constructor clears and recreates a named folder in
 * the temporary folder and copies files into it, write adds generated files, and the destructor
 * deletes the whole tree.
 */
#include "install_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "run_check.h"
#include "test_files.h"

namespace check_test {
namespace {

std::wstring built(const std::wstring& relative) { return test_folder() + relative; }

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
  // The folder name comes only from `name`, so two InstallFolders with the same name alive at once
  // would share one folder.
  path_ = std::wstring(temp) + L"voxgate_setup_" + name;
  remove_tree(path_);  // whatever an interrupted run left
  EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "error " << GetLastError();
  // Failures are EXPECTs, not ASSERTs, so the test goes on with whatever files did copy; FALSE
  // lets a copy overwrite an existing file.
  for (const auto& [source, target] : files)
    EXPECT_TRUE(CopyFileW(source.c_str(), file(target).c_str(), FALSE))
        << "copy " << utf8(source) << " to " << utf8(file(target)) << ": error " << GetLastError();
}

// Removes the folder together with anything added through write.
InstallFolder::~InstallFolder() { remove_tree(path_); }

void InstallFolder::write(const std::wstring& name, const std::string& bytes) const {
  write_file(file(name), bytes);
}

}  // namespace check_test
