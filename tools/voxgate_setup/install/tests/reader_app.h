// A reader application's folder under Program Files, as users have one: its speech engine library
// speechif.dll (the test engine) beside it. The test process itself plays the application: it
// loads speechif.dll, speaks a known script and counts the samples its callback hears.
#pragma once

#include <map>
#include <string>

#include "test_files.h"

namespace setup_test {

using check_test::read_bytes;  // the whole file

// Built files beside the test program.
std::wstring test_engine();      // records calls and plays a script: exports fixture_state
std::wstring other_engine();     // the test engine with fewer names: another engine
std::wstring refusing_engine();  // DllMain returns FALSE
std::wstring hanging_engine();   // DllMain never returns
std::wstring package_front();    // voxgate.dll beside voxgate-setup.exe
std::wstring engine_library();   // engcore.dll: a DLL without spcSynSpeak

using Snapshot = std::map<std::wstring, std::string>;  // file name to its bytes

class ReaderAppFolder {
 public:
  // C:\Program Files (x86)\Reader App <name>\ with `engine` copied in as speechif.dll.
  ReaderAppFolder(const std::wstring& name, const std::wstring& engine);
  ~ReaderAppFolder();
  ReaderAppFolder(const ReaderAppFolder&) = delete;
  ReaderAppFolder& operator=(const ReaderAppFolder&) = delete;

  const std::wstring& path() const { return path_; }  // with its trailing backslash
  std::wstring file(const std::wstring& name) const { return path_ + name; }
  void copy_in(const std::wstring& source, const std::wstring& name) const;
  void write(const std::wstring& name, const std::string& bytes) const;
  Snapshot snapshot() const;

  // Loads speechif.dll as the application does, speaks `samples` samples of a tone through it
  // and returns how many samples the application's callback heard; -1 when it did not load.
  long samples_heard(size_t samples) const;

 private:
  std::wstring path_;
};

std::string describe(const Snapshot& files);

}  // namespace setup_test
