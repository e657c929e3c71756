// The PE reader on images built byte by byte: a DLL with exports, forwarders, imports and a
// version resource reads whole; each header fault reads as its kind; every cut-short copy and
// garbage in the tables reads as a file that is no loadable DLL, without reading past the data
// (the sanitizer tree holds it to that); tables that lie about their size or point into
// themselves read as malformed.
#include "plumbing/pe_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hostile_images.h"
#include "pe_builder.h"

namespace voxgate_setup {
namespace {

using Bytes = std::vector<uint8_t>;

using namespace setup_test;

// A DLL named front.dll exporting setboost (12) and setvolume (13) from 13 slots based at 1,
// importing engcore_version and ordinal 7 from engcore.dll.
BuiltDll front_dll() {
  return build_dll({"front.dll",
                    {{"setboost", 12, ""}, {"setvolume", 13, ""}},
                    {{"engcore.dll", {{"engcore_version", 0}, {"", 7}}}},
                    ""});
}

PeImage read_pe_image_of(const BuiltDll& dll) {
  return read_pe_image(dll.bytes.data(), dll.bytes.size());
}

// Reads a copy exactly `size` bytes long, so that any read past its end is a heap overflow.
PeImage read_copy(const Bytes& bytes, size_t size) {
  const Bytes copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
  return read_pe_image(copy.data(), copy.size());
}

TEST(PeImage, ReadsExportsAndImportsOfADll) {
  const BuiltDll dll = front_dll();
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
    // More names than ordinals can have: beyond a bound, checked before the table is looked for.
    {"a billion export names",
     [](BuiltDll& d) { put32(d.bytes, d.section_offset(d.export_rva) + 24, 1000000000u); },
     ImageKind::kMalformed},
    {"export name table longer than the file",
     [](BuiltDll& d) { put32(d.bytes, d.section_offset(d.export_rva) + 24, 60000u); },
     ImageKind::kTruncated},
    {"a name for a slot the address table lacks",
     [](BuiltDll& d) { put16(d.bytes, d.section_offset(d.export_names_rva) + 8, 13); },
     ImageKind::kMalformed},
    {"more sections than the loader takes", [](BuiltDll& d) { put16(d.bytes, kPe + 6, 97); },
     ImageKind::kMalformed},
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

TEST(PeImage, ReadsForwardersAndTheVersionResource) {
  const PeImage image =
      read_pe_image_of(build_dll({"engaux.dll",
                                  {{"engaux_start", 1, ""},
                                   {"engcore_version", 2, "engcore.engcore_version"},
                                   {"engcore_reset", 4, "engcore.#9"}},
                                  {},
                                  "",
                                  u"2.7.1"}));
  ASSERT_EQ(image.kind, ImageKind::kDll32);
  EXPECT_EQ(image.file_version, u"2.7.1");
  EXPECT_EQ(forwarder_of(image, {"engaux_start", 0}), nullptr);
  ASSERT_NE(forwarder_of(image, {"engcore_version", 0}), nullptr);
  EXPECT_EQ(*forwarder_of(image, {"engcore_version", 0}), "engcore.engcore_version");
  ASSERT_NE(forwarder_of(image, {"", 4}), nullptr);
  EXPECT_EQ(*forwarder_of(image, {"", 4}), "engcore.#9");
  EXPECT_EQ(forwarder_of(image, {"", 3}), nullptr) << "an empty slot forwards nothing";
  EXPECT_EQ(forwarder_of(image, {"engcore_missing", 0}), nullptr);
}

TEST(PeImage, VersionTextKeepsNoControlCharacters) {
  const PeImage image =
      read_pe_image_of(build_dll({"front.dll", {}, {}, "", u"1.0\r\nReady: yes\x1b[2J"}));
  EXPECT_EQ(image.file_version, u"1.0Ready: yes[2J");
}

TEST(PeImage, EachHeaderFaultReadsAsItsKind) {
  for (const HeaderFault& fault : kHeaderFaults) {
    SCOPED_TRACE(fault.name);
    BuiltDll dll = front_dll();
    fault.apply(dll);
    const PeImage image = read_copy(dll.bytes, dll.bytes.size());
    EXPECT_EQ(static_cast<int>(image.kind), static_cast<int>(fault.expected));
  }
}

TEST(PeImage, EveryCutShortCopyIsNoDll) {
  const BuiltDll dll = front_dll();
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

// Each table that lies about its size or points into itself: malformed, whatever it would cost to
// believe it (these run in milliseconds; bench/native/pe_budget_bench.cpp prints the figures).
TEST(PeImage, TablesThatLieReadAsMalformed) {
  for (const HostileImage& hostile : malformed_images()) {
    SCOPED_TRACE(hostile.name);
    const PeImage image = read_copy(hostile.bytes, hostile.bytes.size());
    EXPECT_EQ(static_cast<int>(image.kind), static_cast<int>(ImageKind::kMalformed));
    EXPECT_TRUE(image.exports.empty() && image.imports.empty() && image.forwarders.empty());
  }
}

// The same hostile images are sound DLLs before their one change: the fault is the change.
TEST(PeImage, ForwardingAndSelfImportingLibrariesReadWhole) {
  const Bytes forwarding_bytes = forwarding_library("engaux.dll", "engcore_version", "engcore");
  const PeImage forwarding = read_copy(forwarding_bytes, forwarding_bytes.size());
  EXPECT_EQ(forwarding.kind, ImageKind::kDll32);
  ASSERT_EQ(forwarding.forwarders.size(), 1u);
  EXPECT_EQ(forwarding.forwarders[0].second, "engcore.engcore_version");
  const Bytes self_bytes = self_importing_library("engcore.dll", "engcore_version");
  const PeImage self = read_copy(self_bytes, self_bytes.size());
  ASSERT_EQ(self.kind, ImageKind::kDll32);
  ASSERT_EQ(self.imports.size(), 1u);
  EXPECT_EQ(self.imports[0].name, "engcore.dll");
}

}  // namespace
}  // namespace voxgate_setup
