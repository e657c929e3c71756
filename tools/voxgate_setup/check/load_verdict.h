// Why the front would not load, in words, and what to do about it, from what the check found
// out. The causes are tried in the order in which they would stop the front: the loader refusing
// the front itself, the processor, the front's folder, the engine's file, the engine's libraries,
// the engine's own start-up.
#pragma once

#include <string>
#include <vector>

#include "check/install_probe.h"
#include "check/library_search.h"

namespace voxgate_setup {

constexpr unsigned long kNotTried = ~0ul;

struct LoadFacts {
  std::wstring front_path;
  unsigned long front_error = 0;  // the loader's error for the front
  bool processor_has_sse2 = true;
  EngineProbe engine;
  std::vector<LibraryFinding> libraries;
  unsigned long engine_alone_error = kNotTried;  // try_load_engine, when it was tried
};

struct LoadFailure {
  std::wstring cause;                      // after "Not ready: ", a sentence without its full stop
  std::wstring what_to_do;                 // one action
  std::vector<std::wstring> alternatives;  // other actions, each on an "Or:" line of its own
};

LoadFailure why_front_fails(const LoadFacts& facts);

// Whether loading the engine by itself can tell more: only when nothing found so far explains
// the failure (loading runs the engine's start-up code).
bool engine_alone_worth_trying(const LoadFacts& facts);

// A path as a command takes it: in double quotes, without a closing backslash (which would
// escape the closing quote).
std::wstring quoted_path(std::wstring path);

}  // namespace voxgate_setup
