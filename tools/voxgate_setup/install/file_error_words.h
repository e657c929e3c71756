// What a failed file operation means and what the user can do about it, in plain words: the
// error number only follows in parentheses.
#pragma once

#include <cstdint>
#include <string>

#include "install/folder_ops.h"

namespace voxgate_setup {

struct ErrorWords {
  std::wstring reason;  // "could not change speechif.dll because a program has it open (error 32)"
  std::wstring advice;  // "Close the application first, then run the command again."
};

// `doing` says what failed: "change speechif.dll", "write a copy of speechif.dll", ...
ErrorWords file_error_words(FileError error, const std::wstring& doing);

// Too little space: `needed` bytes, `free` bytes.
ErrorWords disk_space_words(uint64_t needed, uint64_t free);

}  // namespace voxgate_setup
