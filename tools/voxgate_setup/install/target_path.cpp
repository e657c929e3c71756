#include "target_path.h"

#include <windows.h>

#include "text_output.h"

namespace voxgate_setup {
namespace {

std::wstring full_path(const std::wstring& path) {
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
  full.resize(written < n ? written : 0);
  return full.empty() ? path : full;
}

bool is_folder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

TargetPath split_target(const std::wstring& typed) {
  TargetPath target;
  const std::wstring path = full_path(typed);
  if (is_folder(path)) {
    target.folder = path.back() == L'\\' ? path : path + L"\\";
    target.folder_exists = true;
    return target;
  }
  const size_t slash = path.find_last_of(L"\\/");
  target.folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
  target.name = path.substr(target.folder.size());
  target.folder_exists = is_folder(target.folder);
  return target;
}

std::wstring own_program() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

int print_outcome(const SetupOutcome& outcome) {
  for (const std::wstring& line : outcome.lines) write_line(Stream::kOut, line);
  return outcome.exit_code;
}

}  // namespace voxgate_setup
