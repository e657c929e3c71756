/*
 * Splits a typed target into its folder and file name, and prints an outcome's report lines before
 * returning its exit code.
 */
#include "install/target_path.h"

#include "plumbing/file_paths.h"
#include "plumbing/text_output.h"

namespace voxgate_setup {

TargetPath split_target(const std::wstring& typed) {
  TargetPath target;
  const std::wstring path = full_path(typed);
  if (is_folder(path)) {
    // A folder ends in exactly one backslash, so names can be appended to it; name stays empty.
    target.folder = path.back() == L'\\' ? path : path + L"\\";
    target.folder_exists = true;
    return target;
  }
  target.folder = folder_of(path);
  target.name = file_name_of(path);
  target.folder_exists = is_folder(target.folder);
  return target;
}

int print_outcome(const SetupOutcome& outcome) {
  for (const std::wstring& line : outcome.lines) write_line(Stream::kOut, line);
  return outcome.exit_code;
}

}  // namespace voxgate_setup
