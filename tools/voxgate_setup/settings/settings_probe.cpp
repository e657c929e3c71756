#include "settings/settings_probe.h"

#include <windows.h>

#include <vector>

#include "playback_settings.h"
#include "plumbing/error_text.h"
#include "registry_store.h"
#include "settings/stored_value_text.h"
#include "settings_value.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

constexpr DWORD kMaxShownSize = 4096;  // larger data is described by its size alone

// A value, or the key, there but not readable (its permissions): it counts as 100 like any
// failed read, and the verdict says so.
SettingReport unreadable(LSTATUS status) {
  SettingReport report;
  report.stored_value = true;
  report.stored = L"unreadable";
  report.unusable_because =
      L"it could not be read: " + system_error_text(static_cast<unsigned long>(status));
  return report;
}

SettingReport describe_value(HKEY key, const char* name) {
  SettingReport report;
  DWORD type = REG_NONE;
  DWORD size = 0;
  const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
  if (status == ERROR_FILE_NOT_FOUND) {
    report.stored = L"not set";
    return report;
  }
  if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return unreadable(status);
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
  const LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, KEY_READ, &key);
  report.key_present = status != ERROR_FILE_NOT_FOUND;
  if (status == ERROR_SUCCESS) {
    report.speed = describe_value(key, VOXGATE_SPEED_VALUE);
    report.volume = describe_value(key, VOXGATE_VOLUME_VALUE);
    RegCloseKey(key);
  } else if (status == ERROR_FILE_NOT_FOUND) {
    report.speed.stored = report.volume.stored = L"not set";
  } else {
    report.speed = report.volume = unreadable(status);
  }
  report.speed.factor = voxgate::getboost();
  report.volume.factor = voxgate::getvolume();
  return report;
}

}  // namespace voxgate_setup
