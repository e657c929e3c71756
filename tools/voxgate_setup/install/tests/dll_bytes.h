// Bytes of small 32-bit DLLs built in memory for the native tests: the PE reader takes them as
// an engine, a front or a DLL of another kind, without any file on disk.
#pragma once

#include <string>

#include "install/folder_ops.h"

namespace setup_test {

using voxgate_setup::Bytes;

// Exports the engine's spcSynSpeak; `build` tells two engines apart.
Bytes engine_dll(const std::string& build = "engine one");
// Exports setboost at 12 and setvolume at 13: the front; `build` tells two builds apart.
Bytes front_dll(const std::string& build = "front 1.1.0");
// A 32-bit DLL that exports neither.
Bytes other_dll();
Bytes text_file();

}  // namespace setup_test
