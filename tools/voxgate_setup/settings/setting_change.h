// Changing the current user's speed and volume, shared by the commands set and reset and by the
// settings window, so that both refuse the same numbers with the same sentences.
#pragma once

#include <cstdint>
#include <string>

#include "settings/settings_key.h"

namespace voxgate_setup {

struct PercentReading {
  bool accepted = false;
  uint32_t percent = 0;
  std::wstring refusal;  // when not accepted: "Not set: ... Nothing was written."
};

// Reads `text` as whole percent within the setting's limits; writes nothing.
PercentReading read_setting_text(const SettingLimits& setting, const std::wstring& text);

struct SettingOutcome {
  bool done = false;      // written, or already so
  std::wstring sentence;  // "Speed is now 150 percent: ...", or why it was not written
};

// Stores `percent` (already accepted) unless it is stored already.
SettingOutcome store_setting(const SettingLimits& setting, uint32_t percent);

// Deletes the speed and volume values, nothing else.
SettingOutcome reset_settings();

}  // namespace voxgate_setup
