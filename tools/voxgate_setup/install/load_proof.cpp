#include "install/load_proof.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "plumbing/dll_directories.h"
#include "plumbing/error_text.h"
#include "plumbing/file_paths.h"

namespace voxgate_setup {

const wchar_t kLoadProofVerb[] = L"load-proof";

namespace {

LONG WINAPI exit_with_exception_code(EXCEPTION_POINTERS* info) {
  ExitProcess(info->ExceptionRecord->ExceptionCode);
}

std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// Exception codes have the two top bits set (severity error); loader errors are small numbers.
bool is_exception_code(DWORD code) { return (code & 0xC0000000u) == 0xC0000000u; }

std::wstring hexadecimal(DWORD code) {
  wchar_t digits[16];
  std::swprintf(digits, 16, L"%08lX", static_cast<unsigned long>(code));
  return digits;
}

std::wstring why_not_loaded(DWORD code) {
  if (is_exception_code(code))
    return L"it crashed while loading, in its own start-up code or in the engine's (exception " +
           hexadecimal(code) + L")";
  if (code == ERROR_DLL_INIT_FAILED)
    return L"the front could not start the engine voxgate2.dll beside it (error 1114)";
  return loader_error_text(code);
}

}  // namespace

LoadProof prove_load_in_child(const std::wstring& program, const std::wstring& dll,
                              unsigned limit_ms) {
  const std::wstring command = quoted(program) + L" " + kLoadProofVerb + L" " + quoted(dll);
  std::vector<wchar_t> line(command.begin(), command.end());
  line.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // In the system folder, not the user's current one: a search that still reaches the current
  // folder (the front's retry for its engine may) finds system files there, not the Downloads
  // folder's. (Not in the front's folder either, which the child would hold while it runs.)
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  const wchar_t* folder = length > 0 && length < MAX_PATH ? system : nullptr;
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, folder, &startup, &process))
    return {false, L"voxgate-setup could not start a process to load the front in (error " +
                       std::to_wstring(GetLastError()) + L")"};
  CloseHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, limit_ms) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, ERROR_TIMEOUT);
    WaitForSingleObject(process.hProcess, limit_ms);  // until it has let go of the files
    CloseHandle(process.hProcess);
    return {false, L"it did not finish loading within " + std::to_wstring(limit_ms / 1000) +
                       L" seconds, so the engine seems to hang when it starts"};
  }
  DWORD code = ERROR_GEN_FAILURE;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  if (code == 0) return {true, L""};
  return {false, why_not_loaded(code)};
}

int run_load_proof(const std::wstring& dll) {
  // No dialog boxes: nobody may be there to close them, and the parent is waiting.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(exit_with_exception_code);
  // As the application loads the front: its folder, which holds the engine and the engine's
  // libraries, is searched, and neither this program's folder nor the current one.
  search_front_folder_too(folder_of(dll));
  const HMODULE module = LoadLibraryExW(dll.c_str(), nullptr, own_folder_first_flags());
  if (module == nullptr) {
    const DWORD error = GetLastError();
    return static_cast<int>(error != 0 ? error : ERROR_DLL_INIT_FAILED);
  }
  FreeLibrary(module);
  return 0;
}

}  // namespace voxgate_setup
