#include "run_check.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>

namespace check_test {

std::wstring test_folder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring full(path, n);
  return full.substr(0, full.find_last_of(L'\\') + 1);
}

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

CheckRun run_setup(const std::wstring& arguments) {
  const CheckRun run =
      vox_test::run_program(quoted(test_folder() + L"voxgate-setup.exe") + L" " + arguments);
  EXPECT_TRUE(run.started) << "voxgate-setup.exe did not start: error " << GetLastError();
  return run;
}

// Every report of the check reads well aloud: the verdict first, then one labelled fact a line,
// no label twice, no arrows or symbols for words.
void expect_plain_report(const CheckRun& run) {
  const std::string& out = run.output;
  ASSERT_TRUE(out.rfind("Ready: ", 0) == 0 || out.rfind("Not ready: ", 0) == 0)
      << "the verdict must come first:\n"
      << out;
  std::set<std::string> labels;
  size_t start = out.find('\n') + 1;
  if (out.compare(start, 12, "What to do: ") == 0) start = out.find('\n', start) + 1;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    const size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << "a fact without a label: " << line << "\n" << out;
    EXPECT_TRUE(labels.insert(line.substr(0, colon)).second)
        << "label " << line.substr(0, colon) << " twice:\n"
        << out;
  }
  for (const char* symbol : {"->", "=>", "MISSING", "NOT ", "DllMain", " = "})
    EXPECT_EQ(out.find(symbol), std::string::npos) << "\"" << symbol << "\" in:\n" << out;
}

CheckRun run_check(const std::wstring& arguments) {
  const CheckRun run = run_setup(L"check " + arguments);
  expect_plain_report(run);
  return run;
}

void expect_lines(const CheckRun& run, const std::initializer_list<std::wstring>& lines) {
  for (const std::wstring& line : lines)
    EXPECT_NE(("\n" + run.output).find("\n" + utf8(line) + "\n"), std::string::npos)
        << "expected the line \"" << utf8(line) << "\" in the report:\n"
        << run.output;
}

void expect_verdict(const CheckRun& run, const std::wstring& start) {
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
  const size_t line = run.output.find("\nWhat to do: ");
  ASSERT_NE(line, std::string::npos) << "no \"What to do\" line:\n" << run.output;
  const std::string to_do = run.output.substr(line + 1, run.output.find('\n', line + 1) - line - 1);
  EXPECT_NE(to_do.find(utf8(text)), std::string::npos)
      << to_do << "\nexpected it to hold: " << utf8(text);
}

}  // namespace check_test
