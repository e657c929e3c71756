/*
 * Drives voxgate-setup.exe from the Wine tests and judges what it prints. run_setup starts the
 * program that sits beside the test executable. run_check runs the detailed and the short check
 * report for the same arguments and passes each through expect_plain_report. It then calls
 * expect_short_report, which compares the short report's advice line by line with the detailed
 * one's. lines_of, advice_lines and paths_as_words cut reports into the pieces these comparisons
 * need, and the expect_ helpers let a test assert whole lines, the verdict or the advice.
 */
#include "run_check.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>

#include "plumbing/file_paths.h"
#include "plumbing/text_output.h"

namespace check_test {

// own_program is the test executable's path, so voxgate-setup.exe must be built into that same
// folder.
std::wstring test_folder() { return voxgate_setup::folder_of(voxgate_setup::own_program()); }

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::string utf8(const std::wstring& text) { return voxgate_setup::to_utf8(text); }

CheckRun run_setup(const std::wstring& arguments) {
  const CheckRun run =
      vox_test::run_program(quoted(test_folder() + L"voxgate-setup.exe") + L" " + arguments);
  // GetLastError is streamed only when the expectation fails, because gtest evaluates the message
  // only then; it tells something only when the start failed.
  EXPECT_TRUE(run.started) << "voxgate-setup.exe did not start: error " << GetLastError();
  return run;
}

// Every report of the check reads well aloud: the verdict first, then one labelled fact a line,
// no label twice, no arrows or symbols for words.
void expect_plain_report(const CheckRun& run) {
  const std::string& out = run.output;
  // rfind(prefix, 0) can match only at position 0, so each test here checks how the whole output
  // starts.
  ASSERT_TRUE(out.rfind("Ready: ", 0) == 0 || out.rfind("Not ready: ", 0) == 0)
      << "the verdict must come first:\n"
      << out;
  std::set<std::string> labels;
  // Facts begin after the verdict line; the advice lines that may follow it carry no label to
  // check, so they are stepped over first.
  size_t start = out.find('\n') + 1;
  if (out.compare(start, 12, "What to do: ") == 0) start = out.find('\n', start) + 1;
  // Any number of Or: and Also: lines count as advice, but only directly after the What to do line
  // or the verdict.
  while (out.compare(start, 4, "Or: ") == 0 || out.compare(start, 6, "Also: ") == 0)
    start = out.find('\n', start) + 1;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    // The last line may lack its newline; start then jumps to the end and the loop stops.
    start = end == std::string::npos ? out.size() : end + 1;
    // The label is everything before the first ": ", so "Folder: C:\a" gives the label "Folder",
    // and a value holding ": " of its own does not change the label.
    const size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << "a fact without a label: " << line << "\n" << out;
    // insert returns false as its second when the label is already in the set, which flags the
    // duplicate.
    EXPECT_TRUE(labels.insert(line.substr(0, colon)).second)
        << "label " << line.substr(0, colon) << " twice:\n"
        << out;
  }
  // The whole report is searched, verdict and advice included, case-sensitively: a lowercase "not
  // " in plain speech passes, while "NOT " fails.
  for (const char* symbol : {"->", "=>", "MISSING", "NOT ", "DllMain", " = "})
    EXPECT_EQ(out.find(symbol), std::string::npos) << "\"" << symbol << "\" in:\n" << out;
}

// Splits on LF: a trailing newline adds no empty last line, and an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The first line is always kept, so advice[0] is the verdict and the advice proper starts at index
// 1; prefixed lines are picked up wherever they stand in the report.
std::vector<std::string> advice_lines(const std::string& report) {
  std::vector<std::string> advice;
  for (const std::string& line : lines_of(report))
    if (advice.empty() || line.rfind("What to do: ", 0) == 0 || line.rfind("Or: ", 0) == 0 ||
        line.rfind("Also: ", 0) == 0)
      advice.push_back(line);
  return advice;
}

// A quoted path counts as one word: a user hears it once, and its length is the install's.
std::string paths_as_words(std::string line) {
  // Each pair of quotes and what it encloses becomes PATH, so Copy "C:\a b\x.dll" here turns into
  // Copy PATH here. The search resumes after the P of PATH, and an unpaired quote stays as it is.
  for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) break;
    line.replace(open, close + 1 - open, "PATH");
  }
  return line;
}

// Longest advice line in characters, measured after each quoted path has shrunk to PATH.
constexpr size_t kLongestAdvice = 200;
// Most lines the short report may have, verdict included.
constexpr size_t kMostShortLines = 14;

