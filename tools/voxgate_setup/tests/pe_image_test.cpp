// The PE reader on images built byte by byte: a DLL with exports and imports reads whole; each
// header fault reads as its kind; every cut-short copy and garbage in the tables reads as a file
// that is no loadable DLL, without reading past the data (the sanitizer tree holds it to that).
#include "pe_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace voxgate_setup {
namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets of the fields the tests change.
constexpr size_t kPe = 0x40;
constexpr size_t kMachine = kPe + 4;
constexpr size_t kCharacteristics = kPe + 4 + 18;
constexpr size_t kOptional = kPe + 24;
constexpr size_t kDirectoryCount = kOptional + 92;
constexpr size_t kDirectories = kOptional + 96;
constexpr size_t kSectionHeader = kOptional + 224;
constexpr uint32_t kHeadersSize = 0x200;
constexpr uint32_t kSectionRva = 0x1000;

// A DLL named front.dll exporting setboost (12) and setvolume (13) from 13 slots based at 1,
// importing engcore_version and ordinal 7 from engcore.dll. One section holds every table; the
// file ends with the last byte a table needs.
struct BuiltDll {
  Bytes bytes;
  uint32_t export_names_rva = 0;  // AddressOfNames table
  uint32_t import_rva = 0;        // first import descriptor
  size_t section_offset(uint32_t rva) const { return kHeadersSize + (rva - kSectionRva); }
};

BuiltDll build_dll() {
  Bytes s;  // the section's data
  auto rva = [&s] { return kSectionRva + static_cast<uint32_t>(s.size()); };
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
  BuiltDll dll;
  const size_t directory = grow(40);
  const uint32_t functions = rva();
  const size_t functions_at = grow(size_t{13} * 4);
  for (size_t i = 0; i < 13; ++i) put32(s, functions_at + 4 * i, kSectionRva);
  dll.export_names_rva = rva();
  const size_t names_at = grow(size_t{2} * 4);
  const uint32_t ordinals = rva();
  const size_t ordinals_at = grow(size_t{2} * 2);
  put16(s, ordinals_at, 11);  // ordinal 12 - base 1
  put16(s, ordinals_at + 2, 12);
  put32(s, names_at, add_string("setboost"));
  put32(s, names_at + 4, add_string("setvolume"));
  const uint32_t dll_name = add_string("front.dll");
  put32(s, directory + 12, dll_name);
  put32(s, directory + 16, 1);  // base
  put32(s, directory + 20, 13);
  put32(s, directory + 24, 2);
  put32(s, directory + 28, functions);
  put32(s, directory + 32, dll.export_names_rva);
  put32(s, directory + 36, ordinals);

  dll.import_rva = rva();
  const size_t descriptors = grow(size_t{2} * 20);  // one library and the terminator
  const uint32_t thunks = rva();
  const size_t thunks_at = grow(size_t{3} * 4);
  put32(s, descriptors, thunks);
  put32(s, descriptors + 12, add_string("engcore.dll"));
  put32(s, descriptors + 16, thunks);
  put32(s, thunks_at + 4, 0x80000007u);
  const uint32_t by_name = rva();
  grow(2);  // hint
  add_string("engcore_version");
  put32(s, thunks_at, by_name);

  Bytes& b = dll.bytes;
  b.assign(kHeadersSize, 0);
  b[0] = 'M';
  b[1] = 'Z';
  put32(b, 0x3C, kPe);
  std::memcpy(&b[kPe], "PE\0\0", 4);
  put16(b, kMachine, kMachineI386);
  put16(b, kPe + 6, 1);                // sections
  put16(b, kPe + 20, 224);             // optional header size
  put16(b, kCharacteristics, 0x2102);  // DLL, 32-bit, executable
  put16(b, kOptional, 0x010B);         // PE32
  put32(b, kOptional + 60, kHeadersSize);
  put32(b, kDirectoryCount, 16);
  put32(b, kDirectories, kSectionRva);
  put32(b, kDirectories + 4, 40);
  put32(b, kDirectories + 8, dll.import_rva);
  put32(b, kDirectories + 12, 40);
  std::memcpy(&b[kSectionHeader], ".rdata", 6);
  put32(b, kSectionHeader + 8, static_cast<uint32_t>(s.size()));
  put32(b, kSectionHeader + 12, kSectionRva);
  put32(b, kSectionHeader + 16, static_cast<uint32_t>(s.size()));
  put32(b, kSectionHeader + 20, kHeadersSize);
  b.insert(b.end(), s.begin(), s.end());
  return dll;
}

// Reads a copy exactly `size` bytes long, so that any read past its end is a heap overflow.
PeImage read_copy(const Bytes& bytes, size_t size) {
  const Bytes copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
  return read_pe_image(copy.data(), copy.size());
}

