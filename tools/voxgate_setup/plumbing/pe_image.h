// What a DLL file says about itself, read from its bytes without loading it or running any of its
// code: whether a 32-bit x86 host can load it, what it exports (names, ordinals, forwarders),
// which libraries and functions it imports, and the FileVersion of its version resource. Every
// offset is checked against the file's size, so a cut or garbage file is reported as such and
// never read past its end; tables that lie in the headers, point into themselves or go beyond
// the bounds of pe_limits.h make the file malformed, so the work on any file stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace voxgate_setup {

enum class ImageKind {
  kDll32,          // a 32-bit x86 DLL (PE32, machine i386, DLL flag)
  kNotExecutable,  // no executable headers: text, an archive, an empty file, ...
  kTruncated,      // its headers or tables run past the end of the file
  kMalformed,      // headers or tables that contradict each other, or beyond any real DLL's
  kOtherMachine,   // built for another processor (x64, ARM64, ...)
  kProgram,        // a 32-bit x86 program (.exe), not a DLL
};

struct ImportedFunction {
  std::string name;      // empty for an import by ordinal
  uint32_t ordinal = 0;  // for an import by ordinal
};

struct ImportedLibrary {
  std::string name;  // as the import table spells it
  std::vector<ImportedFunction> functions;
};

// The tables are read only for a 32-bit DLL (kind kDll32); for any other kind they are empty.
struct PeImage {
  ImageKind kind = ImageKind::kNotExecutable;
  uint16_t machine = 0;                                   // COFF machine field, when read
  std::vector<std::pair<std::string, uint32_t>> exports;  // name and its ordinal, sorted by name
  // Ordinal and what the slot forwards to ("library.function" or "library.#ordinal"), by ordinal.
  std::vector<std::pair<uint32_t, std::string>> forwarders;
  uint32_t ordinal_base = 0;   // first ordinal of the export address table
  uint32_t ordinal_count = 0;  // entries of the export address table
  std::vector<ImportedLibrary> imports;
  std::u16string file_version;  // FileVersion of the version resource; "" without a readable one
};

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kMachineArm64 = 0xAA64;

// Reads the headers, export, import and version tables of a PE file held in `data`.
PeImage read_pe_image(const uint8_t* data, size_t size);

// True when the image exports `name` at `ordinal`.
bool exports_at(const PeImage& image, const char* name, uint32_t ordinal);

// True when the image exports `name` (at any ordinal).
bool exports_name(const PeImage& image, const std::string& name);

// True when the image exports what an import entry asks for.
bool provides(const PeImage& image, const ImportedFunction& function);

// What the export that an import entry asks for forwards to; nullptr when it is code (or absent).
const std::string* forwarder_of(const PeImage& image, const ImportedFunction& function);

// "name", or "ordinal N" for an import by ordinal.
std::string describe(const ImportedFunction& function);

}  // namespace voxgate_setup
