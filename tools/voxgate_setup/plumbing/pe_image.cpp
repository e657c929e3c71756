/*
 * Parses a PE file's headers from raw bytes to classify it. For a 32-bit x86 DLL it hands the
 * export, import and resource directories to the table readers, through a PeLayout built from the
 * section table. The checks run in a fixed order: MZ, PE signature, machine, optional-header
 * sanity, then the DLL flag; each failure picks a kind. The lookup helpers below binary-search the
 * sorted export and forwarder lists.
 */
#include "plumbing/pe_image.h"

#include <algorithm>

#include "plumbing/pe_layout.h"
#include "plumbing/pe_limits.h"
#include "plumbing/pe_table_readers.h"

namespace voxgate_setup {
namespace {

constexpr uint16_t kPe32Magic = 0x010B;
constexpr uint16_t kFileIsDll = 0x2000;
constexpr uint32_t kDosNewHeaderOffset = 0x3C;
constexpr uint32_t kCoffHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
constexpr uint32_t kPe32DirectoryCountOffset = 92;  // within the optional header
constexpr uint32_t kPe32DirectoriesOffset = 96;
constexpr size_t kDirectorySize = 8;  // address and size
constexpr uint32_t kExportDirectory = 0;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kResourceDirectory = 2;

struct Directory {
  uint32_t rva = 0;
  uint32_t size = 0;
};

// The `index`th data directory; absent (zero) when the header has fewer.
bool read_directory(const uint8_t* data, size_t size, size_t directories, uint32_t count,
                    uint32_t index, Directory* directory) {
  // A directory beyond the header's count keeps rva 0, which the caller treats as absent.
  if (index >= count) return true;
  const size_t at = directories + kDirectorySize * index;
  return read_u32(data, size, at, &directory->rva) &&
         read_u32(data, size, at + 4, &directory->size);
}

}  // namespace

PeImage read_pe_image(const uint8_t* data, size_t size) {
  PeImage out;
  uint16_t mz = 0;
  // Without "MZ" the image keeps the default kind kNotExecutable.
  if (!read_u16(data, size, 0, &mz) || mz != 0x5A4D) return out;  // "MZ"
  uint32_t pe = 0;
  uint32_t signature = 0;
  // Set in advance, so any short read from here on reports a cut file without further code.
  out.kind = ImageKind::kTruncated;
  // The DOS header's field at 0x3C gives the file offset of the PE signature.
  if (!read_u32(data, size, kDosNewHeaderOffset, &pe) || !read_u32(data, size, pe, &signature))
    return out;
  if (signature != 0x00004550) {  // "PE\0\0"
    out.kind = ImageKind::kNotExecutable;
    return out;
  }
  // The COFF header follows the 4-byte signature. It holds the machine at +0, the section count at
  // +2, the optional header size at +16 and the characteristics at +18.
  const size_t coff = static_cast<size_t>(pe) + 4;
  uint16_t section_count = 0;
  uint16_t optional_size = 0;
  uint16_t characteristics = 0;
  if (!read_u16(data, size, coff, &out.machine) ||
      !read_u16(data, size, coff + 2, &section_count) ||
      !read_u16(data, size, coff + 16, &optional_size) ||
      !read_u16(data, size, coff + 18, &characteristics))
    return out;
  if (out.machine != kMachineI386) {
    out.kind = ImageKind::kOtherMachine;
    return out;
  }
  const size_t optional = coff + kCoffHeaderSize;
  uint16_t magic = 0;
  uint32_t headers_size = 0;
  uint32_t directory_count = 0;
  if (!read_u16(data, size, optional, &magic) ||
      !read_u32(data, size, optional + 60, &headers_size) ||
      !read_u32(data, size, optional + kPe32DirectoryCountOffset, &directory_count))
    return out;
  // The declared optional header must hold every directory it counts: 16 directories need 96 + 8 ×
  // 16 = 224 bytes. Capping the count at 16 first keeps that product small.
  if (magic != kPe32Magic || directory_count > 16 ||
      optional_size < kPe32DirectoriesOffset + kDirectorySize * directory_count ||
      section_count > kMaxSections) {
    out.kind = ImageKind::kMalformed;
    return out;
  }
  // The DLL flag is tested only after the headers pass, so a broken .exe is reported as malformed,
  // not as a program.
  if ((characteristics & kFileIsDll) == 0) {
    out.kind = ImageKind::kProgram;
    return out;
  }

  std::vector<PeSection> sections;
  // The section table starts after the optional header's declared size, not after a fixed size.
  const size_t section_table = optional + optional_size;
  for (uint32_t i = 0; i < section_count; ++i) {
    const size_t header = section_table + kSectionHeaderSize * i;
    PeSection s{};
    // Within a 40-byte section header, the virtual size is at 8, the address at 12, the raw size
    // at 16 and the raw offset at 20.
    if (!read_u32(data, size, header + 8, &s.virtual_size) ||
        !read_u32(data, size, header + 12, &s.address) ||
        !read_u32(data, size, header + 16, &s.raw_size) ||
        !read_u32(data, size, header + 20, &s.raw_offset))
      return out;
    sections.push_back(s);
  }
  Directory exports;
  Directory imports;
  Directory resources;
  const size_t directories = optional + kPe32DirectoriesOffset;
  if (!read_directory(data, size, directories, directory_count, kExportDirectory, &exports) ||
      !read_directory(data, size, directories, directory_count, kImportDirectory, &imports) ||
      !read_directory(data, size, directories, directory_count, kResourceDirectory, &resources))
    return out;

  PeLayout layout(data, size, headers_size, std::move(sections));
  // The end is computed in 64 bits, so rva + size cannot wrap.
  const RvaRange export_range{exports.rva, uint64_t{exports.rva} + exports.size};
  // An rva of 0 means no such directory. Exports are read before imports, and the && stops at the
  // first failure.
  const bool read = (exports.rva == 0 || read_export_table(layout, export_range, &out)) &&
                    (imports.rva == 0 || read_import_table(layout, imports.rva, &out));
  // A reader that returned false without recording a reason still yields kMalformed. A fresh
  // PeImage keeps partly filled tables out of the result, and only the machine carries over.
  if (!read || layout.fault() != ImageKind::kDll32) {
    PeImage failed;
    failed.machine = out.machine;
    failed.kind = layout.fault() != ImageKind::kDll32 ? layout.fault() : ImageKind::kMalformed;
    return failed;
  }
  out.kind = ImageKind::kDll32;
  // The version is read after the fault check, so a broken version resource leaves the kind at
  // kDll32.
  if (resources.rva != 0) out.file_version = read_file_version(layout, resources.rva);
  return out;
}

namespace {

using ExportEntry = std::pair<std::string, uint32_t>;

bool name_before(const ExportEntry& entry, const std::string& name) { return entry.first < name; }

// The exports named `name`: more than one only in a file that names two slots alike.
std::pair<std::vector<ExportEntry>::const_iterator, std::vector<ExportEntry>::const_iterator> named(
    const PeImage& image, const std::string& name) {
  const auto first =
      std::lower_bound(image.exports.begin(), image.exports.end(), name, name_before);
  auto last = first;
  while (last != image.exports.end() && last->first == name) ++last;
  return {first, last};
}

}  // namespace

bool exports_at(const PeImage& image, const char* name, uint32_t ordinal) {
  const auto [first, last] = named(image, name);
  return std::any_of(first, last, [ordinal](const ExportEntry& e) { return e.second == ordinal; });
}

bool exports_name(const PeImage& image, const std::string& name) {
  const auto [first, last] = named(image, name);
  return first != last;
}

bool provides(const PeImage& image, const ImportedFunction& function) {
  if (function.name.empty())
    return function.ordinal >= image.ordinal_base &&
           function.ordinal - image.ordinal_base < image.ordinal_count;
  return exports_name(image, function.name);
}

const std::string* forwarder_of(const PeImage& image, const ImportedFunction& function) {
  uint32_t ordinal = function.ordinal;
  if (!function.name.empty()) {
    const auto [first, last] = named(image, function.name);
    if (first == last) return nullptr;
    // For an import by name, the first export with that name supplies the ordinal whose forwarder
    // is looked up.
    ordinal = first->second;
  }
  const auto found = std::lower_bound(
      image.forwarders.begin(), image.forwarders.end(), ordinal,
      [](const std::pair<uint32_t, std::string>& f, uint32_t wanted) { return f.first < wanted; });
  // The forwarders are sorted by ordinal, so lower_bound finds the only possible match.
  return found != image.forwarders.end() && found->first == ordinal ? &found->second : nullptr;
}

std::string describe(const ImportedFunction& function) {
  return function.name.empty() ? "ordinal " + std::to_string(function.ordinal) : function.name;
}

}  // namespace voxgate_setup
