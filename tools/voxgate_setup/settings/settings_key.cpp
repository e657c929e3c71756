/*
 * Writes, reads and deletes the speed and volume values under the current user's settings key
 * through the Win32 registry calls. Each function opens the key itself and closes it before
 * returning, so the calls need no order. Failures come back as the system's status number, with 0
 * for success.
 */
#include "settings/settings_key.h"

#include <windows.h>

#include "voxgate.h"

namespace voxgate_setup {
namespace {

// The empty wide literal joined to the narrow macro literal makes the whole name a wide string.
const wchar_t kKey[] = L"" VOXGATE_SETTINGS_KEY;
const wchar_t* const kValues[] = {L"" VOXGATE_SPEED_VALUE, L"" VOXGATE_VOLUME_VALUE};

}  // namespace

std::wstring settings_key_name() { return std::wstring(L"HKEY_CURRENT_USER\\") + kKey; }

unsigned long write_setting(const wchar_t* value_name, uint32_t percent) {
  HKEY key = nullptr;
  // RegCreateKeyExW creates a missing key, so a first set works on a fresh profile; it asks only
  // for KEY_SET_VALUE.
  LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                   &key, nullptr);
  if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
  const DWORD data = percent;
  status = RegSetValueExW(key, value_name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                          sizeof data);
  RegCloseKey(key);
  return static_cast<unsigned long>(status);
}

bool read_dword_setting(const wchar_t* value_name, uint32_t* percent) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = REG_NONE;
  DWORD data = 0;
  DWORD size = sizeof data;
  const LSTATUS status =
      RegQueryValueExW(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  // Only a 4-byte REG_DWORD is returned; in every other case *percent is left untouched.
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) return false;
  *percent = data;
  return true;
}

unsigned long delete_settings(int* removed) {
  *removed = 0;
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key);
  // A missing key means nothing to delete: success, with removed at 0.
  if (status == ERROR_FILE_NOT_FOUND) return 0;  // no key: no values
  if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
  unsigned long result = 0;
  for (const wchar_t* name : kValues) {
    // Each value is tried even after another fails; an already missing value is no error, and only
    // the first other failure is returned.
    status = RegDeleteValueW(key, name);
    if (status == ERROR_SUCCESS)
      ++*removed;
    else if (status != ERROR_FILE_NOT_FOUND && result == 0)
      result = static_cast<unsigned long>(status);
  }
  RegCloseKey(key);
  return result;
}

}  // namespace voxgate_setup
