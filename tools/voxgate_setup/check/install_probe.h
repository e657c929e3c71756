// What the check finds out about an installed front by asking Windows: whether the loader accepts
// it (its DllMain loads the engine, so this is the real test), where its engine must lie (by the
// front's own path rule) and, when the front fails, whether the engine loads by itself. (The
// front's version is read from its file: PeImage::file_version.)
#pragma once

#include <string>

#include "plumbing/pe_file.h"

namespace voxgate_setup {

// Loads the module and frees it again, with no error dialog boxes. 0 when it loads, otherwise
// the loader's error.
unsigned long try_load(const std::wstring& path);

// Loads the engine as the front's second attempt does (its own folder searched first for its
// libraries). 0 when it loads, otherwise the loader's error.
unsigned long try_load_engine(const std::wstring& path);

struct EngineProbe {
  std::wstring path;         // "" when the front's path gives none
  size_t folder_length = 0;  // UTF-16 units of the front's folder, with its backslash
  PeFile file;
};

// The engine the front at `front_path` loads, by the front's own path rule.
EngineProbe probe_engine(const std::wstring& front_path);

}  // namespace voxgate_setup
