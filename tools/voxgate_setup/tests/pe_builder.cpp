/*
 * Lays out a 32-bit DLL in two parts. build_dll first fills one section buffer in order with a
 * code stub, the export directory and its three tables, the import descriptors with their thunk
 * arrays and names, and an optional version resource, taking each RVA as kSectionRva plus the
 * buffer's size at that moment. It then writes a 0x200-byte header block whose data directories
 * point at those RVAs and which describes the single section, and appends the section and any
 * trailing bytes. The RVAs returned in BuiltDll let tests find and overwrite tables afterwards.
 */
#include "pe_builder.h"

#include <cstring>

namespace setup_test {
namespace {

using Bytes = std::vector<uint8_t>;

void pad4(Bytes& bytes) {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

void append16(Bytes& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// A block of a version resource: its header, key, value and children, padded to 4 bytes.
Bytes version_block(const std::u16string& key, uint16_t type, const Bytes& value,
                    uint16_t value_length, const Bytes& children) {
  // The six header bytes (length, value length, type) are reserved here and filled once the
  // block's size is known.
  Bytes block(6, 0);
  for (char16_t c : key) append16(block, c);
  append16(block, 0);
  pad4(block);
  block.insert(block.end(), value.begin(), value.end());
  pad4(block);
  block.insert(block.end(), children.begin(), children.end());
  // The length counts the block up to the end of its children but not the final padding, since
  // pad4 runs only afterwards.
  put16(block, 0, static_cast<uint32_t>(block.size()));
  put16(block, 2, value_length);
  put16(block, 4, type);
  pad4(block);
  return block;
}

// VS_VERSION_INFO with one string table (US English, Unicode) holding FileVersion.
Bytes version_info(const std::u16string& file_version) {
  Bytes text;
  for (char16_t c : file_version) append16(text, c);
  append16(text, 0);
  // The value length is counted in UTF-16 units including the terminator: "1.2" gives 4.
  const Bytes version =
      version_block(u"FileVersion", 1, text, static_cast<uint16_t>(file_version.size() + 1), {});
  const Bytes table = version_block(u"040904b0", 1, {}, 0, version);
  const Bytes strings = version_block(u"StringFileInfo", 1, {}, 0, table);
  // The same language and code page as the table key 040904b0, stored as two little-endian words.
  const Bytes translation = version_block(u"Translation", 0, {0x09, 0x04, 0xB0, 0x04}, 4, {});
  const Bytes var_info = version_block(u"VarFileInfo", 1, {}, 0, translation);
  Bytes fixed(52, 0);
  // The fixed part starts with the VS_FIXEDFILEINFO signature and structure version; every version
  // number in it stays 0, so only the string table carries a version.
  put32(fixed, 0, 0xFEEF04BDu);
  put32(fixed, 4, 0x00010000u);
  Bytes children = strings;
  children.insert(children.end(), var_info.begin(), var_info.end());
  return version_block(u"VS_VERSION_INFO", 0, fixed, 52, children);
}

}  // namespace

// Stores the low 16 bits of value little-endian; at + 1 must lie inside bytes.
void put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

BuiltDll build_dll(const PeDll& dll) {
  std::vector<uint8_t> s;  // the section's data
  // An RVA is a position in s plus kSectionRva, where the section is mapped; called before an
  // append, it gives the RVA of what is appended next.
  auto rva = [&s] { return kSectionRva + static_cast<uint32_t>(s.size()); };
  // Appends n zero bytes and returns their offset, which stays valid as s grows, unlike a pointer
  // into it.
  auto grow = [&s](size_t n) {
    const size_t at = s.size();
    s.resize(at + n);
    return at;
  };
  auto add_string = [&](const std::string& text) {
    const uint32_t at = rva();
    s.insert(s.end(), text.begin(), text.end());
    s.push_back(0);
    return at;
  };
  BuiltDll built;
  built.code_rva = rva();
  // mov eax, 1; ret: every exported function returns 1 (a version, a success), then padding.
  s = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3};
  // The 0xCC padding puts the tables after 16 bytes of code.
  s.resize(16, 0xCC);

  uint32_t count = 1;
  // count is the highest ordinal, at least 1, so the address table has a slot for every ordinal
  // from 1 up, and unnamed slots still point at the code: ordinals 1 and 7 give 7 slots.
  for (const PeExport& e : dll.exports) count = e.ordinal > count ? e.ordinal : count;
  built.export_rva = rva();
  const size_t directory = grow(40);
  const uint32_t functions = rva();
  const size_t functions_at = grow(size_t{count} * 4);
  for (size_t i = 0; i < count; ++i) put32(s, functions_at + 4 * i, built.code_rva);
  built.export_names_rva = rva();
  const size_t names_at = grow(dll.exports.size() * 4);
  const uint32_t ordinals = rva();
  const size_t ordinals_at = grow(dll.exports.size() * 2);
  for (size_t i = 0; i < dll.exports.size(); ++i) {
    const PeExport& e = dll.exports[i];
    // The ordinal table stores each ordinal minus the base of 1: ordinal 12 is stored as 11.
    put16(s, ordinals_at + 2 * i, e.ordinal - 1);
    put32(s, names_at + 4 * i, add_string(e.name));
    // A forwarder's slot is repointed at its "library.function" string; the string is added before
    // export_size is measured, so it lies inside the export directory's range, which is how a
    // loader tells a forwarder from code.
    if (!e.forward_to.empty())
      put32(s, functions_at + 4 * size_t{e.ordinal - 1}, add_string(e.forward_to));
  }
  put32(s, directory + 12, add_string(dll.name));
  put32(s, directory + 16, 1);  // base
  put32(s, directory + 20, count);
  put32(s, directory + 24, static_cast<uint32_t>(dll.exports.size()));
  put32(s, directory + 28, functions);
  put32(s, directory + 32, built.export_names_rva);
  put32(s, directory + 36, ordinals);
  const uint32_t export_size = rva() - built.export_rva;  // forwarders lie inside it

  // One 20-byte descriptor per library plus a zeroed terminator: two libraries give 60 bytes.
  const uint32_t descriptors_size = static_cast<uint32_t>((dll.imports.size() + 1) * 20);
  if (!dll.imports.empty()) {
    built.import_rva = rva();
    const size_t descriptors = grow(descriptors_size);  // the last one is the terminator
    for (size_t d = 0; d < dll.imports.size(); ++d) {
      const PeImport& import = dll.imports[d];
      const uint32_t thunks = rva();
      // Each thunk array ends with a zero entry, hence one slot more than there are functions.
      const size_t thunks_at = grow((import.functions.size() + 1) * 4);
      put32(s, descriptors + 20 * d, thunks);
      put32(s, descriptors + 20 * d + 12, add_string(import.library));
      // The lookup table and the address table are the same array in the file; the loader
      // overwrites the address table with addresses, which is why the section is writable.
      put32(s, descriptors + 20 * d + 16, thunks);
      for (size_t f = 0; f < import.functions.size(); ++f) {
        const PeImportedFunction& function = import.functions[f];
        if (function.name.empty()) {
          // Bit 31 marks an import by ordinal, so this entry needs no name.
          put32(s, thunks_at + 4 * f, 0x80000000u | function.ordinal);
          continue;
        }
        // A by-name entry points at a hint word, left 0, followed by the name.
        const uint32_t by_name = rva();
        grow(2);  // hint
        add_string(function.name);
        put32(s, thunks_at + 4 * f, by_name);
      }
    }
  }

  uint32_t resources = 0;
  uint32_t resources_size = 0;
  if (!dll.file_version.empty()) {
    // Root, type RT_VERSION (16), name 1, language 0x409: three directories of one entry each.
    while (s.size() % 4 != 0) s.push_back(0);
    resources = rva();
    // 88 bytes: three 16-byte directory headers, each followed by one 8-byte entry (72 bytes),
    // then the 16-byte data entry at offset 72.
    const size_t root = grow(88);
    // A set high bit marks an offset to a subdirectory, here at 24 and 48; the last entry points
    // at the data entry at 72 without it.
    const uint32_t entries[3][2] = {{16, 0x80000000u | 24}, {1, 0x80000000u | 48}, {0x409, 72}};
    for (size_t level = 0; level < 3; ++level) {
      put16(s, root + 24 * level + 14, 1);  // one entry with a number
      put32(s, root + 24 * level + 16, entries[level][0]);
      put32(s, root + 24 * level + 20, entries[level][1]);
    }
    const std::vector<uint8_t> info = version_info(dll.file_version);
    // The data entry holds the version info's RVA and size; its code page and reserved fields stay
    // 0.
    put32(s, root + 72, rva());
    put32(s, root + 76, static_cast<uint32_t>(info.size()));
    s.insert(s.end(), info.begin(), info.end());
    resources_size = rva() - resources;
  }

  std::vector<uint8_t>& b = built.bytes;
  b.assign(kHeadersSize, 0);
  b[0] = 'M';
  b[1] = 'Z';
  put32(b, 0x3C, kPe);
  std::memcpy(&b[kPe], "PE\0\0", 4);
  put16(b, kMachine, 0x014C);          // x86
  put16(b, kPe + 6, 1);                // sections
  put16(b, kPe + 20, 224);             // optional header size
  put16(b, kCharacteristics, 0x2102);  // DLL, 32-bit, executable
  put16(b, kOptional, 0x010B);         // PE32
  // What a loader needs besides the tables: the image's base and size, its alignments, a
  // subsystem version it accepts. No entry point: the DLL runs no code when it loads.
  const uint32_t image_size = (kSectionRva + static_cast<uint32_t>(s.size()) + 0xFFF) & ~0xFFFu;
  put32(b, kOptional + 28, 0x10000000);  // image base
  put32(b, kOptional + 32, 0x1000);      // section alignment
  put32(b, kOptional + 36, 0x200);       // file alignment
  put16(b, kOptional + 40, 4);           // operating system version 4.0
  put16(b, kOptional + 48, 4);           // subsystem version 4.0
  put32(b, kOptional + 56, image_size);
  put32(b, kOptional + 60, kHeadersSize);
  put16(b, kOptional + 68, 2);  // Windows GUI subsystem
  // All 16 data directories are declared, though only export, import and resource are filled.
  put32(b, kDirectoryCount, 16);
  put32(b, kDirectories, built.export_rva);
  // This size covers the tables and strings after the directory, which is what puts forwarder
  // strings inside it.
  put32(b, kDirectories + 4, export_size);
  if (!dll.imports.empty()) {
    put32(b, kDirectories + 8, built.import_rva);
    put32(b, kDirectories + 12, descriptors_size);
  }
  put32(b, kDirectories + 16, resources);
  put32(b, kDirectories + 20, resources_size);
  std::memcpy(&b[kSectionHeader], ".text", 5);
  // Virtual size equals raw size, so no part of the section is zero-filled by the loader.
  put32(b, kSectionHeader + 8, static_cast<uint32_t>(s.size()));
  put32(b, kSectionHeader + 12, kSectionRva);
  put32(b, kSectionHeader + 16, static_cast<uint32_t>(s.size()));
  // The raw data starts right after the headers at 0x200, which is also the file alignment.
  put32(b, kSectionHeader + 20, kHeadersSize);
  put32(b, kSectionHeader + 36, 0xE0000020u);  // code, readable, writable (the import addresses)
  b.insert(b.end(), s.begin(), s.end());
  // Trailing bytes lie past the raw size in the section header, so no table reaches them.
  b.insert(b.end(), dll.trailing.begin(), dll.trailing.end());
  return built;
}

}  // namespace setup_test
