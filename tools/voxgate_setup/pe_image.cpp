/*
 * Parses a 32-bit PE DLL held in memory, with every read bounds-checked. It reports the image's
 * kind and machine, its exports with their ordinals and ordinal range, and its imported libraries
 * with their functions. Bytes reads at file offsets. Image turns relative virtual addresses into
 * file offsets through the section table, and read_exports and read_imports walk their tables
 * through it. provides and describe tell, for the library search, whether an image supplies an
 * imported function and how to name it.
 */
#include "pe_image.h"

#include <algorithm>

namespace voxgate_setup {
namespace {

constexpr uint16_t kPe32Magic = 0x010B;
constexpr uint16_t kFileIsDll = 0x2000;
constexpr uint32_t kDosNewHeaderOffset = 0x3C;
constexpr uint32_t kCoffHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
// Offsets in the PE32 optional header: the directory count at 92, and the data directories from
// 96.
constexpr uint32_t kPe32DirectoryCountOffset = 92;  // within the optional header
constexpr uint32_t kPe32DirectoriesOffset = 96;
constexpr size_t kDirectorySize = 8;  // address and size
constexpr uint32_t kExportDirectory = 0;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kImportDescriptorSize = 20;
// The high bit of a 32-bit thunk marks an import by ordinal.
constexpr uint32_t kImportByOrdinal = 0x80000000u;
// Bounds on table sizes, far above any real DLL's, so that garbage cannot make the check crawl.
constexpr uint32_t kMaxNames = 65536;
constexpr uint32_t kMaxImportedLibraries = 4096;
constexpr size_t kMaxNameLength = 4096;

// Filled from offsets 8, 12, 16 and 20 of a 40-byte section header.
struct Section {
  uint32_t address;
  uint32_t virtual_size;
  uint32_t raw_offset;
  uint32_t raw_size;
};

// Little-endian reads that fail, rather than read past the end, when the data is too short.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool u16(size_t offset, uint16_t* value) const {
    // Written as size_ - offset rather than offset + 2, so a huge offset cannot wrap. With offset
    // size_ - 1, only 1 byte remains and the read fails.
    if (offset > size_ || size_ - offset < 2) return false;
    *value = static_cast<uint16_t>(data_[offset] | data_[offset + 1] << 8);
    return true;
  }

  bool u32(size_t offset, uint32_t* value) const {
    if (offset > size_ || size_ - offset < 4) return false;
    *value = static_cast<uint32_t>(data_[offset]) | static_cast<uint32_t>(data_[offset + 1]) << 8 |
             static_cast<uint32_t>(data_[offset + 2]) << 16 |
             static_cast<uint32_t>(data_[offset + 3]) << 24;
    return true;
  }

