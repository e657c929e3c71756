// Where the engine module must lie: "voxgate2.dll" in the directory of the front's own file.
//
// Paths are UTF-16, as GetModuleFileNameW hands them back, so that a folder named outside the
// ANSI code page is found as it is (an ANSI path would carry '?' or a best-fit look-alike that
// can name another folder). Lengths count UTF-16 units.
#pragma once

#include <cstdint>

namespace voxgate {

using PathChar = char16_t;  // a UTF-16 unit: wchar_t on Windows

constexpr uint32_t kModulePathSize = 260;      // the buffer handed to GetModuleFileNameW
constexpr uint32_t kEnginePathSize = 261;      // 260 units and a terminator
constexpr uint32_t kMaxEngineDirLength = 248;  // directory part (with its backslash) that still
                                               // takes the whole 12-character engine name

// Builds the engine path from the front's module path as GetModuleFileNameW filled it
// (`returned` is its result). Refuses, leaving `out` empty, when the path could not be fetched
// (0) or was cut (it filled the whole buffer), holds no backslash, or has a directory part too
// long for the whole engine name: a cut name could load some other file.
bool build_engine_path(const PathChar* module_path, uint32_t returned, PathChar* out) noexcept;

}  // namespace voxgate
