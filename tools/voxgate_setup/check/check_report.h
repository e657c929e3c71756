// The check's facts, one a line after the verdict, each with a label of its own: "Front: ...",
// "Engine: ...", "Speed: ...". Plain words for a screen reader: no arrows, no symbols, no label
// twice. The short report (the default) is quick to listen to: the folder once, files by name, a
// cause before what follows from it; the detailed one (check --details) holds every fact.
#pragma once

#include <string>
#include <vector>

#include "check/check_facts.h"

namespace voxgate_setup {

struct FactLine {
  std::wstring label;
  std::wstring text;
};

// Every fact, with paths, registry types, libraries one by one and error numbers.
std::vector<FactLine> fact_lines(const CheckFacts& facts);

// The folder the check looked at: the one given, or the front's (ends in a backslash).
std::wstring checked_folder(const FrontLocation& front);

// The few facts a listener needs.
std::vector<FactLine> short_fact_lines(const CheckFacts& facts);

// `text` without what only the detailed report says: error numbers in parentheses after their
// words, processor extension names in parentheses, registry type names.
std::wstring without_details(std::wstring text);

}  // namespace voxgate_setup
