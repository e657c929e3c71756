/*
 * Examines a front DLL and the engine it would bind to, for the check's report. probe_front turns
 * a file or folder into a full path, reads the file's FileVersion and tries one load to record the
 * loader's error. probe_engine takes that report and derives the engine's path with the front's
 * own rule. It then opens the engine without resolving its imports and records which entry names
 * it exports. The front must therefore be probed first.
 */
#include "install_probe.h"

#include <windows.h>

#include "engine_binding.h"
#include "engine_path.h"

namespace voxgate_check {
namespace {

bool is_file(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool is_directory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string full_path(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
  // A result of 0 means failure, and MAX_PATH or more means the buffer was too small. In both
  // cases the path is kept as given.
  return n > 0 && n < MAX_PATH ? std::string(buffer, n) : path;
}

// The FileVersion string of the first translation in the file's version resource.
std::string file_version(const std::string& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return "";
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(path.c_str(), 0, size, &block[0])) return "";
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof(Translation))
    return "";
  char query[64];
  // Each WORD prints as four hex digits, which forms the name of that translation's string table
  // block.
  wsprintfA(query, "\\StringFileInfo\\%04x%04x\\FileVersion", translation->language,
            translation->code_page);
  char* value = nullptr;
  if (!VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &length) ||
      length == 0)
    return "";
  return std::string(value);
}

}  // namespace

FrontReport probe_front(const std::string& target) {
  FrontReport report;
  // A folder target stands for the voxgate.dll inside it.
  report.path = full_path(is_directory(target) ? target + "\\voxgate.dll" : target);
  report.file_present = is_file(report.path);
  if (!report.file_present) return report;
  report.version = file_version(report.path);
  // No error dialog boxes: the check reports, it does not ask.
  const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE front = LoadLibraryA(report.path.c_str());
  // The error is read right after the failed load, before any other call.
  report.load_error = front == nullptr ? GetLastError() : 0;
  SetErrorMode(previous_mode);
  report.loads = front != nullptr;
  // The module is freed at once, since only whether it loads is reported.
  if (front != nullptr) FreeLibrary(front);
  return report;
}

EngineReport probe_engine(const FrontReport& front) {
  EngineReport report;
  // The same path rule as the front's own, from the path the loader would report for it.
  wchar_t front_path[MAX_PATH + 1] = {};
  const int length = MultiByteToWideChar(CP_ACP, 0, front.path.c_str(), -1, front_path, MAX_PATH);
  voxgate::PathChar engine_path[voxgate::kEnginePathSize];
  // length counts the terminator, hence length - 1. A path that does not convert, or from which no
  // engine path can be built, leaves the report at its defaults.
  if (length <= 0 ||
      !voxgate::build_engine_path(reinterpret_cast<const voxgate::PathChar*>(front_path),
                                  static_cast<uint32_t>(length - 1), engine_path))
    return report;
  char narrow[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(engine_path), -1, narrow,
                      sizeof narrow, nullptr, nullptr);
  report.path = narrow;
  report.file_present = is_file(report.path);
  // exported is sized to every slot before the file check, so a missing engine still reports each
  // slot as not exported.
  report.exported.assign(voxgate::kSlotCount, false);
  if (!report.file_present) return report;

  // DONT_RESOLVE_DLL_REFERENCES maps the engine without loading its dependencies or calling its
  // entry point. This lets export names be looked up even when its libraries are absent.
  HMODULE engine = LoadLibraryExA(report.path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  report.opened = engine != nullptr;
  if (engine == nullptr) return report;
  for (uint32_t slot = 0; slot < voxgate::kSlotCount; ++slot)
    report.exported[slot] = GetProcAddress(engine, voxgate::kEngineEntryNames[slot]) != nullptr;
  FreeLibrary(engine);
  return report;
}

}  // namespace voxgate_check
