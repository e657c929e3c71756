/*
 * Opens a file read-only, maps it and hands the mapped bytes to read_pe_image, filling PeFile's
 * exists, readable and error fields along the way. A missing path or a folder stops with exists
 * false. An open, size or mapping failure keeps GetLastError. An empty file, or one over
 * 0x7FFFFFFF bytes, is readable but keeps the default kind kNotExecutable.
 */
#include "plumbing/pe_file.h"

#include <windows.h>

#include "plumbing/win32_handle.h"

namespace voxgate_setup {

PeFile read_pe_file(const std::wstring& path) {
  PeFile file;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  file.exists =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!file.exists) return file;

  const Handle handle = open_for_reading(path);
  LARGE_INTEGER size = {};
  if (!handle.valid() || !GetFileSizeEx(handle.get(), &size)) {
    file.error = GetLastError();
    return file;
  }
  file.readable = true;
  // CreateFileMappingW cannot map a zero-length file, so an empty file stops here.
  if (size.QuadPart == 0) return file;          // nothing to map: not an executable
  if (size.QuadPart > 0x7FFFFFFF) return file;  // no 32-bit DLL is that large

  const Handle mapping(CreateFileMappingW(handle.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  const void* view =
      mapping.valid() ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
  if (view == nullptr) {
    file.readable = false;
    file.error = GetLastError();
    return file;
  }
  file.image = read_pe_image(static_cast<const uint8_t*>(view), static_cast<size_t>(size.QuadPart));
  // The parsed image keeps its data in its own strings and vectors, which is why the view can be
  // unmapped before the image is returned.
  UnmapViewOfFile(view);
  return file;
}

}  // namespace voxgate_setup
