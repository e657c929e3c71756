// voxgate-setup set speed N | set volume N: stores N percent for the current user. A number that
// is no whole percent in range is refused, and nothing is written.
#include <cstdint>

#include "plumbing/error_text.h"
#include "plumbing/exit_codes.h"
#include "plumbing/text_output.h"
#include "settings/percent_argument.h"
#include "settings/settings_key.h"
#include "settings/speed_words.h"
#include "settings_verbs.h"
#include "usage.h"

namespace voxgate_setup {
namespace {

// What the setting does at `percent`, after "Speed is now 150 percent: ".
std::wstring effect(const SettingLimits& setting, uint32_t percent) {
  if (&setting == &kSpeedLimits) return L"speech plays at " + speed_words(percent / 100.0) + L".";
  if (percent == 100) return L"speech plays at the engine's own volume.";
  std::wstring words =
      L"speech plays at " + short_number(percent / 100.0) + L" times the engine's volume.";
  if (percent > 100) words += L" Loud passages may be clipped.";
  return words;
}

std::wstring capitalized(std::wstring text) {
  if (!text.empty() && text[0] >= L'a' && text[0] <= L'z') text[0] = text[0] - L'a' + L'A';
  return text;
}

int refuse(const std::wstring& why) {
  write_line(Stream::kError, L"Not set: " + why + L" Nothing was written.");
  return kExitRefused;
}

int set_value(const SettingLimits& setting, const std::wstring& text) {
  const std::wstring name = setting.value_name;
  const PercentArgument number = read_percent(text, setting.minimum, setting.maximum);
  const std::wstring range = L"from " + std::to_wstring(setting.minimum) + L" to " +
                             std::to_wstring(setting.maximum) + L" percent";
  switch (number.problem) {
    case PercentProblem::kNone:
      break;
    case PercentProblem::kFraction:
      return refuse(&setting == &kSpeedLimits
                        ? L"speed is in percent: 150 means one and a half times as fast."
                        : L"volume is in percent: 50 means half as loud, 100 unchanged.");
    case PercentProblem::kNotANumber:
      return refuse(name + L" must be a whole number of percent, " + range + L"; \"" + text +
                    L"\" is not.");
    case PercentProblem::kOutOfRange:
      return refuse(name + L" must be " + range + L"; " + std::to_wstring(number.percent) +
                    L" is outside that.");
  }

  const std::wstring now = capitalized(name) + L" is now " + std::to_wstring(number.percent) +
                           L" percent: " + effect(setting, number.percent);
  uint32_t stored = 0;
  if (read_dword_setting(setting.value_name, &stored) && stored == number.percent) {
    write_line(Stream::kOut, capitalized(name) + L" is already " + std::to_wstring(number.percent) +
                                 L" percent: nothing to do.");
    return kExitDone;
  }
  const unsigned long error = write_setting(setting.value_name, number.percent);
  if (error != 0)
    return refuse(L"the setting could not be written to " + settings_key_name() + L": " +
                  system_error_text(error) + L".");
  write_line(Stream::kOut, now);
  return kExitDone;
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
