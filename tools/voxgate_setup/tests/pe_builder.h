// Small 32-bit DLL images built byte by byte in memory, for the tests of the PE reader and of the
// install plans that judge files by their exports, and for the setup program's Wine tests, whose
// loader takes them: one section holds every table, after a few bytes of code that every export
// points at (it returns 1); the file ends with the last byte a table needs, then any trailing
// bytes. No entry point, so loading one runs no code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace setup_test {

// Offsets of the header fields that tests change.
constexpr size_t kPe = 0x40;
constexpr size_t kMachine = kPe + 4;
constexpr size_t kCharacteristics = kPe + 4 + 18;
constexpr size_t kOptional = kPe + 24;
constexpr size_t kDirectoryCount = kOptional + 92;
constexpr size_t kDirectories = kOptional + 96;
constexpr size_t kSectionHeader = kOptional + 224;
constexpr uint32_t kHeadersSize = 0x200;
constexpr uint32_t kSectionRva = 0x1000;

void put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

struct PeExport {
  std::string name;
  uint32_t ordinal;
  std::string forward_to = "";  // "library.function": the slot forwards there; "" for code
};

struct PeImportedFunction {
  std::string name;  // "" imports by ordinal
  uint32_t ordinal;
};

struct PeImport {
  std::string library;
  std::vector<PeImportedFunction> functions;
};

struct PeDll {
  std::string name;               // the export table's own name for the DLL
  std::vector<PeExport> exports;  // sorted by name; ordinals based at 1, every slot up to the
                                  // highest one filled
  std::vector<PeImport> imports;  // none: no import table
  std::string trailing;           // after the section: changes the bytes, nothing the reader reads
  std::u16string file_version = u"";  // "" for no version resource
};

struct BuiltDll {
  std::vector<uint8_t> bytes;
  uint32_t export_rva = 0;        // the export directory
  uint32_t export_names_rva = 0;  // AddressOfNames table
  uint32_t import_rva = 0;        // first import descriptor; 0 without imports
  uint32_t code_rva = 0;          // the code every export that is not forwarded points at
  size_t section_offset(uint32_t rva) const { return kHeadersSize + (rva - kSectionRva); }
};

BuiltDll build_dll(const PeDll& dll);

}  // namespace setup_test
