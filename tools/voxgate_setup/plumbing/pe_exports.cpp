/*
 * Reads a PE export directory through PeLayout into a PeImage: the name-to-ordinal pairs, the
 * ordinal base and slot count, and the slots that forward elsewhere. Counts are capped by
 * pe_limits.h, and each whole table must lie in the file before any entry is read. Any failed read
 * returns false, with the reason recorded in the layout. Both lists are sorted at the end so that
 * pe_image.cpp can binary-search them.
 */
#include <algorithm>

#include "plumbing/pe_limits.h"
#include "plumbing/pe_table_readers.h"

namespace voxgate_setup {

bool read_export_table(PeLayout& layout, RvaRange directory, PeImage* out) {
  const uint64_t at = directory.begin;
  size_t ignored = 0;
  uint32_t slots = 0;
  uint32_t names = 0;
  uint32_t functions = 0;
  uint32_t name_table = 0;
  uint32_t ordinal_table = 0;
  // The 40-byte directory holds the ordinal base at 16, the address table count at 20, the name
  // count at 24, and the address, name and ordinal table RVAs at 28, 32 and 36.
  if (!layout.span(at, 40, &ignored) || !layout.u32_at(at + 16, &out->ordinal_base) ||
      !layout.u32_at(at + 20, &slots) || !layout.u32_at(at + 24, &names) ||
      !layout.u32_at(at + 28, &functions) || !layout.u32_at(at + 32, &name_table) ||
      !layout.u32_at(at + 36, &ordinal_table))
    return false;
  if (slots > kMaxExportSlots || names > kMaxExportNames) return layout.fail(ImageKind::kMalformed);
  out->ordinal_count = slots;
  // Whole tables first: a count that the file cannot hold fails before any entry is read.
  if ((slots > 0 && !layout.span(functions, uint64_t{slots} * 4, &ignored)) ||
      (names > 0 && (!layout.span(name_table, uint64_t{names} * 4, &ignored) ||
                     !layout.span(ordinal_table, uint64_t{names} * 2, &ignored))))
    return false;

  out->exports.reserve(names);
  for (uint32_t i = 0; i < names; ++i) {
    uint32_t name_rva = 0;
    uint16_t index = 0;
    std::string name;
    if (!layout.u32_at(name_table + uint64_t{i} * 4, &name_rva) ||
        !layout.u16_at(ordinal_table + uint64_t{i} * 2, &index))
      return false;
    // A name for a slot the address table does not have names nothing the loader can give.
    if (index >= slots) return layout.fail(ImageKind::kMalformed);
    if (!layout.name_at(name_rva, &name)) return false;
    // The ordinal table holds indexes into the address table, and the ordinal is the base plus
    // that index: base 1 and index 11 give ordinal 12.
    out->exports.emplace_back(std::move(name), out->ordinal_base + index);
  }
  for (uint32_t i = 0; i < slots; ++i) {
    uint32_t target = 0;
    if (!layout.u32_at(functions + uint64_t{i} * 4, &target)) return false;
    // A slot whose RVA falls inside the export directory's own range holds a forwarder string, not
    // code. With a directory of [0x3000, 0x3200), a target of 0x3150 is read as a name.
    if (!directory.holds(target)) continue;
    std::string forwarded_to;
    if (!layout.name_at(target, &forwarded_to)) return false;
    out->forwarders.emplace_back(out->ordinal_base + i, std::move(forwarded_to));
  }
  std::sort(out->exports.begin(), out->exports.end());
  std::sort(out->forwarders.begin(), out->forwarders.end());
  return true;
}

}  // namespace voxgate_setup
