// The settings in words: the check's fact lines for speed and volume (what is stored and what
// plays), and the part of its verdict that says what plays. Speed plays within the front's limits
// [0.1, 10] (outside them the line says so); a volume above 100 percent plays as it is, and loud
// samples then clip at full scale, which the line says too.
#pragma once

#include <string>

#include "settings/settings_probe.h"

namespace voxgate_setup {

// "REG_DWORD 150; plays at 1.5 times normal speed", for the line "Speed: ...".
std::wstring speed_fact(const SettingReport& speed);
// "REG_DWORD 50; plays at 50 percent", for the line "Volume: ...".
std::wstring volume_fact(const SettingReport& volume);

// "speech plays at 1.5 times normal speed, volume 100 percent"
std::wstring what_plays(const SettingsReport& settings);

// For each value that is there but counts as 100: "the speed setting, REG_SZ "1.5", counts as 100
// because it is not a whole number of percent in digits". "" when every value is usable.
std::wstring unusable_settings(const SettingsReport& settings);

}  // namespace voxgate_setup
