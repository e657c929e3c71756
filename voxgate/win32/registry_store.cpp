/*
 * Backs the front's settings store with the registry: it opens the current user's settings key
 * read-only, reads a named value into the caller's buffer, and closes the key.
 */
#include "registry_store.h"

#include <windows.h>

#include "voxgate.h"

namespace voxgate {
namespace {

bool open(SettingsKey* key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return false;
  *key = handle;
  return true;
}

bool read(SettingsKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* size) {
  // Size goes in as the buffer's capacity and comes back as the value's length; type and size are
  // written back even when the query fails.
  DWORD length = *size;
  DWORD value_type = REG_NONE;
  const LONG status =
      RegQueryValueExA(static_cast<HKEY>(key), name, nullptr, &value_type, data, &length);
  *type = value_type;
  *size = length;
  return status == ERROR_SUCCESS;
}

void close(SettingsKey key) { RegCloseKey(static_cast<HKEY>(key)); }

constexpr SettingsStore kRegistryStore = {open, read, close};

}  // namespace

const SettingsStore& registry_store() noexcept { return kRegistryStore; }

}  // namespace voxgate
