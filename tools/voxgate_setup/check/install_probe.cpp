#include "check/install_probe.h"

#include <windows.h>

#include "check/front_locator.h"
#include "engine_path.h"
#include "plumbing/dll_directories.h"
#include "plumbing/file_paths.h"

namespace voxgate_setup {
namespace {

static_assert(sizeof(wchar_t) == sizeof(voxgate::PathChar), "UTF-16 paths");

unsigned long load_and_free(const std::wstring& path, DWORD flags) {
  // No error dialog boxes: the check reports, it does not ask.
  const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, flags);
  const DWORD error = module == nullptr ? GetLastError() : 0;
  SetErrorMode(previous_mode);
  if (module != nullptr) FreeLibrary(module);
  // A failure that sets no error still is one; the loader leaves none only after a DllMain that
  // returned FALSE.
  return module == nullptr && error == 0 ? ERROR_DLL_INIT_FAILED : error;
}

}  // namespace

unsigned long try_load(const std::wstring& path) { return load_and_free(path, 0); }

unsigned long try_load_engine(const std::wstring& path) {
  return load_and_free(path, own_folder_first_flags());
}

EngineProbe probe_engine(const std::wstring& front_path) {
  EngineProbe probe;
  probe.folder_length = folder_of(front_path).size();
  voxgate::PathChar engine_path[voxgate::kEnginePathSize];
  // The front's rule on the path the loader reports for it: the same UTF-16 units.
  if (!voxgate::build_engine_path(reinterpret_cast<const voxgate::PathChar*>(front_path.c_str()),
                                  static_cast<uint32_t>(front_path.size()), engine_path))
    return probe;
  probe.path = reinterpret_cast<const wchar_t*>(engine_path);
  probe.file = read_pe_file(probe.path);
  return probe;
}

}  // namespace voxgate_setup