TEST(PeImage, ReadsExportsAndImportsOfADll) {
  const BuiltDll dll = build_dll();
  const PeImage image = read_copy(dll.bytes, dll.bytes.size());
  ASSERT_EQ(image.kind, ImageKind::kDll32);
  EXPECT_TRUE(exports_at(image, "setboost", 12));
  EXPECT_TRUE(exports_at(image, "setvolume", 13));
  EXPECT_FALSE(exports_at(image, "setboost", 13));
  EXPECT_FALSE(exports_name(image, "spcSynSpeak"));
  ASSERT_EQ(image.imports.size(), 1u);
  EXPECT_EQ(image.imports[0].name, "engcore.dll");
  ASSERT_EQ(image.imports[0].functions.size(), 2u);
  EXPECT_EQ(describe(image.imports[0].functions[0]), "engcore_version");
  EXPECT_EQ(describe(image.imports[0].functions[1]), "ordinal 7");
  // Ordinals 1 to 13 exist; names only as exported.
  EXPECT_TRUE(provides(image, {"", 1}));
  EXPECT_TRUE(provides(image, {"", 13}));
  EXPECT_FALSE(provides(image, {"", 14}));
  EXPECT_FALSE(provides(image, {"", 0}));
  EXPECT_TRUE(provides(image, {"setvolume", 0}));
  EXPECT_FALSE(provides(image, {"engcore_version", 0}));
}

struct HeaderFault {
  const char* name;
  void (*apply)(BuiltDll&);
  ImageKind expected;
};

const HeaderFault kHeaderFaults[] = {
    {"no MZ", [](BuiltDll& d) { d.bytes[0] = 'X'; }, ImageKind::kNotExecutable},
    {"no PE signature", [](BuiltDll& d) { d.bytes[kPe + 1] = 'X'; }, ImageKind::kNotExecutable},
    {"PE header past the end", [](BuiltDll& d) { put32(d.bytes, 0x3C, 0x7FFFFFF0u); },
     ImageKind::kTruncated},
    {"x64", [](BuiltDll& d) { put16(d.bytes, kMachine, kMachineAmd64); }, ImageKind::kOtherMachine},
    {"ARM64", [](BuiltDll& d) { put16(d.bytes, kMachine, kMachineArm64); },
     ImageKind::kOtherMachine},
    {"a program", [](BuiltDll& d) { put16(d.bytes, kCharacteristics, 0x0102); },
     ImageKind::kProgram},
    {"PE32+ header on an x86 file", [](BuiltDll& d) { put16(d.bytes, kOptional, 0x020B); },
     ImageKind::kMalformed},
    {"too many directories", [](BuiltDll& d) { put32(d.bytes, kDirectoryCount, 0x10000001u); },
     ImageKind::kMalformed},
    {"export names beyond every section",
     [](BuiltDll& d) { put32(d.bytes, kDirectories, 0x00900000u); }, ImageKind::kTruncated},
    {"a billion export names",
     [](BuiltDll& d) { put32(d.bytes, d.section_offset(kSectionRva) + 24, 1000000000u); },
     ImageKind::kTruncated},
    {"export name without its terminator",
     [](BuiltDll& d) {
       // The name table's first entry points at the file's last byte, which is no zero.
       d.bytes.back() = 'x';
       put32(d.bytes, d.section_offset(d.export_names_rva),
             kSectionRva + static_cast<uint32_t>(d.bytes.size() - 1 - kHeadersSize));
     },
     ImageKind::kTruncated},
    {"import descriptors without a terminator",
     [](BuiltDll& d) {
       // Point the table at the file's last 20 bytes: the next descriptor lies past the end.
       put32(d.bytes, kDirectories + 8,
             kSectionRva + static_cast<uint32_t>(d.bytes.size() - 20 - kHeadersSize));
     },
     ImageKind::kTruncated},
    {"tables in the zero-filled tail of the section",
     [](BuiltDll& d) {
       put32(d.bytes, kSectionHeader + 8, 0x10000);  // virtual size beyond the raw data
       put32(d.bytes, kDirectories + 8, kSectionRva + 0x8000);
     },
     ImageKind::kTruncated},
};

TEST(PeImage, EachHeaderFaultReadsAsItsKind) {
  for (const HeaderFault& fault : kHeaderFaults) {
    SCOPED_TRACE(fault.name);
    BuiltDll dll = build_dll();
    fault.apply(dll);
    const PeImage image = read_copy(dll.bytes, dll.bytes.size());
    EXPECT_EQ(static_cast<int>(image.kind), static_cast<int>(fault.expected));
  }
}

TEST(PeImage, EveryCutShortCopyIsNoDll) {
  const BuiltDll dll = build_dll();
  for (size_t size = 0; size < dll.bytes.size(); ++size) {
    const PeImage image = read_copy(dll.bytes, size);
    ASSERT_NE(static_cast<int>(image.kind), static_cast<int>(ImageKind::kDll32))
        << "cut to " << size << " of " << dll.bytes.size() << " bytes";
    if (size >= kSectionHeader + 40) {
      ASSERT_EQ(static_cast<int>(image.kind), static_cast<int>(ImageKind::kTruncated))
          << "cut to " << size << " bytes";
    }
  }
}

}  // namespace
}  // namespace voxgate_setup
