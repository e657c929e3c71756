// voxgate-setup check [TARGET]: the verdict first, in a sentence, and what to do; then the facts
// it rests on, one a line. Run beside an installed front, or give the front's file or folder.
#include "check_verb.h"

#include <windows.h>

#include "check/check_facts.h"
#include "check/check_report.h"
#include "check/check_verdict.h"
#include "check/front_locator.h"
#include "plumbing/exit_codes.h"
#include "plumbing/file_paths.h"
#include "plumbing/text_output.h"

namespace voxgate_setup {
namespace {

std::wstring own_folder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  const std::wstring folder = folder_of(std::wstring(path, n <= MAX_PATH ? n : 0));
  return folder.empty() ? L"." : folder;
}

}  // namespace

int run_check(const std::wstring& target) {
  const CheckFacts facts = gather_check_facts(target.empty() ? own_folder() : target);
  const Verdict verdict = check_verdict(facts);
  write_line(Stream::kOut, verdict.sentence);
  if (!verdict.what_to_do.empty()) write_line(Stream::kOut, L"What to do: " + verdict.what_to_do);
  for (const FactLine& line : fact_lines(facts))
    write_line(Stream::kOut, line.label + L": " + line.text);
  return verdict.ready ? kExitDone : kExitRefused;
}

}  // namespace voxgate_setup
