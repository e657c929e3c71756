// Starts a console program, waits for it and returns its exit code and everything it wrote to
// stdout and stderr (interleaved in one pipe), so tests can check a program's report and exit code.
#pragma once

#include <cstdint>
#include <string>

namespace vox_test {

struct ProgramRun {
  bool started = false;
  bool timed_out = false;  // ended by the runner after its time limit
  uint32_t exit_code = 0;
  std::string output;  // line ends as LF alone
};

// `command_line` is the whole command line, program first (quote paths with spaces). The wide
// form passes paths outside the ANSI code page as they are; the narrow one is in the ANSI code
// page, as CreateProcessA takes it.
ProgramRun run_program(const std::wstring& command_line);
ProgramRun run_program(const std::string& command_line);

// The same, but a program still running after `limit_ms` milliseconds is ended (TerminateProcess)
// and reported as timed_out: a test's watchdog against a program that hangs.
ProgramRun run_program(const std::wstring& command_line, uint32_t limit_ms);
ProgramRun run_program(const std::string& command_line, uint32_t limit_ms);

}  // namespace vox_test
