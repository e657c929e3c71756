#include <vector>

#include "plumbing/pe_limits.h"
#include "plumbing/pe_table_readers.h"

namespace voxgate_setup {
namespace {

constexpr uint32_t kDescriptorSize = 20;
constexpr uint32_t kImportByOrdinal = 0x80000000u;

struct Descriptor {
  uint32_t lookup;  // the import lookup table, or 0 (then the address table holds the names)
  uint32_t name;
  uint32_t bound;  // the import address table
};

}  // namespace

bool read_import_table(PeLayout& layout, uint32_t rva, PeImage* out) {
  std::vector<Descriptor> descriptors;
  for (uint32_t i = 0;; ++i) {
    if (i > kMaxImportedLibraries) return layout.fail(ImageKind::kMalformed);
    const uint64_t at = rva + uint64_t{i} * kDescriptorSize;
    Descriptor d{};
    if (!layout.u32_at(at, &d.lookup) || !layout.u32_at(at + 12, &d.name) ||
        !layout.u32_at(at + 16, &d.bound))
      return false;
    if (d.lookup == 0 && d.name == 0 && d.bound == 0) break;
    descriptors.push_back(d);
  }
  // The descriptors with their terminator. A name or table inside them is the descriptors' own
  // bytes read as something else: a table that points at itself.
  const RvaRange table{rva, rva + uint64_t{kDescriptorSize} * (descriptors.size() + 1)};
  uint32_t functions_left = kMaxImportedFunctions;
  for (const Descriptor& d : descriptors) {
    const uint32_t thunks = d.lookup != 0 ? d.lookup : d.bound;
    if (table.holds(d.name) || table.holds(d.bound)) return layout.fail(ImageKind::kMalformed);
    ImportedLibrary library;
    if (!layout.name_at(d.name, &library.name)) return false;
    for (uint64_t entry = thunks;; entry += 4) {
      if (table.holds(entry)) return layout.fail(ImageKind::kMalformed);
      uint32_t thunk = 0;
      if (!layout.u32_at(entry, &thunk)) return false;
      if (thunk == 0) break;
      if (functions_left-- == 0) return layout.fail(ImageKind::kMalformed);
      ImportedFunction function;
      if ((thunk & kImportByOrdinal) != 0) {
        function.ordinal = thunk & 0xFFFF;
      } else {
        if (table.holds(thunk)) return layout.fail(ImageKind::kMalformed);
        if (!layout.name_at(uint64_t{thunk} + 2, &function.name)) return false;  // after the hint
      }
      library.functions.push_back(std::move(function));
    }
    out->imports.push_back(std::move(library));
  }
  return true;
}

}  // namespace voxgate_setup
