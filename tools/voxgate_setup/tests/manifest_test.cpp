// voxgate-setup.exe carries a manifest that asks for asInvoker: without one, Windows takes a 32-bit
// program named "setup" for an installer and asks for elevation on every command. Read from the
// program's resources as Windows reads it: RT_MANIFEST, id 1.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "run_check.h"

namespace check_test {
namespace {

TEST(SetupManifest, AsksForAsInvoker) {
  const std::wstring program = test_folder() + L"voxgate-setup.exe";
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr) << "error " << GetLastError();
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(resource, nullptr) << "no RT_MANIFEST resource with id 1";
  const HGLOBAL loaded = LoadResource(module, resource);
  const DWORD size = SizeofResource(module, resource);
  ASSERT_NE(loaded, nullptr);
  const std::string manifest(static_cast<const char*>(LockResource(loaded)), size);
  FreeLibrary(module);
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos)
      << manifest;
  EXPECT_EQ(manifest.find("requireAdministrator"), std::string::npos) << manifest;
}

}  // namespace
}  // namespace check_test
