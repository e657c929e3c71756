/*
 * Reports what the current user's key holds for speed and volume, beside the factors the front
 * reads. probe_settings first returns the front's settings code to its load-time state on the
 * registry store. It then opens the key read-only and describes each value through
 * describe_stored_value. Last, it takes the factors from getboost and getvolume.
 */
#include "settings_probe.h"

#include <windows.h>

#include <vector>

#include "playback_settings.h"
#include "registry_store.h"
#include "settings_value.h"
#include "stored_value_text.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

constexpr DWORD kMaxShownSize = 4096;  // larger data is described by its size alone

SettingReport describe_value(HKEY key, const char* name) {
  SettingReport report;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // Any failed query, not only a missing value, is reported as "not set".
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    report.stored = L"not set";
    return report;
  }
  // Data above kMaxShownSize is not fetched; the empty vector makes describe_stored_value report
  // the size alone.
  std::vector<uint8_t> data(size > kMaxShownSize ? 0 : size);
  DWORD read = static_cast<DWORD>(data.size());
  if (!data.empty() &&
      RegQueryValueExA(key, name, nullptr, &type, data.data(), &read) == ERROR_SUCCESS)
    data.resize(read);
  const StoredValueText text = describe_stored_value(type, data, size);
  report.stored_value = true;
  report.stored = text.stored;
  report.unusable_because = text.unusable_because;
  return report;
}

}  // namespace

SettingsReport probe_settings() {
  SettingsReport report;
  // The front's own reads, from the state it has at load: registry mode.
  voxgate::reset_playback_settings();
  voxgate::use_settings_store(&voxgate::registry_store());

  HKEY key = nullptr;
  // Any failure to open, including denied access, counts as no key.
  report.key_present =
      RegOpenKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (report.key_present) {
    report.speed = describe_value(key, VOXGATE_SPEED_VALUE);
    report.volume = describe_value(key, VOXGATE_VOLUME_VALUE);
    RegCloseKey(key);
  } else {
    report.speed.stored = report.volume.stored = L"not set";
  }
  // The factors are read after the reset, so they come from the front's own read of the registry.
  report.speed.factor = voxgate::getboost();
  report.volume.factor = voxgate::getvolume();
  return report;
}

}  // namespace voxgate_setup
