#include "dll_bytes.h"

#include <vector>

#include "pe_builder.h"

namespace setup_test {
namespace {

// `build` trails the image, where it changes the bytes and nothing the reader looks at.
Bytes dll(const std::vector<PeExport>& exports, const std::string& build) {
  return build_dll({"built.dll", exports, {}, build}).bytes;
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
