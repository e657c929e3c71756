#include "dll_bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace setup_test {
namespace {

void put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kPe = 0x40;
constexpr size_t kOptional = kPe + 24;
constexpr size_t kDirectories = kOptional + 96;
constexpr size_t kSectionHeader = kOptional + 224;
constexpr uint32_t kHeadersSize = 0x200;
constexpr uint32_t kSectionRva = 0x1000;

// One section with the export table; names (sorted) at the given ordinals, based at 1; `build`
// appended after the section, where it changes the bytes and nothing the reader looks at.
Bytes dll(const std::vector<std::pair<std::string, uint32_t>>& exports, const std::string& build) {
  Bytes s;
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
  uint32_t count = 1;
  for (const auto& e : exports) count = e.second > count ? e.second : count;
  const size_t directory = grow(40);
  const uint32_t functions = rva();
  const size_t functions_at = grow(size_t{count} * 4);
  for (size_t i = 0; i < count; ++i) put32(s, functions_at + 4 * i, kSectionRva);
  const uint32_t names = rva();
  const size_t names_at = grow(exports.size() * 4);
  const uint32_t ordinals = rva();
  const size_t ordinals_at = grow(exports.size() * 2);
  for (size_t i = 0; i < exports.size(); ++i) {
    put16(s, ordinals_at + 2 * i, exports[i].second - 1);
    put32(s, names_at + 4 * i, add_string(exports[i].first));
  }
  put32(s, directory + 12, add_string("built.dll"));
  put32(s, directory + 16, 1);
  put32(s, directory + 20, count);
  put32(s, directory + 24, static_cast<uint32_t>(exports.size()));
  put32(s, directory + 28, functions);
  put32(s, directory + 32, names);
  put32(s, directory + 36, ordinals);

  Bytes b(kHeadersSize + s.size() + build.size(), 0);
  b[0] = 'M';
  b[1] = 'Z';
  put32(b, 0x3C, kPe);
  std::memcpy(&b[kPe], "PE\0\0", 4);
  put16(b, kPe + 4, 0x014C);
  put16(b, kPe + 6, 1);
  put16(b, kPe + 20, 224);
  put16(b, kPe + 22, 0x2102);  // DLL, 32-bit, executable
  put16(b, kOptional, 0x010B);
  put32(b, kOptional + 60, kHeadersSize);
  put32(b, kOptional + 92, 16);
  put32(b, kDirectories, kSectionRva);
  put32(b, kDirectories + 4, 40);
  std::memcpy(&b[kSectionHeader], ".rdata", 6);
  put32(b, kSectionHeader + 8, static_cast<uint32_t>(s.size()));
  put32(b, kSectionHeader + 12, kSectionRva);
  put32(b, kSectionHeader + 16, static_cast<uint32_t>(s.size()));
  put32(b, kSectionHeader + 20, kHeadersSize);
  std::copy(s.begin(), s.end(), b.begin() + kHeadersSize);
  std::copy(build.begin(), build.end(),
            b.begin() + static_cast<std::ptrdiff_t>(kHeadersSize + s.size()));
  return b;
}

}  // namespace

Bytes engine_dll(const std::string& build) {
  return dll({{"spcSynInit", 2}, {"spcSynSpeak", 4}}, build);
}
Bytes front_dll(const std::string& build) {
  return dll({{"setboost", 12}, {"setvolume", 13}, {"spcSynSpeak", 4}}, build);
}
Bytes other_dll() { return dll({{"engcore_version", 1}}, "other"); }
Bytes text_file() {
  const std::string text = "Reader App settings\r\n";
  return Bytes(text.begin(), text.end());
}

}  // namespace setup_test
