#include "run_check.h"

#include <gtest/gtest.h>
#include <windows.h>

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

CheckRun run_check(const std::wstring& arguments) { return run_setup(L"check " + arguments); }

void expect_lines(const CheckRun& run, const std::initializer_list<std::wstring>& lines) {
  for (const std::wstring& line : lines)
    EXPECT_NE(("\n" + run.output).find("\n" + utf8(line) + "\n"), std::string::npos)
        << "expected the line \"" << utf8(line) << "\" in the report:\n"
        << run.output;
}

void expect_result(const CheckRun& run, const std::wstring& text) {
  const size_t result = run.output.find("\nresult:   ");
  ASSERT_NE(result, std::string::npos) << "no result line in the report:\n" << run.output;
  const std::string line =
      run.output.substr(result + 1, run.output.find('\n', result + 1) - result - 1);
  EXPECT_NE(line.find(utf8(text)), std::string::npos)
      << "result line: " << line << "\nexpected it to hold: " << utf8(text) << "\nreport:\n"
      << run.output;
}

}  // namespace check_test
