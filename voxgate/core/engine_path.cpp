/*
 * Forms the engine path by copying the front's directory, up to its last backslash, and appending
 * VOXGATE_ENGINE_FILE widened to UTF-16 together with its terminator.
 */
#include "engine_path.h"

#include "voxgate.h"

namespace voxgate {

bool build_engine_path(const PathChar* module_path, uint32_t returned, PathChar* out) noexcept {
  out[0] = u'\0';
  if (module_path == nullptr || returned == 0 || returned >= kModulePathSize) return false;

  uint32_t dir_length = 0;  // up to and including the last backslash
  for (uint32_t i = 0; i < returned && module_path[i] != u'\0'; ++i)
    if (module_path[i] == u'\\') dir_length = i + 1;
  // A directory part of at most 248 units leaves room in the 261-unit out for the 12-character
  // name and its terminator.
  if (dir_length == 0 || dir_length > kMaxEngineDirLength) return false;

  constexpr char kName[] = VOXGATE_ENGINE_FILE;  // ASCII
  for (uint32_t i = 0; i < dir_length; ++i) out[i] = module_path[i];
  for (uint32_t i = 0; i < sizeof kName; ++i)  // with its terminator
    out[dir_length + i] = static_cast<PathChar>(kName[i]);
  return true;
}

}  // namespace voxgate