void expect_short_report(const CheckRun& short_run, const CheckRun& detailed) {
  const std::string& out = short_run.output;
  // The short report must reach the same outcome as the detailed one, down to the exit code.
  EXPECT_EQ(short_run.exit_code, detailed.exit_code) << out;
  const std::vector<std::string> lines = lines_of(out);
  EXPECT_LE(lines.size(), kMostShortLines) << "too long to listen to:\n" << out;
  // Each marker is sought in the report with a newline put in front, so a marker that starts with
  // a newline matches only at the start of a line, the first line included.
  for (const char* detail : {"REG_", "SSE2", "(error ", "\nLibrary ",
                             "\nSettings note: ", "\nChecked by: ", "\nFront found by: "})
    EXPECT_EQ(("\n" + out).find(detail), std::string::npos)
        << "\"" << detail << "\" belongs to the detailed report:\n"
        << out;
  int lines_with_paths = 0;
  // After paths_as_words no backslash is left inside quotes, so only an unquoted path, such as the
  // Folder line's, counts here.
  for (const std::string& line : lines)
    if (paths_as_words(line).find('\\') != std::string::npos) ++lines_with_paths;
  EXPECT_LE(lines_with_paths, 1) << "the folder once, files by name after that:\n" << out;
  const std::vector<std::string> advice = advice_lines(out);
  // Starts at 1 so that the verdict, advice[0], is left out of the length limit.
  for (size_t i = 1; i < advice.size(); ++i)
    EXPECT_LE(paths_as_words(advice[i]).size(), kLongestAdvice)
        << "one action a line, short enough to hear in one go:\n"
        << advice[i];
  // The detailed report says the same, with every detail: the same lines of advice, each
  // holding the short one's words.
  const std::vector<std::string> detailed_advice = advice_lines(detailed.output);
  // Both reports must have the same number of verdict and advice lines; otherwise the pairwise
  // comparison below would run past the end of one of them.
  ASSERT_EQ(advice.size(), detailed_advice.size()) << out << "\n" << detailed.output;
  // The index found in the prefixed copy equals the index in out where "Folder: " begins, so
  // skipping its 8 characters leaves the folder. A line "Folder: C:\app\" gives "C:\app\", and
  // with no Folder line the folder stays empty and nothing is stripped.
  const size_t folder_line = ("\n" + out).find("\nFolder: ");
  const std::string folder =
      folder_line == std::string::npos
          ? std::string()
          : out.substr(folder_line + 8, out.find('\n', folder_line) - folder_line - 8);
  for (size_t i = 0; i < advice.size(); ++i) {
    std::string by_name = detailed_advice[i];
    for (size_t at = folder.empty() ? std::string::npos : by_name.find(folder);
         at != std::string::npos; at = by_name.find(folder, at + 1))
      if (at == 0 || by_name[at - 1] != '"') by_name.erase(at, folder.size());
    // Lines that are now equal differ only in the folder.
    if (advice[i] == by_name) continue;
    // Any other difference is accepted only when the detailed line holds an error number, a
    // registry type or "(SSE2)"; the wording around them is not compared further.
    const bool has_detail = detailed_advice[i].find("(error ") != std::string::npos ||
                            detailed_advice[i].find("REG_") != std::string::npos ||
                            detailed_advice[i].find("(SSE2)") != std::string::npos;
    EXPECT_TRUE(has_detail) << "differs without a detail left out:\n"
                            << advice[i] << "\n"
                            << detailed_advice[i];
  }
  const std::vector<std::string> detailed_lines = lines_of(detailed.output);
  // The detailed report must carry facts beyond its verdict and advice lines.
  EXPECT_GT(detailed_lines.size(), advice.size()) << detailed.output;
  // When the short report does not say "Speed: not set", a speed is taken to be stored, and the
  // detailed report must then name its registry type.
  const bool speed_stored = ("\n" + out).find("\nSpeed: not set") == std::string::npos;
  for (const char* always : {"\nSettings: ", "\nChecked by: ", "\nProcessor: "})
    EXPECT_NE(("\n" + detailed.output).find(always), std::string::npos)
        << "the detailed report lacks " << always << ":\n"
        << detailed.output;
  if (speed_stored) {
    EXPECT_NE(("\n" + detailed.output).find("\nSpeed: REG_"), std::string::npos)
        << "the detailed report names the stored value's type:\n"
        << detailed.output;
  }
}

CheckRun run_check(const std::wstring& arguments) {
  // The detailed report is run first and is the one returned; the short one is only checked
  // against it.
  const CheckRun run = run_setup(L"check --details " + arguments);
  expect_plain_report(run);
  const CheckRun short_run = run_setup(L"check " + arguments);
  expect_plain_report(short_run);
  expect_short_report(short_run, run);
  return run;
}

void expect_lines(const CheckRun& run, const std::initializer_list<std::wstring>& lines) {
  // Wrapping both the report and the expected line in newlines makes this a whole-line match, the
  // first line included; a final line matches only if it ends with its newline.
  for (const std::wstring& line : lines)
    EXPECT_NE(("\n" + run.output).find("\n" + utf8(line) + "\n"), std::string::npos)
        << "expected the line \"" << utf8(line) << "\" in the report:\n"
        << run.output;
}

void expect_verdict(const CheckRun& run, const std::wstring& start) {
  // With no newline in the output, find gives npos and substr takes the whole output as the
  // verdict.
  const std::string first = run.output.substr(0, run.output.find('\n'));
  EXPECT_EQ(first.rfind(utf8(start), 0), 0u)
      << "verdict: " << first << "\nexpected it to start: " << utf8(start) << "\nreport:\n"
      << run.output;
}

void expect_in_verdict(const CheckRun& run, const std::wstring& text) {
  const std::string first = run.output.substr(0, run.output.find('\n'));
  EXPECT_NE(first.find(utf8(text)), std::string::npos)
      << "verdict: " << first << "\nexpected it to hold: " << utf8(text) << "\nreport:\n"
      << run.output;
}

void expect_to_do(const CheckRun& run, const std::wstring& text) {
  // If no What to do line follows a newline, ASSERT returns from this void helper and the text
  // search below is skipped.
  ASSERT_NE(run.output.find("\nWhat to do: "), std::string::npos) << "no \"What to do\" line:\n"
                                                                  << run.output;
  const std::vector<std::string> advice = advice_lines(run.output);
  std::string all;
  // Joins every advice line after the verdict, so text may be found in the What to do line or in
  // any Or: or Also: line.
  for (size_t i = 1; i < advice.size(); ++i) all += advice[i] + "\n";
  EXPECT_NE(all.find(utf8(text)), std::string::npos)
      << all << "expected it to hold: " << utf8(text);
}

}  // namespace check_test
