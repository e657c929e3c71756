// The check's verdict: one sentence that starts "Ready:" or "Not ready:", and what to do: one
// action, then the other ways, each short enough to hear in one go. A suggested command ends its
// line, with nothing after it that a user copying it would take along.
#pragma once

#include <string>
#include <vector>

#include "check/check_facts.h"

namespace voxgate_setup {

struct Verdict {
  bool ready = false;
  std::wstring sentence;    // "Ready: speechif.dll is the speech front; speech plays at ..."
  std::wstring what_to_do;  // one action; "" when there is nothing to do
  std::vector<std::wstring> alternatives;  // other ways to the same end, for "Or:" lines
  std::vector<std::wstring> also;          // a further thing to do, for "Also:" lines
};

Verdict check_verdict(const CheckFacts& facts);

}  // namespace voxgate_setup
