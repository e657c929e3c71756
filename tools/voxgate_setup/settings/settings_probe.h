// The speed and volume settings as the front reads them now: the factor comes from the front's
// own settings code on the registry store (so it cannot drift from what the front plays), the
// description of what is stored from one more look at the same value.
#pragma once

#include <string>

namespace voxgate_setup {

struct SettingReport {
  float factor = 1.0f;            // what the front reads
  bool stored_value = false;      // a value is there (usable or not)
  std::wstring stored;            // "REG_DWORD 150", "REG_SZ \"80\"", "not set", "key missing"
  std::wstring unusable_because;  // a value that is there but counts as 100: why; else ""
};

struct SettingsReport {
  bool key_present = false;
  SettingReport speed;
  SettingReport volume;
};

SettingsReport probe_settings();

}  // namespace voxgate_setup
