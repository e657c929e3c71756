// The check's facts, one a line after the verdict, each with a label of its own: "Front: ...",
// "Engine: ...", "Speed: ...". Plain words for a screen reader: no arrows, no symbols, no label
// twice.
#pragma once

#include <string>
#include <vector>

#include "check/check_facts.h"

namespace voxgate_setup {

struct FactLine {
  std::wstring label;
  std::wstring text;
};

std::vector<FactLine> fact_lines(const CheckFacts& facts);

}  // namespace voxgate_setup
