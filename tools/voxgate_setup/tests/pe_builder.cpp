#include "pe_builder.h"

#include <cstring>

namespace setup_test {

void put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

BuiltDll build_dll(const PeDll& dll) {
  std::vector<uint8_t> s;  // the section's data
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
  BuiltDll built;

  uint32_t count = 1;
  for (const PeExport& e : dll.exports) count = e.ordinal > count ? e.ordinal : count;
  const size_t directory = grow(40);
  const uint32_t functions = rva();
  const size_t functions_at = grow(size_t{count} * 4);
  for (size_t i = 0; i < count; ++i) put32(s, functions_at + 4 * i, kSectionRva);
  built.export_names_rva = rva();
  const size_t names_at = grow(dll.exports.size() * 4);
  const uint32_t ordinals = rva();
  const size_t ordinals_at = grow(dll.exports.size() * 2);
  for (size_t i = 0; i < dll.exports.size(); ++i) {
    put16(s, ordinals_at + 2 * i, dll.exports[i].ordinal - 1);
    put32(s, names_at + 4 * i, add_string(dll.exports[i].name));
  }
  put32(s, directory + 12, add_string(dll.name));
  put32(s, directory + 16, 1);  // base
  put32(s, directory + 20, count);
  put32(s, directory + 24, static_cast<uint32_t>(dll.exports.size()));
  put32(s, directory + 28, functions);
  put32(s, directory + 32, built.export_names_rva);
  put32(s, directory + 36, ordinals);

  const uint32_t descriptors_size = static_cast<uint32_t>((dll.imports.size() + 1) * 20);
  if (!dll.imports.empty()) {
    built.import_rva = rva();
    const size_t descriptors = grow(descriptors_size);  // the last one is the terminator
    for (size_t d = 0; d < dll.imports.size(); ++d) {
      const PeImport& import = dll.imports[d];
      const uint32_t thunks = rva();
      const size_t thunks_at = grow((import.functions.size() + 1) * 4);
      put32(s, descriptors + 20 * d, thunks);
      put32(s, descriptors + 20 * d + 12, add_string(import.library));
      put32(s, descriptors + 20 * d + 16, thunks);
      for (size_t f = 0; f < import.functions.size(); ++f) {
        const PeImportedFunction& function = import.functions[f];
        if (function.name.empty()) {
          put32(s, thunks_at + 4 * f, 0x80000000u | function.ordinal);
          continue;
        }
        const uint32_t by_name = rva();
        grow(2);  // hint
        add_string(function.name);
        put32(s, thunks_at + 4 * f, by_name);
      }
    }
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
  put32(b, kOptional + 60, kHeadersSize);
  put32(b, kDirectoryCount, 16);
  put32(b, kDirectories, kSectionRva);
  put32(b, kDirectories + 4, 40);
  if (!dll.imports.empty()) {
    put32(b, kDirectories + 8, built.import_rva);
    put32(b, kDirectories + 12, descriptors_size);
  }
  std::memcpy(&b[kSectionHeader], ".rdata", 6);
  put32(b, kSectionHeader + 8, static_cast<uint32_t>(s.size()));
  put32(b, kSectionHeader + 12, kSectionRva);
  put32(b, kSectionHeader + 16, static_cast<uint32_t>(s.size()));
  put32(b, kSectionHeader + 20, kHeadersSize);
  b.insert(b.end(), s.begin(), s.end());
  b.insert(b.end(), dll.trailing.begin(), dll.trailing.end());
  return built;
}

}  // namespace setup_test
