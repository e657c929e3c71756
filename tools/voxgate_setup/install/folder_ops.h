// The file operations that install and uninstall make in one folder, behind an interface so that
// tests can fail any step, or stop the work after any step as a crash or a power cut would. The
// Windows implementation is win32_folder_ops.h; the tests have a folder held in memory.
//
// Every operation names files by their name in that folder. Errors are Windows error codes, 0 for
// success, so that the words for them (file_error_words.h) are the same for the real folder and
// for the one in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace voxgate_setup {

using Bytes = std::vector<uint8_t>;
using FileError = uint32_t;

constexpr FileError kFileNotFound = 2;       // ERROR_FILE_NOT_FOUND
constexpr FileError kPathNotFound = 3;       // ERROR_PATH_NOT_FOUND
constexpr FileError kAccessDenied = 5;       // ERROR_ACCESS_DENIED
constexpr FileError kWriteProtected = 19;    // ERROR_WRITE_PROTECT
constexpr FileError kSharingViolation = 32;  // ERROR_SHARING_VIOLATION
constexpr FileError kLockViolation = 33;     // ERROR_LOCK_VIOLATION
constexpr FileError kHandleDiskFull = 39;    // ERROR_HANDLE_DISK_FULL
constexpr FileError kDiskFull = 112;         // ERROR_DISK_FULL
constexpr FileError kAlreadyExists = 183;    // ERROR_ALREADY_EXISTS
constexpr FileError kUserMappedFile = 1224;  // ERROR_USER_MAPPED_FILE
constexpr FileError kFileReadOnly = 6009;    // ERROR_FILE_READ_ONLY

// How loading the installed front in a process of its own ended.
struct LoadProof {
  bool loaded = false;
  std::wstring why;  // when it did not: in words, for the report
};

class FolderOps {
 public:
  virtual ~FolderOps() = default;

  // The names of the folder's files that end in ".dll", in a fixed order.
  virtual std::vector<std::wstring> dll_names() = 0;

  // The whole file. kFileNotFound when there is none of that name.
  virtual FileError read(const std::wstring& name, Bytes* bytes) = 0;

  // Opens the file for writing and deleting and closes it again, changing nothing: the test that
  // tells, before anything is changed, whether the file may be replaced (a loaded DLL may not).
  virtual FileError open_for_change(const std::wstring& name) = 0;

  // Free bytes on the folder's drive, as far as this user may use them.
  virtual uint64_t free_bytes() = 0;

  // Creates the file, or empties it if it is there, writes `bytes` and flushes them to the disk.
  virtual FileError write_flushed(const std::wstring& name, const Bytes& bytes) = 0;

  // Gives the file `from` the name `to` in one step; fails when `to` exists.
  virtual FileError rename(const std::wstring& from, const std::wstring& to) = 0;

  // Puts the file `from` in place of `to` in one step, written through to the disk: at every
  // moment `to` is either the old file or the new one, and `from` is gone afterwards.
  virtual FileError replace(const std::wstring& from, const std::wstring& to) = 0;

  virtual FileError remove(const std::wstring& name) = 0;

  // Loads the DLL `name` in a process of its own, with a time limit.
  virtual LoadProof prove_load(const std::wstring& name) = 0;

  // Waits before an operation is tried again.
  virtual void pause(unsigned milliseconds) = 0;
};

}  // namespace voxgate_setup
