/*
 * Implements the six loader operations the engine binding calls. Each one counts itself in
 * g_loader.calls, records what it was passed, and answers from the fields a test set in g_loader.
 * A load fails when its chosen error code is nonzero. Otherwise it returns kEngineHandle, or
 * kSelfHandle when loads_itself is set. Name and ordinal lookups resolve through exported, where
 * the i-th name's address is code_of(i) inside g_code. A test therefore fills g_loader, calls
 * attach(), and then inspects the recorded vectors.
 */
#include "fake_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace binding_test {

FakeLoader g_loader;
char g_missing;

namespace {

int g_engine_token;
int g_self_token;
char g_code[64];

// Copies at most size characters and writes a terminator only if room is left. With the
// 26-character default path and size 26, it copies all 26, writes no terminator and returns 26;
// with size 10 it returns 10.
uint32_t fake_path(voxgate::ModuleHandle self, char16_t* buffer, uint32_t size) {
  ++g_loader.calls;
  EXPECT_EQ(self, kSelfHandle);
  const std::size_t n = std::min<std::size_t>(g_loader.module_path.size(), size);
  std::copy_n(g_loader.module_path.data(), n, buffer);
  if (n < size) buffer[n] = u'\0';
  return static_cast<uint32_t>(n);
}

// Records the path and the attempt's label before deciding the outcome, so failed attempts appear
// in loads and attempts too; *error is written even on success, as 0.
voxgate::ModuleHandle fake_attempt(const char* attempt, uint32_t error_code, const char16_t* path,
                                   uint32_t* error) {
  ++g_loader.calls;
  g_loader.loads.emplace_back(path);
  g_loader.attempts.emplace_back(attempt);
  *error = error_code;
  if (error_code != 0) return nullptr;
  return g_loader.loads_itself ? kSelfHandle : kEngineHandle;
}

voxgate::ModuleHandle fake_load(const char16_t* path, uint32_t* error) {
  return fake_attempt("plain", g_loader.plain_error, path, error);
}

voxgate::ModuleHandle fake_load_beside_engine(const char16_t* path, uint32_t* error) {
  return fake_attempt("beside engine", g_loader.beside_error, path, error);
}

// The first matching name wins, so a duplicate resolves to its earlier index; an unlisted name
// gives nullptr.
voxgate::CodeAddress lookup_name(const std::string& name) {
  for (std::size_t i = 0; i < g_loader.exported.size(); ++i)
    if (g_loader.exported[i] == name) return code_of(i);
  return nullptr;
}

// Every lookup by name is recorded, but only kEngineHandle resolves; kSelfHandle always gets
// nullptr.
voxgate::CodeAddress fake_lookup(voxgate::ModuleHandle module, const char* name) {
  ++g_loader.calls;
  EXPECT_TRUE(module == kEngineHandle || module == kSelfHandle);
  g_loader.lookups.emplace_back(name);
  return module == kEngineHandle ? lookup_name(name) : nullptr;
}

// The first pair with this ordinal decides; ordinal lookups are not added to lookups, and an
// ordinal naming a name absent from exported gives nullptr.
voxgate::CodeAddress fake_lookup_ordinal(voxgate::ModuleHandle module, uint16_t ordinal) {
  ++g_loader.calls;
  EXPECT_TRUE(module == kEngineHandle || module == kSelfHandle);
  for (const auto& at : g_loader.ordinals)
    if (at.first == ordinal) return lookup_name(at.second);
  return nullptr;
}

void fake_release(voxgate::ModuleHandle module) {
  ++g_loader.calls;
  g_loader.released.push_back(module);
}

}  // namespace

void* const kEngineHandle = &g_engine_token;
void* const kSelfHandle = &g_self_token;

const voxgate::LoaderOps kFakeLoader = {fake_path,   fake_load,           fake_load_beside_engine,
                                        fake_lookup, fake_lookup_ordinal, fake_release};

const std::vector<std::string> kAllNames = {"SynSpeak",     "spcSynCntl",    "spcSynFlush",
                                            "spcSynInit",   "spcSynPause",   "spcSynReadStat",
                                            "spcSynRepeat", "spcSynResume",  "spcSynSelDev",
                                            "spcSynSpeak",  "spcSynSpeakEx", "spcSynTerm"};

// Indices past the end of g_code give nullptr, so only the first 64 exported names get distinct
// addresses; code_of(3) is &g_code[3].
voxgate::CodeAddress code_of(std::size_t i) { return i < sizeof g_code ? &g_code[i] : nullptr; }

bool attach() { return voxgate::attach_front(kFakeLoader, kSelfHandle, &g_missing); }

}  // namespace binding_test