  // A zero-terminated name that ends inside the data.
  bool name(size_t offset, std::string* value) const {
    if (offset >= size_) return false;
    // A name with no zero byte before the end of the data, or within 4096 bytes, fails.
    const size_t limit = std::min(size_, offset + kMaxNameLength);
    for (size_t end = offset; end < limit; ++end)
      if (data_[end] == 0) {
        value->assign(reinterpret_cast<const char*>(data_ + offset), end - offset);
        return true;
      }
    return false;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

class Image {
 public:
  Image(const Bytes& bytes, uint32_t headers_size, std::vector<Section> sections)
      : bytes_(bytes), headers_size_(headers_size), sections_(std::move(sections)) {}

  // The file offset of a relative virtual address; false when no part of the file holds it.
  bool offset_of(uint32_t rva, size_t* offset) const {
    // Addresses below the headers' size lie in the headers, which sit at the same offset in the
    // file.
    if (rva < headers_size_) {
      *offset = rva;
      return true;
    }
    for (const Section& s : sections_) {
      // The larger of the two sizes decides which section holds the address, so an address past
      // the raw data but inside the virtual size is found and then refused.
      const uint32_t span = std::max(s.virtual_size, s.raw_size);
      // Subtracting after the >= test avoids wrapping address + span.
      if (rva >= s.address && rva - s.address < span) {
        const uint32_t delta = rva - s.address;
        if (delta >= s.raw_size) return false;  // in the zero-filled tail: nothing on disk
        *offset = static_cast<size_t>(s.raw_offset) + delta;
        return true;
      }
    }
    return false;
  }

  bool u16_at(uint32_t rva, uint16_t* value) const {
    size_t offset = 0;
    return offset_of(rva, &offset) && bytes_.u16(offset, value);
  }
  bool u32_at(uint32_t rva, uint32_t* value) const {
    size_t offset = 0;
    return offset_of(rva, &offset) && bytes_.u32(offset, value);
  }
  bool name_at(uint32_t rva, std::string* value) const {
    size_t offset = 0;
    return offset_of(rva, &offset) && bytes_.name(offset, value);
  }

 private:
  Bytes bytes_;
  uint32_t headers_size_;
  std::vector<Section> sections_;
};

// Reads the export directory: ordinal base at 16, function count at 20, name count at 24, name
// table at 32, ordinal table at 36. Each name is paired with its entry in the ordinal table, and
// base plus that index gives its ordinal: base 1 and index 4 make ordinal 5.
bool read_exports(const Image& image, uint32_t rva, PeImage* out) {
  uint32_t names = 0;
  uint32_t name_table = 0;
  uint32_t ordinal_table = 0;
  // Any unreadable field, or more than kMaxNames names, fails the whole parse.
  if (!image.u32_at(rva + 16, &out->ordinal_base) || !image.u32_at(rva + 20, &out->ordinal_count) ||
      !image.u32_at(rva + 24, &names) || !image.u32_at(rva + 32, &name_table) ||
      !image.u32_at(rva + 36, &ordinal_table) || names > kMaxNames)
    return false;
  for (uint32_t i = 0; i < names; ++i) {
    uint32_t name_rva = 0;
    uint16_t index = 0;
    std::string name;
    if (!image.u32_at(name_table + 4 * i, &name_rva) ||
        !image.u16_at(ordinal_table + 2 * i, &index) || !image.name_at(name_rva, &name))
      return false;
    out->exports.emplace_back(std::move(name), out->ordinal_base + index);
  }
  return true;
}

bool read_import_functions(const Image& image, uint32_t thunks, ImportedLibrary* library) {
  // The thunk table ends at a zero entry. It fails when an entry cannot be read or no zero comes
  // within kMaxNames entries.
  for (uint32_t i = 0; i < kMaxNames; ++i) {
    uint32_t thunk = 0;
    if (!image.u32_at(thunks + 4 * i, &thunk)) return false;
    if (thunk == 0) return true;
    ImportedFunction function;
    // An ordinal import keeps the low 16 bits and an empty name, which provides and describe use
    // to tell it apart.
    if ((thunk & kImportByOrdinal) != 0)
      function.ordinal = thunk & 0xFFFF;
    else if (!image.name_at(thunk + 2, &function.name))  // after the two-byte hint
      return false;
    library->functions.push_back(std::move(function));
  }
  return false;
}

bool read_imports(const Image& image, uint32_t rva, PeImage* out) {
  for (uint32_t i = 0; i < kMaxImportedLibraries; ++i) {
    // Each descriptor has the lookup table at 0, the name at 12 and the address table at 16.
    const uint32_t descriptor = rva + kImportDescriptorSize * i;
    uint32_t lookup = 0;
    uint32_t name = 0;
    uint32_t bound = 0;
    if (!image.u32_at(descriptor, &lookup) || !image.u32_at(descriptor + 12, &name) ||
        !image.u32_at(descriptor + 16, &bound))
      return false;
    // An all-zero descriptor ends the table.
    if (name == 0 && lookup == 0 && bound == 0) return true;
    ImportedLibrary library;
    if (!image.name_at(name, &library.name) ||
        !read_import_functions(image, lookup != 0 ? lookup : bound, &library))
      return false;
    out->imports.push_back(std::move(library));
  }
  return false;
}

}  // namespace

PeImage read_pe_image(const uint8_t* data, size_t size) {
  PeImage out;
  const Bytes bytes(data, size);
  uint16_t mz = 0;
  // Without the MZ mark, kind stays at PeImage's default.
  if (!bytes.u16(0, &mz) || mz != 0x5A4D) return out;  // "MZ"
  uint32_t pe = 0;
  uint32_t signature = 0;
  // From here, a read that runs off the data leaves kTruncated; each later verdict overwrites it.
  out.kind = ImageKind::kTruncated;
  if (!bytes.u32(kDosNewHeaderOffset, &pe) || !bytes.u32(pe, &signature)) return out;
  if (signature != 0x00004550) {  // "PE\0\0"
    out.kind = ImageKind::kNotExecutable;
    return out;
  }
  // The COFF header follows the four-byte signature: machine at 0, section count at 2, optional
  // header size at 16, characteristics at 18.
  const size_t coff = static_cast<size_t>(pe) + 4;
  uint16_t section_count = 0;
  uint16_t optional_size = 0;
  uint16_t characteristics = 0;
  if (!bytes.u16(coff, &out.machine) || !bytes.u16(coff + 2, &section_count) ||
      !bytes.u16(coff + 16, &optional_size) || !bytes.u16(coff + 18, &characteristics))
    return out;
  if (out.machine != kMachineI386) {
    out.kind = ImageKind::kOtherMachine;
    return out;
  }
  const size_t optional = coff + kCoffHeaderSize;
  uint16_t magic = 0;
  uint32_t headers_size = 0;
  uint32_t directory_count = 0;
  // The headers' size is at 60 of the PE32 optional header.
  if (!bytes.u16(optional, &magic) || !bytes.u32(optional + 60, &headers_size) ||
      !bytes.u32(optional + kPe32DirectoryCountOffset, &directory_count))
    return out;
  // The optional header must be large enough for every declared directory: 16 directories need 96
  // + 8 * 16 = 224 bytes.
  if (magic != kPe32Magic || directory_count > 16 ||
      optional_size < kPe32DirectoriesOffset + kDirectorySize * directory_count) {
    out.kind = ImageKind::kMalformed;
    return out;
  }
  // An image without the DLL flag is a program.
  if ((characteristics & kFileIsDll) == 0) {
    out.kind = ImageKind::kProgram;
    return out;
  }

  std::vector<Section> sections;
  // The section table starts after the optional header's declared size, not after a fixed size.
  const size_t section_table = optional + optional_size;
  for (uint32_t i = 0; i < section_count; ++i) {
    const size_t header = section_table + kSectionHeaderSize * i;
    Section s{};
    if (!bytes.u32(header + 8, &s.virtual_size) || !bytes.u32(header + 12, &s.address) ||
        !bytes.u32(header + 16, &s.raw_size) || !bytes.u32(header + 20, &s.raw_offset))
      return out;
    sections.push_back(s);
  }
  const Image image(bytes, headers_size, std::move(sections));

  uint32_t export_rva = 0;
  uint32_t import_rva = 0;
  const size_t directories = optional + kPe32DirectoriesOffset;
  // Directories beyond the declared count are taken as absent, with address 0.
  if (directory_count > kExportDirectory &&
      !bytes.u32(directories + kDirectorySize * kExportDirectory, &export_rva))
    return out;
  if (directory_count > kImportDirectory &&
      !bytes.u32(directories + kDirectorySize * kImportDirectory, &import_rva))
    return out;
  // A failed export or import table leaves kind at kTruncated, so only a fully parsed image
  // reaches kDll32.
  if (export_rva != 0 && !read_exports(image, export_rva, &out)) return out;
  if (import_rva != 0 && !read_imports(image, import_rva, &out)) return out;
  out.kind = ImageKind::kDll32;
  return out;
}

// Name and ordinal must both match the same entry.
bool exports_at(const PeImage& image, const char* name, uint32_t ordinal) {
  for (const auto& [exported, at] : image.exports)
    if (exported == name && at == ordinal) return true;
  return false;
}

bool exports_name(const PeImage& image, const std::string& name) {
  for (const auto& exported : image.exports)
    if (exported.first == name) return true;
  return false;
}

bool provides(const PeImage& image, const ImportedFunction& function) {
  // An ordinal import is provided when it lies in [base, base + count): base 1 and count 10 cover
  // ordinals 1 to 10. The subtraction after the >= test cannot wrap.
  if (function.name.empty())
    return function.ordinal >= image.ordinal_base &&
           function.ordinal - image.ordinal_base < image.ordinal_count;
  // Names compare exactly, letter case included.
  return exports_name(image, function.name);
}

std::string describe(const ImportedFunction& function) {
  // A by-ordinal import reads, for example, "ordinal 7".
  return function.name.empty() ? "ordinal " + std::to_string(function.ordinal) : function.name;
}

}  // namespace voxgate_setup
