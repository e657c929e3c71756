#include "install/win32_folder_ops.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "install/load_proof.h"
#include "install/setup_files.h"
#include "plumbing/file_paths.h"
#include "plumbing/win32_handle.h"

namespace voxgate_setup {
namespace {

FileError last_error() {
  const DWORD error = GetLastError();
  return error != 0 ? error : ERROR_GEN_FAILURE;
}

constexpr DWORD kChunk = 1 << 20;

// Windows refuses to write, replace or delete a read-only file with access denied, as it refuses
// a user without rights; the two need different advice, so a refusal of a file that carries the
// mark is told as such.
FileError refusal_of(const std::wstring& file, FileError error) {
  if (error != ERROR_ACCESS_DENIED) return error;
  const DWORD attributes = GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0
             ? kFileReadOnly
             : error;
}

}  // namespace

std::vector<std::wstring> Win32FolderOps::dll_names() { return dll_names_in(folder_); }

FileError Win32FolderOps::read(const std::wstring& name, Bytes* bytes) {
  const DWORD attributes = GetFileAttributesW(path(name).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return ERROR_FILE_NOT_FOUND;  // a folder of that name is no file
  const Handle file = open_for_reading(path(name));
  LARGE_INTEGER size = {};
  if (!file.valid() || !GetFileSizeEx(file.get(), &size)) return last_error();
  if (size.QuadPart > 0x7FFFFFFF) return ERROR_FILE_TOO_LARGE;  // no 32-bit DLL is that large
  try {
    bytes->assign(static_cast<size_t>(size.QuadPart), 0);
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;  // a file near 2 GiB in a 32-bit process: refused, not a crash
  }
  size_t done = 0;
  while (done < bytes->size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(kChunk, bytes->size() - done));
    if (!ReadFile(file.get(), bytes->data() + done, want, &got, nullptr)) return last_error();
    if (got == 0) break;
    done += got;
  }
  bytes->resize(done);
  return 0;
}

FileError Win32FolderOps::open_for_change(const std::wstring& name) {
  // Writing and deleting: what replacing the file needs. Windows refuses both while a program has
  // the file loaded as a DLL, with a sharing violation.
  Handle file(CreateFileW(path(name).c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() ? 0 : refusal_of(path(name), last_error());
}

uint64_t Win32FolderOps::free_bytes() {
  ULARGE_INTEGER available = {};
  if (!GetDiskFreeSpaceExW(folder_.c_str(), &available, nullptr, nullptr))
    return ~uint64_t{0};  // unknown: the writes themselves will tell
  return available.QuadPart;
}

FileError Win32FolderOps::write_flushed(const std::wstring& name, const Bytes& bytes) {
  Handle file(CreateFileW(path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return last_error();
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(kChunk, bytes.size() - done));
    if (!WriteFile(file.get(), bytes.data() + done, want, &written, nullptr)) return last_error();
    if (written == 0) return ERROR_DISK_FULL;
    done += written;
  }
  if (!FlushFileBuffers(file.get())) return last_error();
  return file.close() ? 0 : last_error();
}

FileError Win32FolderOps::rename(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(path(from).c_str(), path(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0
                                                                                   : last_error();
}

FileError Win32FolderOps::replace(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(path(from).c_str(), path(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : refusal_of(path(to), last_error());
}

FileError Win32FolderOps::remove(const std::wstring& name) {
  return DeleteFileW(path(name).c_str()) ? 0 : refusal_of(path(name), last_error());
}

LoadProof Win32FolderOps::prove_load(const std::wstring& name) {
  return prove_load_in_child(program_, path(name), kLoadProofLimitMs);
}

void Win32FolderOps::pause(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace voxgate_setup
