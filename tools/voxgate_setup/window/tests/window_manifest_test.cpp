// voxgate-settings.exe's manifest, read from the program's resources as Windows reads it
// (RT_MANIFEST, id 1): asInvoker, the Common Controls 6 dependency that has Windows take
// comctl32.dll from its side-by-side store, and per-monitor DPI awareness.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "run_check.h"

namespace window_test {
namespace {

std::string settings_manifest() {
  const std::wstring program = check_test::test_folder() + L"voxgate-settings.exe";
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return {};
  std::string manifest;
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (resource != nullptr) {
    const HGLOBAL loaded = LoadResource(module, resource);
    manifest.assign(static_cast<const char*>(LockResource(loaded)),
                    SizeofResource(module, resource));
  }
  FreeLibrary(module);
  return manifest;
}

TEST(SettingsManifest, AsInvokerCommonControls6AndPerMonitorDpi) {
  const std::string manifest = settings_manifest();
  ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource with id 1";
  for (const char* part : {"<requestedExecutionLevel level=\"asInvoker\"",
                           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "publicKeyToken=\"6595b64144ccf1df\"", ">true/pm</dpiAware>",
                           ">PerMonitorV2, PerMonitor</dpiAwareness>"})
    EXPECT_NE(manifest.find(part), std::string::npos) << part << " missing from:\n" << manifest;
  EXPECT_EQ(manifest.find("requireAdministrator"), std::string::npos) << manifest;
}

}  // namespace
}  // namespace window_test
