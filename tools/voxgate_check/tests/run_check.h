// Runs voxgate-check.exe (beside the test program) with a UTF-16 command line, as a user's shell
// passes a path outside the ANSI code page, and collects what it prints through a pipe: UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace check_test {

struct CheckRun {
  bool started = false;
  uint32_t exit_code = 0;
  std::string output;  // UTF-8, line ends as LF alone
};

// `arguments` follow the program name on the command line as they are (quote paths yourself).
CheckRun run_check(const std::wstring& arguments);

// Quoted for a command line.
std::wstring quoted(const std::wstring& path);

// The folder of the test program, with a trailing backslash.
std::wstring test_folder();

std::string utf8(const std::wstring& text);

// Each of `lines` must be a whole line of the output; failures print the whole report.
void expect_lines(const CheckRun& run, const std::initializer_list<std::wstring>& lines);

// `text` must occur in the result line.
void expect_result(const CheckRun& run, const std::wstring& text);

}  // namespace check_test
