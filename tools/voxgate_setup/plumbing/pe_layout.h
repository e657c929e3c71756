// The bytes of a PE file and where its relative virtual addresses lie in them: the ground that
// the PE reader's table readers share (pe_exports.cpp, pe_imports.cpp, pe_version.cpp). Every
// read is checked against the file's size and against the section that holds the data. A read
// that fails records why, the first reason counting: kTruncated when the data lies past the end
// of the file or of its section's bytes, kMalformed when a table lies in the headers (where no
// linker puts one), points into itself or goes beyond a bound of pe_limits.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plumbing/pe_image.h"

namespace voxgate_setup {

// Little-endian reads at a file offset that fail, rather than read past the end.
bool read_u16(const uint8_t* data, size_t size, uint64_t offset, uint16_t* value);
bool read_u32(const uint8_t* data, size_t size, uint64_t offset, uint32_t* value);

struct PeSection {
  uint32_t address;
  uint32_t virtual_size;
  uint32_t raw_offset;
  uint32_t raw_size;
};

// A range of relative virtual addresses, [begin, end).
struct RvaRange {
  uint64_t begin = 0;
  uint64_t end = 0;
  bool holds(uint64_t rva) const { return rva >= begin && rva < end; }
};

class PeLayout {
 public:
  PeLayout(const uint8_t* data, size_t size, uint32_t headers_size,
           std::vector<PeSection> sections);

  // The file offset of the `length` bytes at `rva`, when all of them are in the file.
  bool span(uint64_t rva, uint64_t length, size_t* offset);

  bool u16_at(uint64_t rva, uint16_t* value);
  bool u32_at(uint64_t rva, uint32_t* value);

  // A zero-terminated name of at most kMaxNameLength bytes; all names read from the file
  // together stay within kMaxNameBytes.
  bool name_at(uint64_t rva, std::string* name);

  // Records `why` unless a reason is recorded already; always false, for `return fail(...)`.
  bool fail(ImageKind why);
  // kDll32 while every read has succeeded.
  ImageKind fault() const { return fault_; }
  size_t name_bytes() const { return name_bytes_; }

  const uint8_t* data() const { return data_; }

 private:
  const uint8_t* data_;
  size_t size_;
  uint32_t headers_size_;
  std::vector<PeSection> sections_;
  size_t name_bytes_ = 0;
  ImageKind fault_ = ImageKind::kDll32;
};

}  // namespace voxgate_setup
