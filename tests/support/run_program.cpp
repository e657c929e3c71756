#include "run_program.h"

#include <windows.h>

#include <vector>

namespace vox_test {
namespace {

struct PipeReader {
  HANDLE pipe;
  std::string text;
};

// Reads the child's output to its end on a thread of its own, so that the wait for the child can
// have a time limit.
DWORD WINAPI read_to_end(void* context) {
  PipeReader& reader = *static_cast<PipeReader*>(context);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(reader.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
    reader.text.append(buffer, got);
  return 0;
}

}  // namespace

ProgramRun run_program(const std::wstring& command_line) {
  return run_program(command_line, INFINITE);
}

ProgramRun run_program(const std::wstring& command_line, uint32_t limit_ms) {
  ProgramRun run;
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
  std::vector<wchar_t> line(command_line.begin(), command_line.end());
  line.push_back(L'\0');
  run.started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process) != FALSE;
  CloseHandle(write_end);  // the child holds the only write end now: EOF when it exits
  if (run.started) {
    PipeReader reader{read_end, std::string()};
    HANDLE reading = CreateThread(nullptr, 0, read_to_end, &reader, 0, nullptr);
    if (WaitForSingleObject(process.hProcess, limit_ms) == WAIT_TIMEOUT) {
      run.timed_out = true;
      TerminateProcess(process.hProcess, 0xDEAD);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    if (reading != nullptr) {
      WaitForSingleObject(reading, INFINITE);  // the child's end closed with it: EOF
      CloseHandle(reading);
    } else {
      read_to_end(&reader);
    }
    run.output = reader.text;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exit_code = code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read_end);
  // Text-mode stdout writes CR LF; tests match lines ending in LF.
  std::string lines;
  for (char c : run.output)
    if (c != '\r') lines += c;
  run.output = lines;
  return run;
}

ProgramRun run_program(const std::string& command_line) {
  return run_program(command_line, INFINITE);
}

ProgramRun run_program(const std::string& command_line, uint32_t limit_ms) {
  const int n = MultiByteToWideChar(CP_ACP, 0, command_line.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, command_line.c_str(), -1, &wide[0], n);
  wide.resize(wide.size() - 1);  // the terminator
  return run_program(wide, limit_ms);
}

}  // namespace vox_test
