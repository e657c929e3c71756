// The engine's own folder, as eSpeak can take it.
//
// eSpeak opens its files by narrow (ANSI) paths built in fixed buffers: 160 bytes for the data
// path and 180 to 190 bytes for a dictionary or voice path built from it. A folder of at most
// kMaxFolderBytes stays clear of all of them with the longest names eSpeak joins to it. A folder
// that is longer, or that has characters outside the ANSI code page, is used by its 8.3 short
// name; where the volume has no short names the engine refuses to load.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

constexpr size_t kMaxFolderBytes = 100;

// Writes the folder of the engine's module file to `out`, without a trailing separator except
// at a drive's root. Returns ENGINE_OK, ENGINE_NO_DATA when espeak-data lacks one of eSpeak's
// phoneme files or holds another version's, or ENGINE_PATH_UNUSABLE.
int32_t find_engine_folder(char (&out)[kMaxFolderBytes + 1]) noexcept;

}  // namespace engine
