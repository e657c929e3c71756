// Runs voxgate-setup.exe (beside the test program) with a UTF-16 command line, as a user's shell
// passes a path outside the ANSI code page, and collects what it prints through a pipe: UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run_program.h"

namespace check_test {

// What the check printed arrives as UTF-8 (it writes UTF-8 to a pipe), line ends as LF alone.
using CheckRun = vox_test::ProgramRun;

// `arguments` follow the program name on the command line as they are (quote paths yourself).
CheckRun run_setup(const std::wstring& arguments);

// run_setup("check --details " + arguments), and checks that the report reads well aloud: the
// verdict on the first line, then "What to do: ..." and its "Or:" lines or not, then one
// "Label: fact" a line, no label twice, no arrows or symbols. Runs the short report (the default)
// too, and checks it against the detailed one: same verdict and exit code, short to listen to,
// no registry types, processor extension names, error numbers or library lines, and nothing
// that the detailed report lacks.
CheckRun run_check(const std::wstring& arguments);

// The verdict and advice lines of a report: the first line, "What to do", "Or" and "Also".
std::vector<std::string> advice_lines(const std::string& report);

// Quoted for a command line.
std::wstring quoted(const std::wstring& path);

// The folder of the test program, with a trailing backslash.
std::wstring test_folder();

// Written out here rather than taken from the check: an independent encoder, so a check that
// printed in another encoding could not pass by encoding the expectations the same way.
std::string utf8(const std::wstring& text);

// Each of `lines` must be a whole line of the output; failures print the whole report.
void expect_lines(const CheckRun& run, const std::initializer_list<std::wstring>& lines);

// The first line, the verdict, must start with `start`, or hold `text`.
void expect_verdict(const CheckRun& run, const std::wstring& start);
void expect_in_verdict(const CheckRun& run, const std::wstring& text);

// The "What to do" line or one of its "Or:" and "Also:" lines must hold `text`.
void expect_to_do(const CheckRun& run, const std::wstring& text);

}  // namespace check_test
