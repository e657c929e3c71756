// The FileVersion of a PE file's version resource, read as the system's version functions read
// it: the resource of type RT_VERSION and name 1, its first language; in it the first language
// and code page of \VarFileInfo\Translation, and \StringFileInfo\<language><code page>\FileVersion.
// The resource tree is walked three fixed levels deep and every block is checked against the one
// that holds it, so a tree or block that points into itself ends the walk instead of looping.
#include <algorithm>
#include <cstdio>

#include "plumbing/pe_limits.h"
#include "plumbing/pe_table_readers.h"

namespace voxgate_setup {
namespace {

constexpr uint32_t kVersionResourceType = 16;  // RT_VERSION
constexpr uint32_t kVersionResourceName = 1;   // VS_VERSION_INFO
constexpr uint32_t kSubdirectory = 0x80000000u;
constexpr uint16_t kTextValue = 1;
constexpr size_t kBlockHeader = 6;  // wLength, wValueLength, wType
constexpr size_t kMaxKeyLength = 64;

// The entry of the resource directory at `directory` that has the number `id` (the first entry
// when `id` is 0): where its subdirectory or data entry lies, from the resource tree's root.
bool find_entry(PeLayout& layout, uint64_t directory, uint32_t id, uint32_t* target) {
  uint16_t named = 0;
  uint16_t numbered = 0;
  if (!layout.u16_at(directory + 12, &named) || !layout.u16_at(directory + 14, &numbered))
    return false;
  const uint32_t total = uint32_t{named} + numbered;
  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t entry = directory + 16 + uint64_t{i} * 8;
    uint32_t entry_id = 0;
    if (!layout.u32_at(entry, &entry_id) || !layout.u32_at(entry + 4, target)) return false;
    if (id == 0 || (i >= named && entry_id == id)) return true;  // named entries come first
  }
  return false;
}

struct Block {
  size_t end = 0;        // of the block, within the version data
  std::u16string key;    // its name
  size_t value = 0;      // where its value begins
  size_t value_end = 0;  // where it ends at the latest
  uint16_t type = 0;     // 1 for text
  size_t children = 0;   // where the first child begins
};

size_t aligned(size_t offset) { return (offset + 3) & ~size_t{3}; }

uint16_t u16(const uint8_t* data, size_t at) {
  return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

// The block at `begin`, which must end by `limit`.
bool read_block(const uint8_t* data, size_t begin, size_t limit, Block* block) {
  if (limit < begin || limit - begin < kBlockHeader) return false;
  const size_t length = u16(data, begin);
  if (length < kBlockHeader || length > limit - begin) return false;
  block->end = begin + length;
  const size_t value_length = u16(data, begin + 2);
  block->type = u16(data, begin + 4);
  block->key.clear();
  size_t at = begin + kBlockHeader;
  for (;; at += 2) {
    if (block->end - at < 2 || block->key.size() > kMaxKeyLength) return false;
    const char16_t c = u16(data, at);
    if (c == 0) break;
    block->key.push_back(c);
  }
  block->value = std::min(aligned(at + 2), block->end);
  const size_t value_bytes = block->type == kTextValue ? value_length * 2 : value_length;
  block->value_end = std::min(block->value + value_bytes, block->end);
  block->children = std::min(aligned(block->value_end), block->end);
  return true;
}

bool same_key(const std::u16string& key, const std::u16string& wanted) {
  if (key.size() != wanted.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const auto fold = [](char16_t c) {
      return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    };
    if (fold(key[i]) != fold(wanted[i])) return false;
  }
  return true;
}

// The child of `parent` named `key`.
bool find_child(const uint8_t* data, const Block& parent, const std::u16string& key, Block* child) {
  for (size_t at = parent.children; at < parent.end; at = aligned(child->end)) {
    if (!read_block(data, at, parent.end, child)) return false;
    if (same_key(child->key, key)) return true;
  }
  return false;
}

// The text of a value, up to its terminator, without control characters, at most
// kMaxVersionLength units.
std::u16string text_of(const uint8_t* data, const Block& block) {
  std::u16string text;
  for (size_t at = block.value; block.end - at >= 2 && text.size() < kMaxVersionLength; at += 2) {
    const char16_t c = u16(data, at);
    if (c == 0) break;
    if (c >= 0x20 && (c < 0x7F || c > 0x9F)) text.push_back(c);
  }
  return text;
}

std::u16string file_version_of(const uint8_t* data, size_t size) {
  Block root;
  Block var_info;
  Block translation;
  Block strings;
  Block table;
  Block version;
  if (!read_block(data, 0, size, &root) || !same_key(root.key, u"VS_VERSION_INFO") ||
      !find_child(data, root, u"VarFileInfo", &var_info) ||
      !find_child(data, var_info, u"Translation", &translation) ||
      translation.value_end - translation.value < 4)
    return u"";
  char key[16];
  std::snprintf(key, sizeof key, "%04x%04x", u16(data, translation.value),
                u16(data, translation.value + 2));
  const std::u16string table_key(key, key + 8);
  if (!find_child(data, root, u"StringFileInfo", &strings) ||
      !find_child(data, strings, table_key, &table) ||
      !find_child(data, table, u"FileVersion", &version))
    return u"";
  return text_of(data, version);
}

}  // namespace

std::u16string read_file_version(PeLayout& layout, uint32_t rva) {
  uint32_t type = 0;
  uint32_t name = 0;
  uint32_t language = 0;
  if (!find_entry(layout, rva, kVersionResourceType, &type) || (type & kSubdirectory) == 0 ||
      !find_entry(layout, rva + (type & ~kSubdirectory), kVersionResourceName, &name) ||
      (name & kSubdirectory) == 0 ||
      !find_entry(layout, rva + (name & ~kSubdirectory), 0, &language) ||
      (language & kSubdirectory) != 0)
    return u"";
  uint32_t data_rva = 0;
  uint32_t size = 0;
  size_t offset = 0;
  if (!layout.u32_at(uint64_t{rva} + language, &data_rva) ||
      !layout.u32_at(uint64_t{rva} + language + 4, &size) || size > kMaxVersionInfoSize ||
      !layout.span(data_rva, size, &offset))
    return u"";
  return file_version_of(layout.data() + offset, size);
}

}  // namespace voxgate_setup
