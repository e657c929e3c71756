// A fresh folder under the temporary folder holding copies of the build's DLLs under the names
// an install gives them; removed again with everything in it at the end of the test.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace check_test {

// Built files, by their folder under the build tree.
std::wstring front_dll();        // voxgate.dll
std::wstring full_engine();      // the demo engine: all twelve names
std::wstring partial_engine();   // three of the twelve names
std::wstring refusing_engine();  // DllMain returns FALSE
std::wstring library_engine();   // imports engcore.dll
std::wstring engcore();          // exports engcore_version
std::wstring engcore_old();      // lacks engcore_version

class InstallFolder {
 public:
  // `files`: (source file, name in the folder).
  InstallFolder(const std::wstring& name,
                const std::vector<std::pair<std::wstring, std::wstring>>& files);
  ~InstallFolder();
  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;

  const std::wstring& path() const { return path_; }  // no trailing backslash
  std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }
  void write(const std::wstring& name, const std::string& bytes) const;

 private:
  std::wstring path_;
};

}  // namespace check_test
