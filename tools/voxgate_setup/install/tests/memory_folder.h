// A folder held in memory behind the install's file operations. A test can make any one change
// fail (and later ones succeed, so the work can roll back), or stop the work at any change as a
// crash or a power cut would: that change and every later one never happen, and a file being
// written keeps only its first half. After every change it checks that the watched bytes (the
// original engine's) are still whole in some file of the folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "install/folder_ops.h"

namespace setup_test {

using voxgate_setup::Bytes;
using voxgate_setup::FileError;
using voxgate_setup::LoadProof;

class MemoryFolder : public voxgate_setup::FolderOps {
 public:
  using Files = std::map<std::wstring, Bytes>;

  explicit MemoryFolder(Files files) : files_(std::move(files)) {}

  // Faults, counted over the changes (write, rename, replace, remove) of this folder's life.
  int fail_change = -1;  // this change fails with fail_error
  FileError fail_error = voxgate_setup::kAccessDenied;
  int crash_change = -1;  // the work stops at this change

  std::vector<FileError> open_results;  // results of open_for_change in turn, then 0
  std::map<std::wstring, FileError> read_errors;
  uint64_t free_space = uint64_t{1} << 30;
  std::vector<LoadProof> proofs;  // results of prove_load in turn, then loaded

  // The original's bytes: they must stay whole in some file after every change.
  Bytes watched;
  bool watched_lost = false;

  int changes = 0;  // changes asked for
  int opens = 0;
  int pauses = 0;
  int proofs_run = 0;
  std::vector<std::wstring> proved;  // the names prove_load loaded
  std::vector<Files> proved_files;   // the folder as each proof saw it

  const Files& files() const { return files_; }
  bool has(const std::wstring& name) const { return files_.count(name) != 0; }
  const Bytes& file(const std::wstring& name) const { return files_.at(name); }
  // A new run after a crash: the machine is up again, with no faults.
  void restart();

  std::vector<std::wstring> dll_names() override;
  FileError read(const std::wstring& name, Bytes* bytes) override;
  FileError open_for_change(const std::wstring& name) override;
  uint64_t free_bytes() override { return free_space; }
  FileError write_flushed(const std::wstring& name, const Bytes& bytes) override;
  FileError rename(const std::wstring& from, const std::wstring& to) override;
  FileError replace(const std::wstring& from, const std::wstring& to) override;
  FileError remove(const std::wstring& name) override;
  LoadProof prove_load(const std::wstring& name) override;
  void pause(unsigned) override { ++pauses; }

 private:
  enum class Fate { kHappens, kFails, kCrashed };
  Fate next_change();
  void check_watched();
  Files::iterator find(const std::wstring& name);

  Files files_;
  bool crashed_ = false;
};

}  // namespace setup_test
