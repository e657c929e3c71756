// Fuzzes voxgate-setup's PE reader (headers, exports, forwarders, imports, the version resource)
// on files of any bytes, each in a heap block of exactly its size so that ASan sees any read past
// its end. Besides crashes, hangs (-timeout) and hoarding (-rss_limit_mb) it checks what the
// reader promises:
//   - a file that is no 32-bit DLL has no tables;
//   - every name it reports (exports, forwarders, libraries, imported functions) lies in the file
//     as written there, followed by its terminator, and is at most kMaxNameLength bytes; all of
//     them together at most kMaxNameBytes;
//   - no table is longer than its bound (pe_limits.h);
//   - exports are sorted by name, each at an ordinal of the address table, and found by the
//     lookups that the check uses; forwarders are sorted by ordinal, each in the table;
//   - the version text is at most kMaxVersionLength units, without control characters;
//   - each forwarder, followed as the check follows it with this file standing for every library
//     it names, ends (at code, a missing function or a loop) within kMaxForwarderSteps lookups.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "check/forwarder_chain.h"
#include "fuzz_check.h"
#include "plumbing/pe_image.h"
#include "plumbing/pe_limits.h"

namespace {

using voxgate_setup::ImageKind;
using voxgate_setup::PeImage;

// Names are checked in the file up to this many bytes of names per input, so that an input with
// thousands of names stays fast; the rest are checked for their length and total only.
constexpr size_t kNameBytesSearched = 1 << 14;

bool lies_in(const std::vector<uint8_t>& file, const std::string& name) {
  return memmem(file.data(), file.size(), name.c_str(), name.size() + 1) != nullptr;
}

class NameCheck {
 public:
  explicit NameCheck(const std::vector<uint8_t>& file) : file_(file) {}

  void check(const char* what, const std::string& name) {
    FUZZ_CHECK(name.size() <= voxgate_setup::kMaxNameLength, "%s of %zu bytes", what, name.size());
    FUZZ_CHECK(name.find('\0') == std::string::npos, "%s holds a zero byte", what);
    total_ += name.size();
    FUZZ_CHECK(total_ <= voxgate_setup::kMaxNameBytes, "names of %zu bytes in all", total_);
    if (searched_ + name.size() > kNameBytesSearched) return;
    searched_ += name.size();
    FUZZ_CHECK(lies_in(file_, name), "%s \"%.64s\" is not in the file", what, name.c_str());
  }

 private:
  const std::vector<uint8_t>& file_;
  size_t total_ = 0;
  size_t searched_ = 0;
};

void check_exports(const PeImage& image, NameCheck& names) {
  FUZZ_CHECK(image.exports.size() <= voxgate_setup::kMaxExportNames, "%zu export names",
             image.exports.size());
  FUZZ_CHECK(image.ordinal_count <= voxgate_setup::kMaxExportSlots, "%u export slots",
             image.ordinal_count);
  FUZZ_CHECK(std::is_sorted(image.exports.begin(), image.exports.end()), "exports not sorted");
  for (const auto& [name, ordinal] : image.exports) {
    names.check("export", name);
    FUZZ_CHECK(ordinal - image.ordinal_base < image.ordinal_count,
               "export %.64s at ordinal %u, outside %u slots from %u", name.c_str(), ordinal,
               image.ordinal_count, image.ordinal_base);
    FUZZ_CHECK(voxgate_setup::exports_at(image, name.c_str(), ordinal) &&
                   (name.empty() || voxgate_setup::provides(image, {name, 0})),
               "export %.64s at %u not found by the lookups", name.c_str(), ordinal);
  }
  FUZZ_CHECK(image.forwarders.size() <= image.ordinal_count, "%zu forwarders in %u slots",
             image.forwarders.size(), image.ordinal_count);
  for (size_t i = 0; i < image.forwarders.size(); ++i) {
    const auto& [ordinal, target] = image.forwarders[i];
    names.check("forwarder", target);
    FUZZ_CHECK(ordinal - image.ordinal_base < image.ordinal_count, "forwarder at ordinal %u",
               ordinal);
    FUZZ_CHECK(i == 0 || image.forwarders[i - 1].first < ordinal, "forwarders not in order");
    const std::string* found = voxgate_setup::forwarder_of(image, {"", ordinal});
    FUZZ_CHECK(found != nullptr && *found == target, "forwarder at %u not found", ordinal);
  }
}

void check_imports(const PeImage& image, NameCheck& names) {
  FUZZ_CHECK(image.imports.size() <= voxgate_setup::kMaxImportedLibraries, "%zu libraries",
             image.imports.size());
  size_t functions = 0;
  for (const voxgate_setup::ImportedLibrary& library : image.imports) {
    names.check("library", library.name);
    for (const voxgate_setup::ImportedFunction& function : library.functions) {
      if (!function.name.empty()) names.check("imported function", function.name);
      FUZZ_CHECK(!function.name.empty() || function.ordinal <= 0xFFFF, "ordinal %u",
                 function.ordinal);
    }
    functions += library.functions.size();
  }
  FUZZ_CHECK(functions <= voxgate_setup::kMaxImportedFunctions, "%zu imported functions",
             functions);
}

// Every library a forwarder names is this file again: the chains can only loop back into it.
class ThisFileEverywhere : public voxgate_setup::ForwardedLibraries {
 public:
  explicit ThisFileEverywhere(const PeImage& image) : image_(image) {}
  Found find(const std::string&, const PeImage** image) override {
    ++lookups;
    *image = &image_;
    return Found::kImage;
  }
  size_t lookups = 0;

 private:
  const PeImage& image_;
};

void check_forwarders(const PeImage& image) {
  for (const auto& [ordinal, target] : image.forwarders) {
    ThisFileEverywhere libraries(image);
    const voxgate_setup::ForwardResult result =
        voxgate_setup::follow_forwarders("fuzzed.dll", image, {"", ordinal}, libraries);
    FUZZ_CHECK(libraries.lookups <= voxgate_setup::kMaxForwarderSteps,
               "forwarder at %u: %zu lookups", ordinal, libraries.lookups);
    FUZZ_CHECK(result.end != voxgate_setup::ForwardEnd::kMissingLibrary,
               "forwarder at %u: a library missing where every library is there", ordinal);
  }
}

void check_version(const PeImage& image) {
  FUZZ_CHECK(image.file_version.size() <= voxgate_setup::kMaxVersionLength,
             "version text of %zu units", image.file_version.size());
  for (char16_t c : image.file_version)
    FUZZ_CHECK(c >= 0x20 && (c < 0x7F || c > 0x9F), "control character 0x%04x in the version",
               static_cast<unsigned>(c));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> file(data, data + size);  // exactly `size` bytes on the heap
  const PeImage image = voxgate_setup::read_pe_image(file.data(), file.size());
  if (image.kind != ImageKind::kDll32) {
    FUZZ_CHECK(image.exports.empty() && image.forwarders.empty() && image.imports.empty() &&
                   image.file_version.empty() && image.ordinal_count == 0,
               "a file of kind %d has tables", static_cast<int>(image.kind));
    return 0;
  }
  NameCheck names(file);
  check_exports(image, names);
  check_imports(image, names);
  check_version(image);
  check_forwarders(image);
  return 0;
}
