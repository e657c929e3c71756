// Reads a PE file from disk through a read-only mapping (pe_image.h), without loading it.
#pragma once

#include <string>

#include "plumbing/pe_image.h"

namespace voxgate_setup {

struct PeFile {
  bool exists = false;      // a file (not a folder) at that path
  bool readable = false;    // it could be opened and mapped
  unsigned long error = 0;  // GetLastError when it could not be
  PeImage image;
};

PeFile read_pe_file(const std::wstring& path);

}  // namespace voxgate_setup
