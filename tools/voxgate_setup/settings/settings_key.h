// The current user's settings key as the setup program writes it: the values "speed" and
// "volume" as REG_DWORD percent, the form the front reads most plainly.
#pragma once

#include <cstdint>
#include <string>

namespace voxgate_setup {

struct SettingLimits {
  const wchar_t* value_name;  // "speed", "volume"
  uint32_t minimum;           // percent
  uint32_t maximum;
};

inline constexpr SettingLimits kSpeedLimits = {L"speed", 10, 1000};
inline constexpr SettingLimits kVolumeLimits = {L"volume", 1, 1000};

// The key's path under HKEY_CURRENT_USER, for messages: HKEY_CURRENT_USER\Software\...
std::wstring settings_key_name();

// Stores `percent` as REG_DWORD; 0 on success, else the system's error.
unsigned long write_setting(const wchar_t* value_name, uint32_t percent);

// The REG_DWORD stored under `value_name`; false when there is none (or it has another type).
bool read_dword_setting(const wchar_t* value_name, uint32_t* percent);

// Deletes the two values, nothing else. 0 when both are gone (also when they were not there);
// `removed` counts the values that were there.
unsigned long delete_settings(int* removed);

}  // namespace voxgate_setup
