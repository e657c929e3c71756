// Forwarder chains between DLLs built byte by byte: a chain that reaches code, a system library
// or a file not judged is fine; one that reaches a missing library or function says where; one
// that comes back to where it has been is a loop (the loader would recurse until it crashes),
// found in a bounded number of steps however the libraries are arranged.
#include "check/forwarder_chain.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "pe_builder.h"

namespace voxgate_setup {
namespace {

using setup_test::build_dll;
using setup_test::PeDll;

PeImage image_of(const PeDll& dll) {
  const std::vector<uint8_t> bytes = build_dll(dll).bytes;
  return read_pe_image(bytes.data(), bytes.size());
}

// Libraries by their file name; system libraries by name alone.
class FakeLibraries : public ForwardedLibraries {
 public:
  void add(const std::string& name, const PeDll& dll) { images_[name] = image_of(dll); }
  void add_system(const std::string& name) { system_.insert(name); }

  Found find(const std::string& library, const PeImage** image) override {
    ++lookups;
    if (system_.count(library) != 0) return Found::kSystem;
    const auto found = images_.find(library);
    if (found == images_.end()) return Found::kMissing;
    *image = &found->second;
    return Found::kImage;
  }

  int lookups = 0;

 private:
  std::map<std::string, PeImage> images_;
  std::set<std::string> system_;
};

// engaux.dll: engcore_version forwarded to `target`.
PeDll engaux(const std::string& target) {
  return {"engaux.dll", {{"engcore_version", 1, target}}, {}, ""};
}

ForwardResult follow_engaux(const std::string& target, FakeLibraries& libraries) {
  const PeImage image = image_of(engaux(target));
  return follow_forwarders("engaux.dll", image, {"engcore_version", 0}, libraries);
}

struct Chain {
  const char* name;
  const char* target;  // what engaux.dll forwards engcore_version to
  ForwardEnd end;
  const char* library;  // where it ended
};

const Chain kChains[] = {
    {"to code", "engcore.engcore_version", ForwardEnd::kCode, ""},
    {"by ordinal to code", "engcore.#2", ForwardEnd::kCode, ""},
    {"on to a system library", "engnext.engcore_version", ForwardEnd::kCode, ""},
    {"to a missing library", "engmissing.engcore_version", ForwardEnd::kMissingLibrary,
     "engmissing.dll"},
    {"to a library that lacks it", "engcore.engcore_reset", ForwardEnd::kMissingFunction,
     "engcore.dll"},
    {"to an ordinal the library lacks", "engcore.#9", ForwardEnd::kMissingFunction, "engcore.dll"},
    {"to text that names nothing", "engcore", ForwardEnd::kMissingFunction, "engcore"},
    {"back to itself", "engaux.engcore_version", ForwardEnd::kLoop, "engaux.dll"},
    // Names match in any letter case, as the loader matches them; the end is named as spelled.
    {"in a loop through another library", "engloop.engcore_version", ForwardEnd::kLoop,
     "ENGAUX.dll"},
};

TEST(ForwarderChain, EndsWhereTheLoaderWouldEnd) {
  FakeLibraries libraries;
  libraries.add("engcore.dll",
                {"engcore.dll", {{"engcore_version", 1}, {"engcore_start", 2}}, {}, ""});
  libraries.add("engnext.dll",
                {"engnext.dll", {{"engcore_version", 1, "kernel32.ExitProcess"}}, {}, ""});
  libraries.add("engloop.dll",
                {"engloop.dll", {{"engcore_version", 1, "ENGAUX.engcore_version"}}, {}, ""});
  libraries.add("engaux.dll", engaux("engloop.engcore_version"));
  libraries.add_system("kernel32.dll");
  for (const Chain& chain : kChains) {
    SCOPED_TRACE(chain.name);
    const ForwardResult result = follow_engaux(chain.target, libraries);
    EXPECT_EQ(static_cast<int>(result.end), static_cast<int>(chain.end));
    if (chain.end != ForwardEnd::kCode) {
      EXPECT_EQ(result.library, chain.library);
    }
  }
}

// Sixteen libraries forwarding one to the next: the loader might get through, but no DLL is made
// so; the seventeenth step ends the walk, long before a loop of any length could exhaust memory.
TEST(ForwarderChain, ALongChainEndsAfterItsBound) {
  FakeLibraries libraries;
  for (int i = 0; i <= 40; ++i)
    libraries.add("eng" + std::to_string(i) + ".dll",
                  {"eng" + std::to_string(i) + ".dll",
                   {{"engcore_version", 1, "eng" + std::to_string(i + 1) + ".engcore_version"}},
                   {},
                   ""});
  const ForwardResult result = follow_engaux("eng0.engcore_version", libraries);
  EXPECT_EQ(static_cast<int>(result.end), static_cast<int>(ForwardEnd::kTooLong));
  EXPECT_LE(libraries.lookups, static_cast<int>(kMaxForwarderSteps));
}

TEST(ForwarderChain, ReadsForwarderTextAsTheLoaderDoes) {
  struct Text {
    const char* text;
    bool names_a_function;
    const char* library;
    const char* function;  // "" for an ordinal
    uint32_t ordinal;
  };
  const Text kTexts[] = {
      {"engcore.engcore_version", true, "engcore.dll", "engcore_version", 0},
      {"engcore.#7", true, "engcore.dll", "", 7},
      {"engcore.#65535", true, "engcore.dll", "", 65535},
      {"api-ms-win-core-synch-l1-2-0.Sleep", true, "api-ms-win-core-synch-l1-2-0.dll", "Sleep", 0},
      {"eng.core.start", true, "eng.core", "start", 0},  // the last dot splits
      {"engcore", false, "", "", 0},
      {".engcore_version", false, "", "", 0},
      {"engcore.", false, "", "", 0},
      {"engcore.#", false, "", "", 0},
      {"engcore.#65536", false, "", "", 0},
      {"engcore.#7x", false, "", "", 0},
  };
  for (const Text& t : kTexts) {
    SCOPED_TRACE(t.text);
    std::string library;
    ImportedFunction function;
    ASSERT_EQ(parse_forwarder(t.text, &library, &function), t.names_a_function);
    if (!t.names_a_function) continue;
    EXPECT_EQ(library, t.library);
    EXPECT_EQ(function.name, t.function);
    EXPECT_EQ(function.ordinal, t.ordinal);
  }
}

}  // namespace
}  // namespace voxgate_setup
