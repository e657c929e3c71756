/*
 * Reads a file as a PE image by mapping it read-only and handing the view to read_pe_image.
 * exists, readable and error record how far it got. Handle closes the file and mapping handles on
 * every return. The view is unmapped right after parsing, so the returned image holds only what
 * read_pe_image copied out into its own strings and vectors.
 */
#include "pe_file.h"

#include <windows.h>

namespace voxgate_setup {
namespace {

// Closes a handle at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  // CreateFileW fails with INVALID_HANDLE_VALUE and CreateFileMappingW with null; both count as no
  // handle.
  ~Handle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

PeFile read_pe_file(const std::wstring& path) {
  PeFile file;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A directory counts as not existing.
  file.exists =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!file.exists) return file;

  const Handle handle(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size = {};
  // GetLastError is read straight after the failed call, before anything else can change it.
  if (!handle.valid() || !GetFileSizeEx(handle.get(), &size)) {
    file.error = GetLastError();
    return file;
  }
  file.readable = true;
  // Mapping an empty file fails, so it returns as readable with the image left at its default
  // kind.
  if (size.QuadPart == 0) return file;          // nothing to map: not an executable
  // This also keeps the size within size_t for the cast below in a 32-bit build.
  if (size.QuadPart > 0x7FFFFFFF) return file;  // no 32-bit DLL is that large

  // A maximum size of 0, 0 maps the whole file.
  const Handle mapping(CreateFileMappingW(handle.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  const void* view =
      mapping.valid() ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
  if (view == nullptr) {
    file.readable = false;
    file.error = GetLastError();
    return file;
  }
  file.image = read_pe_image(static_cast<const uint8_t*>(view), static_cast<size_t>(size.QuadPart));
  UnmapViewOfFile(view);
  return file;
}

}  // namespace voxgate_setup
