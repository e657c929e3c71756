/*
 * Implements bounds-checked little-endian reads and PeLayout's translation of RVAs to file offsets
 * through the section table. Every PeLayout read goes through span, which finds the section
 * holding the RVA and requires the whole length to lie within that section's raw bytes and within
 * the file. Failures go through fail, which keeps only the first reason, so a later failure in the
 * same parse does not overwrite it.
 */
#include "plumbing/pe_layout.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "plumbing/pe_limits.h"

namespace voxgate_setup {

bool read_u16(const uint8_t* data, size_t size, uint64_t offset, uint16_t* value) {
  // The test offset > size comes first, so size - offset never underflows.
  if (offset > size || size - offset < 2) return false;
  *value = static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
  return true;
}

bool read_u32(const uint8_t* data, size_t size, uint64_t offset, uint32_t* value) {
  if (offset > size || size - offset < 4) return false;
  *value = static_cast<uint32_t>(data[offset]) | static_cast<uint32_t>(data[offset + 1]) << 8 |
           static_cast<uint32_t>(data[offset + 2]) << 16 |
           static_cast<uint32_t>(data[offset + 3]) << 24;
  return true;
}

PeLayout::PeLayout(const uint8_t* data, size_t size, uint32_t headers_size,
                   std::vector<PeSection> sections)
    : data_(data), size_(size), headers_size_(headers_size), sections_(std::move(sections)) {}

bool PeLayout::span(uint64_t rva, uint64_t length, size_t* offset) {
  for (const PeSection& s : sections_) {
    // A section covers the larger of its virtual and raw sizes. An RVA in the zero-filled tail
    // matches here and is then rejected as truncated, rather than searched for in later sections.
    const uint64_t extent = std::max(s.virtual_size, s.raw_size);
    if (rva < s.address || rva - s.address >= extent) continue;
    const uint64_t delta = rva - s.address;
    // Past the section's bytes (in its zero-filled tail, or beyond it) nothing is on disk.
    if (length > s.raw_size || delta > s.raw_size - length) return fail(ImageKind::kTruncated);
    const uint64_t at = uint64_t{s.raw_offset} + delta;
    if (at > size_ || size_ - at < length) return fail(ImageKind::kTruncated);
    *offset = static_cast<size_t>(at);
    return true;
  }
  // The headers are mapped too, but no linker puts a table there: bytes of the headers read as a
  // table are a lie.
  return fail(rva < headers_size_ ? ImageKind::kMalformed : ImageKind::kTruncated);
}

bool PeLayout::u16_at(uint64_t rva, uint16_t* value) {
  size_t offset = 0;
  return span(rva, 2, &offset) && read_u16(data_, size_, offset, value);
}

bool PeLayout::u32_at(uint64_t rva, uint32_t* value) {
  size_t offset = 0;
  return span(rva, 4, &offset) && read_u32(data_, size_, offset, value);
}

bool PeLayout::name_at(uint64_t rva, std::string* name) {
  size_t offset = 0;
  if (!span(rva, 1, &offset)) return false;
  // At most kMaxNameLength + 1 bytes are scanned for the terminator. Reaching the cap without one
  // makes the file malformed; reaching the file's end first makes it truncated.
  const size_t most = std::min(size_ - offset, kMaxNameLength + 1);
  const void* end = std::memchr(data_ + offset, 0, most);
  if (end == nullptr)
    return fail(most == kMaxNameLength + 1 ? ImageKind::kMalformed : ImageKind::kTruncated);
  const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data_ + offset));
  // The name must lie in its section too, its terminator included.
  if (!span(rva, length + 1, &offset)) return false;
  // The running total is compared by subtraction, so adding a long name cannot overflow.
  if (length > kMaxNameBytes - name_bytes_) return fail(ImageKind::kMalformed);
  name_bytes_ += length;
  name->assign(reinterpret_cast<const char*>(data_ + offset), length);
  return true;
}

bool PeLayout::fail(ImageKind why) {
  if (fault_ == ImageKind::kDll32) fault_ = why;
  return false;
}

}  // namespace voxgate_setup
