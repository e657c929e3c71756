// The check's verdict: one sentence that starts "Ready:" or "Not ready:", and what to do.
#pragma once

#include <string>

#include "check/check_facts.h"

namespace voxgate_setup {

struct Verdict {
  bool ready = false;
  std::wstring sentence;    // "Ready: speechif.dll is the speech front; speech plays at ..."
  std::wstring what_to_do;  // whole sentences; "" when there is nothing to do
};

Verdict check_verdict(const CheckFacts& facts);

}  // namespace voxgate_setup
