// The install's file operations on a real folder, with the Windows file functions: copies are
// written and flushed (FlushFileBuffers) before they are renamed, and a file is replaced in one
// step (MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH), never deleted
// first and never through ReplaceFileW, which is two renames that can leave the target missing.
#pragma once

#include <string>

#include "install/folder_ops.h"

namespace voxgate_setup {

class Win32FolderOps : public FolderOps {
 public:
  // `folder` ends in a backslash. `program` is voxgate-setup.exe itself, which loads the front
  // in a process of its own for the proof.
  Win32FolderOps(std::wstring folder, std::wstring program)
      : folder_(std::move(folder)), program_(std::move(program)) {}

  std::vector<std::wstring> dll_names() override;
  FileError read(const std::wstring& name, Bytes* bytes) override;
  FileError open_for_change(const std::wstring& name) override;
  uint64_t free_bytes() override;
  FileError write_flushed(const std::wstring& name, const Bytes& bytes) override;
  FileError rename(const std::wstring& from, const std::wstring& to) override;
  FileError replace(const std::wstring& from, const std::wstring& to) override;
  FileError remove(const std::wstring& name) override;
  LoadProof prove_load(const std::wstring& name) override;
  void pause(unsigned milliseconds) override;

 private:
  std::wstring path(const std::wstring& name) const { return folder_ + name; }

  std::wstring folder_;
  std::wstring program_;
};

}  // namespace voxgate_setup
