/*
 * Starts voxgate-check.exe from the test program's folder, with its stdout and stderr joined on
 * one pipe, and gathers the output with CR removed. expect_lines and expect_result then check that
 * output with gtest expectations. utf8 converts the expected UTF-16 text so it can be compared
 * byte for byte with the child's UTF-8.
 */
#include "run_check.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace check_test {

std::wstring test_folder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring full(path, n);
  // Keeps everything up to and including the last backslash. With no backslash, find_last_of gives
  // npos, npos + 1 wraps to 0, and the result is empty.
  return full.substr(0, full.find_last_of(L'\\') + 1);
}

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  // The first call measures the UTF-8 length and the second fills a string of that size. Passing
  // an explicit length means no terminator is counted.
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

CheckRun run_check(const std::wstring& arguments) {
  CheckRun run;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return run;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process = {};
  const std::wstring command = quoted(test_folder() + L"voxgate-check.exe") + L" " + arguments;
  std::vector<wchar_t> line(command.begin(), command.end());
  line.push_back(L'\0');
  run.started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process) != FALSE;
  CloseHandle(write_end);  // the child holds the only write end now: EOF when it exits
  std::string raw;
  if (run.started) {
    char buffer[4096];
    DWORD got = 0;
    // Reading to EOF before waiting means a child that fills the pipe's buffer is drained rather
    // than left blocked while this thread waits for it.
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0)
      raw.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exit_code = code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read_end);
  for (char c : raw)
    if (c != '\r') run.output += c;
  EXPECT_TRUE(run.started) << "voxgate-check.exe did not start: error " << GetLastError();
  return run;
}

void expect_lines(const CheckRun& run, const std::initializer_list<std::wstring>& lines) {
  for (const std::wstring& line : lines)
    EXPECT_NE(("\n" + run.output).find("\n" + utf8(line) + "\n"), std::string::npos)
        << "expected the line \"" << utf8(line) << "\" in the report:\n"
        << run.output;
}

void expect_result(const CheckRun& run, const std::wstring& text) {
  // The search includes the leading newline, so a result line at the very start of the report is
  // not found.
  const size_t result = run.output.find("\nresult:   ");
  ASSERT_NE(result, std::string::npos) << "no result line in the report:\n" << run.output;
  // The line runs from just after that newline to the next one. With no next newline, find gives
  // npos and substr takes the rest of the output.
  const std::string line =
      run.output.substr(result + 1, run.output.find('\n', result + 1) - result - 1);
  EXPECT_NE(line.find(utf8(text)), std::string::npos)
      << "result line: " << line << "\nexpected it to hold: " << utf8(text) << "\nreport:\n"
      << run.output;
}

}  // namespace check_test
