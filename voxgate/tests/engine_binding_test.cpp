// Engine path and binding over a fake loader: where the engine is looked for, what a failed
// attach leaves behind, and the slot table.
#include "engine_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_path.h"
#include "fake_loader.h"

namespace {

// build_engine_path keeps the module path up to and including its last backslash and appends the
// engine file name. The cases pin down the directory length limit, which counts UTF-16 units, not
// characters.
TEST(EnginePath, TakesTheDirectoryOfTheFrontsOwnFile) {
  // 3 units for the drive and its backslash, 244 letters and one closing backslash make 248 units.
  const std::u16string dir248 =
      u"C:\\" + std::u16string(244, u'd') + u"\\";  // with both backslashes
  // One letter more makes 249 units: with the 12 units of voxgate2.dll, the path would reach 261.
  const std::u16string dir249 = u"C:\\" + std::u16string(245, u'd') + u"\\";
  // 248 and 249 UTF-16 units, whatever the characters: a folder named outside the ANSI code page.
  const std::u16string wide248 =
      u"C:\\\u58f0\u97f3-\u0433\u043e\u043b\u043e\u0441" + std::u16string(236, u'\u0101') + u"\\";
  // wide248 is 3 + 8 + 236 + 1 = 248 units; one more unit inserted after the drive makes 249.
  const std::u16string wide249 = wide248.substr(0, 3) + u"\u0101" + wide248.substr(3);
  const struct {
    const char* label;
    std::u16string module_path;
    bool ok;
    std::u16string engine_path;
  } cases[] = {
      {"plain", u"C:\\Program Files\\Speech\\voxgate.dll", true,
       u"C:\\Program Files\\Speech\\voxgate2.dll"},
      {"renamed front", u"D:\\a\\b\\front.dll", true, u"D:\\a\\b\\voxgate2.dll"},
      {"last backslash counts", u"C:\\x\\y.z\\w", true, u"C:\\x\\y.z\\voxgate2.dll"},
      {"forward slashes are not separators", u"C:\\a/b/voxgate.dll", true, u"C:\\voxgate2.dll"},
      {"directory of 248 takes the whole name", dir248 + u"v.dll", true, dir248 + u"voxgate2.dll"},
      {"directory of 249 would cut the name", dir249 + u"v.dll", false, u""},
      {"wide directory of 248 units", wide248 + u"v.dll", true, wide248 + u"voxgate2.dll"},
      {"wide directory of 249 units", wide249 + u"v.dll", false, u""},
      {"folder outside the ANSI code page",
       u"C:\\\u58f0\u97f3-\u0433\u043e\u043b\u043e\u0441\\voxgate.dll", true,
       u"C:\\\u58f0\u97f3-\u0433\u043e\u043b\u043e\u0441\\voxgate2.dll"},
      {"best-fit look-alikes stay apart", u"C:\\Stimme-\u0101\\voxgate.dll", true,
       u"C:\\Stimme-\u0101\\voxgate2.dll"},
      {"no backslash", u"voxgate.dll", false, u""},
      {"empty", u"", false, u""},
  };
  // out is compared even when the build fails: a refused path must leave it as the empty string,
  // not a partial copy.
  for (const auto& c : cases) {
    char16_t out[voxgate::kEnginePathSize];
    const bool ok = voxgate::build_engine_path(c.module_path.c_str(),
                                               static_cast<uint32_t>(c.module_path.size()), out);
    EXPECT_EQ(ok, c.ok) << c.label;
    EXPECT_TRUE(std::u16string(out) == c.engine_path) << c.label;
  }
  char16_t out[voxgate::kEnginePathSize];
  // 248 directory units plus 12 name units make 260, the longest engine path the build accepts.
  const std::u16string full = dir248 + u"voxgate.dll";
  ASSERT_TRUE(voxgate::build_engine_path(full.c_str(), static_cast<uint32_t>(full.size()), out));
  EXPECT_EQ(std::u16string(out).size(), 260u);
}

TEST(EnginePath, RefusesAPathTheLoaderCouldNotFetchWhole) {
  char16_t out[voxgate::kEnginePathSize];
  // 3 + 256 + 2 = 261 units.
  const std::u16string path = u"C:\\" + std::u16string(256, u'x') + u".d";  // 261 units
  // A length of 0 stands for a failed fetch, and a length equal to kModulePathSize for a path that
  // filled the buffer, so both are refused whatever the text holds.
  EXPECT_FALSE(voxgate::build_engine_path(path.c_str(), 0, out)) << "fetch failed";
  EXPECT_FALSE(voxgate::build_engine_path(path.c_str(), voxgate::kModulePathSize, out))
      << "a path that filled the whole buffer was cut";
}

using namespace binding_test;

class EngineBinding : public ::testing::Test {
 protected:
  // g_loader is shared by every test, so each one begins from a default FakeLoader.
  void SetUp() override { g_loader = FakeLoader(); }
};

TEST_F(EngineBinding, LoadsTheEngineBesideTheFrontAndLooksUpAllNamesInSlotOrder) {
  g_loader.exported = kAllNames;
  ASSERT_TRUE(attach());
  // Exactly one load, of the engine file in the directory of the fake's module path.
  EXPECT_TRUE(g_loader.loads == std::vector<std::u16string>{u"C:\\apps\\speech\\voxgate2.dll"});
  // First whether the engine module is a front (its setters), then the twelve names in slot order.
  std::vector<std::string> lookups = {"setboost", "setvolume"};
  // Two setter lookups, then one per name: 2 + kAllNames.size() lookups, the same count the retry
  // test checks.
  lookups.insert(lookups.end(), kAllNames.begin(), kAllNames.end());
  EXPECT_EQ(g_loader.lookups, lookups);
  for (uint32_t slot = 0; slot < voxgate::kSlotCount; ++slot) {
    EXPECT_EQ(voxgate_engine_slots[slot], code_of(slot)) << kAllNames[slot];
    EXPECT_EQ(voxgate::kEngineEntryNames[slot], kAllNames[slot]);
  }
  EXPECT_EQ(voxgate::engine_module(), kEngineHandle);
  voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
  EXPECT_EQ(g_loader.released.size(), 1u);
  EXPECT_EQ(voxgate::engine_module(), nullptr);
  // A second detach finds no engine module and releases nothing more.
  voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
  EXPECT_EQ(g_loader.released.size(), 1u) << "the engine is released once";
}

TEST_F(EngineBinding, NamesTheEngineLacksGetTheMissingEntryRoutine) {
  g_loader.exported = {"spcSynInit", "spcSynTerm"};
  ASSERT_TRUE(attach());
  for (uint32_t slot = 0; slot < voxgate::kSlotCount; ++slot) {
    // Only the two exported names get their own code. Every other slot holds &g_missing, never
    // null, so a call through it reaches the missing-entry routine instead of address zero.
    const bool present = slot == voxgate::kSlotSpcSynInit || slot == voxgate::kSlotSpcSynTerm;
    EXPECT_EQ(voxgate_engine_slots[slot] == &g_missing, !present) << kAllNames[slot];
    EXPECT_NE(voxgate_engine_slots[slot], nullptr) << kAllNames[slot];
  }
  voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
  // Detach sets every slot, present or not, back to &g_missing.
  for (voxgate::CodeAddress slot : voxgate_engine_slots)
    EXPECT_EQ(slot, &g_missing) << "a call after detach must not reach the released engine";
}

TEST_F(EngineBinding, FailedAttachLoadsAndLooksUpNothingAndDetachReleasesNothing) {
  const struct {
    const char* label;
    std::u16string module_path;
    uint32_t plain_error;
    std::size_t loads;
  } cases[] = {
      {"engine refuses its attach", u"C:\\apps\\voxgate.dll", 1114, 1},
      {"module path without backslash", u"voxgate.dll", 0, 0},
      {"module path cut", u"C:\\" + std::u16string(300, u'p'), 0, 0},
      {"directory too long", u"C:\\" + std::u16string(246, u'p') + u"\\v.dll", 0, 0},
  };
  // Only the engine-refusing case gets as far as a load. The path cases fail while the path is
  // built, so loads stays 0 and no lookup or release happens.
  for (const auto& c : cases) {
    // Reset for each case: attempts, loads and releases accumulate in the global fake.
    g_loader = FakeLoader();
    g_loader.module_path = c.module_path;
    g_loader.plain_error = c.plain_error;
    EXPECT_FALSE(attach()) << c.label;
    EXPECT_EQ(g_loader.loads.size(), c.loads) << c.label;
    EXPECT_TRUE(g_loader.lookups.empty()) << c.label;
    voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
    EXPECT_EQ(g_loader.released.size(), 0u) << c.label;
  }
}

TEST_F(EngineBinding, SecondLoadWithTheEnginesFolderOnlyAfterAMissingModuleOrFunction) {
  const std::vector<std::string> plain = {"plain"};
  const std::vector<std::string> both = {"plain", "beside engine"};
  const struct {
    const char* label;
    uint32_t plain_error, beside_error;
    bool attached;
    std::vector<std::string> attempts;
  } cases[] = {
      {"plain load works: asked once", 0, 0, true, plain},
      {"a library of the engine missing (126)", 126, 0, true, both},
      {"a library lacks a function the engine imports (127)", 127, 0, true, both},
      {"engine refuses its attach (1114): not asked twice", 1114, 0, false, plain},
      {"not a loadable module (193): not asked twice", 193, 0, false, plain},
      {"access denied (5): not asked twice", 5, 0, false, plain},
      {"both fail (126, 126)", 126, 126, false, both},
      {"second attempt refused by the engine (127, 1114)", 127, 1114, false, both},
  };
  // A second attempt, labelled beside engine, follows only the plain errors 126 and 127. Every
  // other plain error ends the attach after one attempt.
  for (const auto& c : cases) {
    g_loader = FakeLoader();
    g_loader.exported = kAllNames;
    g_loader.plain_error = c.plain_error;
    g_loader.beside_error = c.beside_error;
    EXPECT_EQ(attach(), c.attached) << c.label;
    EXPECT_EQ(g_loader.attempts, c.attempts) << c.label;
    // Both attempts must load the same file path.
    for (const std::u16string& path : g_loader.loads)
      EXPECT_TRUE(path == u"C:\\apps\\speech\\voxgate2.dll") << c.label << ": another path";
    EXPECT_EQ(voxgate::engine_module(), c.attached ? kEngineHandle : nullptr) << c.label;
    // Lookups happen only after a successful load: the two setter probes plus one per name.
    EXPECT_EQ(g_loader.lookups.size(), c.attached ? kAllNames.size() + 2 : 0u) << c.label;
    voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
    EXPECT_EQ(g_loader.released.size(), c.attached ? 1u : 0u) << c.label;
  }
}

// The install done twice leaves a copy of the front as the engine, which then loads itself; a
// front of another build behind the front would apply speed and volume twice.
TEST_F(EngineBinding, RefusesAnEngineModuleThatIsAFront) {
  using Ordinals = std::vector<std::pair<uint16_t, std::string>>;
  // Every name the engine exports plus the two setters; the ordinals in each case decide whether
  // they mark a front.
  std::vector<std::string> with_setters = kAllNames;
  with_setters.insert(with_setters.end(), {"setboost", "setvolume"});
  const struct {
    const char* label;
    bool loads_itself;
    std::vector<std::string> exported;
    Ordinals ordinals;
    bool attached;
  } cases[] = {
      {"the front's own module", true, kAllNames, {}, false},
      {"a front: setboost on 12, setvolume on 13",
       false,
       with_setters,
       {{12, "setboost"}, {13, "setvolume"}},
       false},
      {"setboost and setvolume on other ordinals",
       false,
       with_setters,
       {{2, "setboost"}, {3, "setvolume"}},
       true},
      {"setboost on 12 alone", false, with_setters, {{12, "setboost"}}, true},
      {"ordinals 12 and 13 hold other names",
       false,
       with_setters,
       {{12, "spcSynInit"}, {13, "spcSynTerm"}},
       true},
      {"setboost and setvolume swapped",
       false,
       with_setters,
       {{12, "setvolume"}, {13, "setboost"}},
       true},
  };
  for (const auto& c : cases) {
    g_loader = FakeLoader();
    g_loader.loads_itself = c.loads_itself;
    g_loader.exported = c.exported;
    g_loader.ordinals = c.ordinals;
    EXPECT_EQ(attach(), c.attached) << c.label;
    // An accepted engine keeps its reference until detach.
    if (c.attached) {
      EXPECT_TRUE(g_loader.released.empty()) << c.label;
      EXPECT_EQ(voxgate::engine_module(), kEngineHandle) << c.label;
    } else {
      // Loading handed back one reference more to the module; it is given back at once.
      voxgate::ModuleHandle loaded = c.loads_itself ? kSelfHandle : kEngineHandle;
      EXPECT_TRUE(g_loader.released == std::vector<voxgate::ModuleHandle>{loaded}) << c.label;
      EXPECT_EQ(voxgate::engine_module(), nullptr) << c.label;
      // A refused module leaves every slot at &g_missing.
      for (voxgate::CodeAddress slot : voxgate_engine_slots)
        EXPECT_EQ(slot, &g_missing) << c.label << ": a slot points into the refused module";
    }
    // Detach then adds one release only for an accepted engine, and none for a refused one that
    // was already given back.
    const std::size_t released = g_loader.released.size();
    voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
    EXPECT_EQ(g_loader.released.size(), released + (c.attached ? 1u : 0u)) << c.label;
  }
}

}  // namespace
