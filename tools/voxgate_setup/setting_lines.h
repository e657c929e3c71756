// A setting's report line: what is stored, the factor the front reads from it and what plays.
// Speed plays within the front's limits [0.1, 10] (outside them it says so); a volume above 1.0
// plays as it is, and loud samples then clip at full scale, which the line warns of.
#pragma once

#include <string>

#include "settings_probe.h"

namespace voxgate_setup {

std::wstring speed_line(const SettingReport& speed);
std::wstring volume_line(const SettingReport& volume);

}  // namespace voxgate_setup
