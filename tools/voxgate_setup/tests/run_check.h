// Runs voxgate-setup.exe (beside the test program) with a UTF-16 command line, as a user's shell
// passes a path outside the ANSI code page, and collects what it prints through a pipe: UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "run_program.h"

namespace check_test {

// What the check printed arrives as UTF-8 (it writes UTF-8 to a pipe), line ends as LF alone.
using CheckRun = vox_test::ProgramRun;

// `arguments` follow the program name on the command line as they are (quote paths yourself).
CheckRun run_setup(const std::wstring& arguments);

// run_setup("check " + arguments), and checks that the report reads well aloud: the verdict on
// the first line, then "What to do: ..." or not, then one "Label: fact" a line, no label twice,
// no arrows or symbols.
CheckRun run_check(const std::wstring& arguments);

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

// The "What to do" line must hold `text`.
void expect_to_do(const CheckRun& run, const std::wstring& text);

}  // namespace check_test
