// voxgate-setup set speed N | set volume N: stores N percent for the current user. A number that
// is no whole percent in range is refused, and nothing is written.
#include "plumbing/exit_codes.h"
#include "plumbing/text_output.h"
#include "settings/setting_change.h"
#include "settings_verbs.h"
#include "usage.h"

namespace voxgate_setup {
namespace {

int set_value(const SettingLimits& setting, const std::wstring& text) {
  const PercentReading reading = read_setting_text(setting, text);
  if (!reading.accepted) {
    write_line(Stream::kError, reading.refusal);
    return kExitRefused;
  }
  const SettingOutcome outcome = store_setting(setting, reading.percent);
  write_line(outcome.done ? Stream::kOut : Stream::kError, outcome.sentence);
  return outcome.done ? kExitDone : kExitRefused;
}

}  // namespace

int run_set(const std::vector<std::wstring>& arguments) {
  if (arguments.empty()) return usage_error(L"set needs a setting and a number: set speed 150");
  const SettingLimits* setting = nullptr;
  if (arguments[0] == kSpeedLimits.value_name) setting = &kSpeedLimits;
  if (arguments[0] == kVolumeLimits.value_name) setting = &kVolumeLimits;
  if (setting == nullptr) return usage_error(L"set knows speed and volume, not " + arguments[0]);
  if (arguments.size() != 2)
    return usage_error(L"set " + arguments[0] + L" takes one number, in percent: set " +
                       arguments[0] + (setting == &kSpeedLimits ? L" 150" : L" 100"));
  return set_value(*setting, arguments[1]);
}

}  // namespace voxgate_setup
