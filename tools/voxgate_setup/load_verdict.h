// Why the front would not load, in words, from what the check found out. The causes are tried in
// the order in which they would stop the front: the loader refusing the front itself, the
// processor, the front's folder, the engine's file, the engine's libraries, the engine's own
// start-up.
#pragma once

#include <string>
#include <vector>

#include "install_probe.h"
#include "library_search.h"

namespace voxgate_setup {

constexpr unsigned long kNotTried = ~0ul;

struct LoadFacts {
  unsigned long front_error = 0;  // the loader's error for the front
  bool processor_has_sse2 = true;
  EngineProbe engine;
  std::vector<LibraryFinding> libraries;
  unsigned long engine_alone_error = kNotTried;  // try_load_engine, when it was tried
};

std::wstring why_front_fails(const LoadFacts& facts);

// Whether loading the engine by itself can tell more: only when nothing found so far explains
// the failure (loading runs the engine's start-up code).
bool engine_alone_worth_trying(const LoadFacts& facts);

}  // namespace voxgate_setup
