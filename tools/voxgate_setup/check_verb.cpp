// voxgate-setup check [--details] [TARGET]: the verdict first, in a sentence, and what to do; then
// the facts it rests on, one a line. Run beside an installed front, or give the front's file or
// folder.
#include "check_verb.h"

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
  const std::wstring folder = folder_of(own_program());
  return folder.empty() ? L"." : folder;
}

// The unpacked package: its own front, voxgate.dll, beside this program, and no engine library.
// Someone trying the command there has not named an application yet.
bool is_package_folder(const CheckFacts& facts) {
  const FrontLocation& front = facts.front;
  return front.result == FrontSearch::kFound && front.from_folder &&
         same_file_name(file_name_of(front.path), L"voxgate.dll") &&
         front.engine_libraries.empty() && !facts.load.engine.file.exists;
}

CheckReport explain_package_folder(const std::wstring& folder) {
  return {
      L"Nothing checked: this is the package's own folder, not an application's.\r\n"
      L"What to do: Give the engine library that the application loads: voxgate-setup "
      L"check \"PATH OF THE LIBRARY\"\r\n"
      L"Or: Open voxgate-settings.exe, choose the library with Browse, then press Install.\r\n"
      L"Or: Install into the application: voxgate-setup install \"PATH OF THE LIBRARY\"\r\n"
      L"Folder: " +
          folder + L"\r\n",
      kExitUsage};
}

// Files of the checked folder by name: the folder is said once, on its own line. A quoted path
// stays whole, since it is part of a command to type.
std::wstring files_by_name(std::wstring text, const std::wstring& folder) {
  if (folder.size() < 2 || folder.back() != L'\\') return text;
  for (size_t at = text.find(folder); at != std::wstring::npos; at = text.find(folder, at + 1))
    if (at == 0 || text[at - 1] != L'"') text.erase(at, folder.size());
  return text;
}

}  // namespace

CheckReport check_report(const std::wstring& target, bool details) {
  const std::wstring folder = target.empty() ? own_folder() : target;
  const CheckFacts facts = gather_check_facts(folder);
  if (target.empty() && is_package_folder(facts)) return explain_package_folder(folder);
  const Verdict verdict = check_verdict(facts);
  const std::wstring folder_said =
      facts.front.result == FrontSearch::kPathMissing ? L"" : checked_folder(facts.front);
  const auto said = [details, &folder_said](const std::wstring& text) {
    return details ? text : files_by_name(without_details(text), folder_said);
  };
  CheckReport report;
  const auto line = [&report](const std::wstring& text) { report.text += text + L"\r\n"; };
  line(said(verdict.sentence));
  if (!verdict.what_to_do.empty()) line(L"What to do: " + said(verdict.what_to_do));
  for (const std::wstring& other : verdict.alternatives) line(L"Or: " + said(other));
  for (const std::wstring& further : verdict.also) line(L"Also: " + said(further));
  for (const FactLine& fact : details ? fact_lines(facts) : short_fact_lines(facts))
    line(fact.label + L": " + fact.text);
  report.exit_code = verdict.ready ? kExitDone : kExitRefused;
  return report;
}

int run_check(const std::wstring& target, bool details) {
  const CheckReport report = check_report(target, details);
  // write_line adds the last line's end.
  write_line(Stream::kOut, report.text.substr(0, report.text.size() - 2));
  return report.exit_code;
}

}  // namespace voxgate_setup
