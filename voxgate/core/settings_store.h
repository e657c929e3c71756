// The per-user settings store that the playback settings read: on Windows the registry key
// HKEY_CURRENT_USER\Software\Dunmere\Merivox, in native tests a fake. Three operations, no state
// of their own; the settings logic opens, reads one value and closes on every read.
#pragma once

#include <cstdint>

namespace voxgate {

using SettingsKey = void*;

struct SettingsStore {
  // Opens the settings key for reading; false when it is missing or cannot be opened.
  bool (*open)(SettingsKey* key);
  // Reads value `name` with its type into `data`, which holds *size bytes; on success *size is
  // the data's length. False for a missing value or data longer than *size. Nothing is expanded.
  bool (*read)(SettingsKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* size);
  // Closes a key that open() gave.
  void (*close)(SettingsKey key);
};

}  // namespace voxgate
