// voxgate-setup: installs, removes and checks the speech front and sets its speed and volume,
// one command each. The commands are in the table below; each lives in a file of its own.
#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "check_verb.h"
#include "install/load_proof.h"
#include "install_verb.h"
#include "plumbing/ascii_case.h"
#include "plumbing/command_line.h"
#include "plumbing/dll_directories.h"
#include "plumbing/exit_codes.h"
#include "plumbing/file_paths.h"
#include "plumbing/text_output.h"
#include "settings_verbs.h"
#include "uninstall_verb.h"
#include "usage.h"

namespace voxgate_setup {
namespace {

using Arguments = std::vector<std::wstring>;

int with_path(const wchar_t* verb, const Arguments& arguments, bool optional,
              int (*run)(const std::wstring&)) {
  const PathArgument path = one_path(verb, arguments, optional);
  return path.ok ? run(path.path) : usage_error(path.error);
}

int install(const Arguments& arguments) {
  return with_path(L"install", arguments, false, run_install);
}
int uninstall(const Arguments& arguments) {
  return with_path(L"uninstall", arguments, false, run_uninstall);
}
// check [--details] [TARGET]: the option in any place among the arguments.
int check(const Arguments& arguments) {
  bool details = false;
  Arguments rest;
  for (const std::wstring& argument : arguments) {
    if (ascii_lower(argument) == L"--details")
      details = true;
    else
      rest.push_back(argument);
  }
  const PathArgument path = one_path(L"check", rest, true);
  return path.ok ? run_check(path.path, details) : usage_error(path.error);
}
int reset(const Arguments& arguments) {
  return arguments.empty() ? run_reset() : usage_error(L"reset takes no arguments");
}

// window: the settings window, voxgate-settings.exe, from this program's folder.
int window(const Arguments& arguments) {
  if (!arguments.empty()) return usage_error(L"window takes no arguments");
  const std::wstring program = folder_of(own_program()) + L"voxgate-settings.exe";
  std::wstring command_line = L"\"" + program + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    write_line(Stream::kError,
               L"Not opened: voxgate-settings.exe could not be started from the "
               L"folder of voxgate-setup.exe, " +
                   program + L".");
    return kExitRefused;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return kExitDone;
}

// The install's proof, in a process of its own: not for users, so not in the usage.
int load_proof(const Arguments& arguments) {
  return arguments.size() == 1 ? run_load_proof(arguments.front())
                               : usage_error(L"load-proof takes the path of one DLL");
}

struct Verb {
  const wchar_t* name;
  int (*run)(const Arguments& arguments);
};

const Verb kVerbs[] = {
    {L"install", install},
    {L"uninstall", uninstall},
    {L"check", check},
    {L"set", run_set},
    {L"reset", reset},
    {L"window", window},
    {kLoadProofVerb, load_proof},
};

// --result-file FILE, given by the settings window to an elevated install or uninstall, whose
// output it cannot read otherwise: what the command says goes to FILE (UTF-8) instead. Not in the
// usage. False when FILE cannot be opened; the command then does not run.
bool take_result_file(Arguments* words) {
  for (size_t i = 0; i < words->size(); ++i) {
    if (ascii_lower((*words)[i]) != L"--result-file") continue;
    if (i + 1 >= words->size()) return false;
    // Only a file that is there already (the window made it), and never through a link: an
    // elevated run must not create or overwrite other files in its place.
    const HANDLE file = CreateFileW((*words)[i + 1].c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        information.nNumberOfLinks != 1) {
      CloseHandle(file);
      return false;
    }
    // Closed when the program ends.
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    SetStdHandle(STD_ERROR_HANDLE, file);
    words->erase(words->begin() + static_cast<std::ptrdiff_t>(i),
                 words->begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return true;
}

// Started by a double-click: the console window is the program's own and closes when it ends.
bool own_console_window() {
  DWORD processes[2];
  DWORD mode = 0;
  return GetConsoleProcessList(processes, 2) == 1 &&
         GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
}

// No command: the usage, and in a window of its own a pause, so that it can be read at all.
int no_command() {
  usage_error(L"Say which command to run");
  print_usage();
  if (own_console_window()) {
    write_line(Stream::kOut,
               L"voxgate-setup runs in a command prompt. Press Enter to close this "
               L"window.");
    wchar_t buffer[16];
    DWORD read = 0;
    ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), buffer, 16, &read, nullptr);
  }
  return kExitUsage;
}

int run(Arguments words) {
  if (!take_result_file(&words)) return usage_error(L"--result-file needs a file it can write");
  if (words.empty()) return no_command();
  // Commands and setting names in any letter case, as Windows commands take them.
  words[0] = ascii_lower(words[0]);
  if (words[0] == L"set" && words.size() > 1) words[1] = ascii_lower(words[1]);
  const std::wstring& first = words.front();
  if (first == L"--help" || first == L"-h" || first == L"/?" || first == L"help") {
    print_usage();
    return kExitDone;
  }
  if (first == L"--version") {
    write_line(Stream::kOut, L"voxgate-setup " + from_ansi(VOXTOOLS_VERSION));
    return kExitDone;
  }
  for (const Verb& verb : kVerbs)
    if (first == verb.name) return verb.run(Arguments(words.begin() + 1, words.end()));
  return usage_error(L"There is no command " + first);
}

}  // namespace
}  // namespace voxgate_setup

// wmain: the arguments arrive as UTF-16, so paths outside the ANSI code page arrive whole.
int wmain(int argc, wchar_t** argv) {
  // Before anything can load a library by name: none from the current or the program's folder.
  voxgate_setup::keep_library_search_to_system();
  try {
    return voxgate_setup::run(std::vector<std::wstring>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // Every file the program reads is read within fixed bounds; this is a machine out of memory.
    voxgate_setup::write_line(voxgate_setup::Stream::kError,
                              L"Stopped: voxgate-setup ran out of memory. Close other programs "
                              L"and run the same command again; it completes what it began.");
    return voxgate_setup::kExitRefused;
  }
}
