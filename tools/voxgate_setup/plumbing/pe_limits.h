// How much of one file the PE reader takes at most. Every bound lies far above what a real DLL
// holds, and low enough that a file built to make the reader crawl or hoard memory is judged in
// milliseconds: a file beyond a bound is reported as malformed. docs/hardening.md quotes these
// figures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voxgate_setup {

constexpr uint32_t kMaxSections = 96;              // the Windows loader's own limit
constexpr uint32_t kMaxExportSlots = 65536;        // export address table: ordinals are 16 bits
constexpr uint32_t kMaxExportNames = 65536;        // one name table entry for each slot at most
constexpr uint32_t kMaxImportedLibraries = 4096;   // import descriptors
constexpr uint32_t kMaxImportedFunctions = 65536;  // in all import descriptors together
constexpr size_t kMaxNameLength = 4096;            // one name, its terminator not counted
constexpr size_t kMaxNameBytes = size_t{8} << 20;  // all names and forwarders of one file
constexpr uint32_t kMaxVersionInfoSize = 65536;    // a version resource; real ones take 1 KiB
constexpr size_t kMaxVersionLength = 256;          // the FileVersion text, in UTF-16 units

}  // namespace voxgate_setup
