/*
 * Builds each hostile DLL by taking a small valid DLL from build_dll and then overwriting a few
 * 32-bit fields in place with put32, so that each image differs from a loadable one only in the
 * tables its label names. The fields are found through the RVAs that BuiltDll records, turned into
 * file offsets with section_offset. forwarding_library and self_importing_library need no
 * patching: each is built directly from a PeDll description.
 */
#include "hostile_images.h"

#include "pe_builder.h"

namespace setup_test {
namespace {

// A small DLL with an export and an import, the ground that each hostile image changes.
BuiltDll base_dll() {
  // Two exports at ordinals 1 and 2, and one import library with one function by name and one by
  // ordinal 7, so that both an export table and an import descriptor exist to be corrupted.
  return build_dll({"hostile.dll",
                    {{"spcSynSpeak", 1, ""}, {"spcSynStop", 2, ""}},
                    {{"kernel32.dll", {{"ExitProcess", 0}, {"", 7}}}},
                    ""});
}

// Reads a little-endian 32-bit value; the top byte is cast to uint32_t first so the shift into bit
// 31 is done in unsigned arithmetic.
uint32_t at32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::vector<uint8_t> huge_export_counts() {
  BuiltDll dll = base_dll();
  // Offset 20 of the export directory is the slot count and offset 24 the name count; both become
  // 2^31, while the tables behind them still hold only two entries.
  put32(dll.bytes, dll.section_offset(dll.export_rva) + 20, 0x80000000u);  // slots
  put32(dll.bytes, dll.section_offset(dll.export_rva) + 24, 0x80000000u);  // names
  return dll.bytes;
}

std::vector<uint8_t> export_names_in_headers() {
  BuiltDll dll = base_dll();
  // 0x40 holds "PE\0\0": a name "PE" that the headers hold, not a table.
  put32(dll.bytes, dll.section_offset(dll.export_names_rva), kPe);
  // The second name gets the same pointer, so both of base_dll's names are redirected.
  put32(dll.bytes, dll.section_offset(dll.export_names_rva) + 4, kPe);
  return dll.bytes;
}

std::vector<uint8_t> export_names_all_alike() {
  PeDll many{"hostile.dll", {}, {}, ""};
  // One name of 4095 'x' bytes at ordinal 1, then short names up to ordinal 65536, so the name
  // table has 65536 entries.
  many.exports.push_back({std::string(4095, 'x'), 1, ""});
  for (uint32_t i = 2; i <= 65536; ++i) many.exports.push_back({"n" + std::to_string(i), i, ""});
  BuiltDll dll = build_dll(many);
  const size_t names = dll.section_offset(dll.export_names_rva);
  const uint32_t long_name = at32(dll.bytes, names);
  // Every entry after the first is repointed at the long name, so a reader that copies each name
  // would copy 65536 × 4096 bytes (with terminator), 256 MiB, from a file that holds the name
  // once.
  for (size_t i = 1; i < many.exports.size(); ++i) put32(dll.bytes, names + 4 * i, long_name);
  return dll.bytes;
}

std::vector<uint8_t> import_descriptor_pointing_at_itself() {
  BuiltDll dll = base_dll();
  const size_t descriptor = dll.section_offset(dll.import_rva);
  // Offset 0 of a descriptor is its lookup table and offset 12 its library name; both point back
  // at the descriptor, so its own bytes are read as thunks and as a name.
  put32(dll.bytes, descriptor, dll.import_rva);       // its lookup table
  put32(dll.bytes, descriptor + 12, dll.import_rva);  // its library's name
  return dll.bytes;
}

std::vector<uint8_t> descriptors_sharing_one_huge_table() {
  PeDll shared{"hostile.dll", {{"spcSynSpeak", 1, ""}}, {}, ""};
  PeImport first{"engcore.dll", {}};
  // 65536 functions by ordinal; i & 0xFFFF makes the last one ordinal 0.
  for (uint32_t i = 1; i <= 65536; ++i) first.functions.push_back({"", i & 0xFFFF});
  shared.imports.push_back(first);
  // 4095 more descriptors for the same library with no functions of their own, 4096 in all.
  for (int i = 1; i < 4096; ++i) shared.imports.push_back({"engcore.dll", {}});
  BuiltDll dll = build_dll(shared);
  const size_t descriptors = dll.section_offset(dll.import_rva);
  const uint32_t table = at32(dll.bytes, descriptors);
  for (size_t d = 1; d < shared.imports.size(); ++d) {
    // Offsets 0 and 16 are the lookup and address tables; each later descriptor is aimed at the
    // first one's table, so reading them all visits 4096 × 65536 functions.
    put32(dll.bytes, descriptors + 20 * d, table);
    put32(dll.bytes, descriptors + 20 * d + 16, table);
  }
  return dll.bytes;
}

std::vector<uint8_t> lookup_table_in_the_descriptors() {
  BuiltDll dll = base_dll();
  // The lookup table starts at the descriptor's own time stamp field.
  put32(dll.bytes, dll.section_offset(dll.import_rva), dll.import_rva + 4);
  return dll.bytes;
}

}  // namespace

// Each entry pairs a label for SCOPED_TRACE output with bytes built anew on every call.
std::vector<HostileImage> malformed_images() {
  return {
      {"2^31 export slots and names", huge_export_counts()},
      {"export names in the headers", export_names_in_headers()},
      {"65536 export names all pointing at one 4095-byte name", export_names_all_alike()},
      {"an import descriptor pointing at itself", import_descriptor_pointing_at_itself()},
      {"4096 import descriptors sharing one table of 65536 functions",
       descriptors_sharing_one_huge_table()},
      {"an import lookup table inside the descriptors", lookup_table_in_the_descriptors()},
  };
}

std::vector<uint8_t> forwarding_library(const std::string& library, const std::string& function,
                                        const std::string& target) {
  // Slot 1 holds the string "target.function" instead of a code RVA; build_dll places that string
  // inside the export directory's range, which marks it as a forwarder. No imports, so no import
  // table.
  return build_dll({library, {{function, 1, target + "." + function}}, {}, ""}).bytes;
}

std::vector<uint8_t> self_importing_library(const std::string& library,
                                            const std::string& function) {
  // Imports `function` by name from `library` itself, with no other imports.
  return build_dll({library, {{function, 1, ""}}, {{library, {{function, 0}}}}, ""}).bytes;
}

}  // namespace setup_test
