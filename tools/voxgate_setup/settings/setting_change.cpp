/*
 * Turns typed text into a checked percent and stores or resets the speed and volume values, each
 * result carrying one sentence for the user. store_setting does no range check of its own, so its
 * percent comes from an accepted read_setting_text. Speed and volume are told apart by address
 * against kSpeedLimits, so a copy of that object is treated as volume.
 */
#include "settings/setting_change.h"

#include "plumbing/error_text.h"
#include "settings/percent_argument.h"
#include "settings/speed_words.h"

namespace voxgate_setup {
namespace {

// What the setting does at `percent`, after "Speed is now 150 percent: ".
std::wstring effect(const SettingLimits& setting, uint32_t percent) {
  if (&setting == &kSpeedLimits) return L"speech plays at " + speed_words(percent / 100.0) + L".";
  // For volume, 100 reads as the engine's own volume; 50 reads as short_number(0.5) times it, and
  // above 100 the clipping warning follows.
  if (percent == 100) return L"speech plays at the engine's own volume.";
  std::wstring words =
      L"speech plays at " + short_number(percent / 100.0) + L" times the engine's volume.";
  if (percent > 100) words += L" Loud passages may be clipped.";
  return words;
}

std::wstring capitalized(std::wstring text) {
  // Only an ASCII lowercase first letter is raised, so "speed" becomes "Speed".
  if (!text.empty() && text[0] >= L'a' && text[0] <= L'z') text[0] = text[0] - L'a' + L'A';
  return text;
}

std::wstring refusal(const std::wstring& why) {
  return L"Not set: " + why + L" Nothing was written.";
}

}  // namespace

PercentReading read_setting_text(const SettingLimits& setting, const std::wstring& text) {
  const std::wstring name = setting.value_name;
  const PercentArgument number = read_percent(text, setting.minimum, setting.maximum);
  const std::wstring range = L"from " + std::to_wstring(setting.minimum) + L" to " +
                             std::to_wstring(setting.maximum) + L" percent";
  PercentReading reading;
  // Every problem leaves accepted false and sets no percent; only the refusal sentence is filled,
  // and kNotANumber quotes the text as typed.
  switch (number.problem) {
    case PercentProblem::kNone:
      reading.accepted = true;
      reading.percent = number.percent;
      break;
    case PercentProblem::kFraction:
      reading.refusal =
          refusal(&setting == &kSpeedLimits
                      ? L"speed is in percent: 150 means one and a half times as fast."
                      : L"volume is in percent: 50 means half as loud, 100 unchanged.");
      break;
    case PercentProblem::kNotANumber:
      reading.refusal = refusal(name + L" must be a whole number of percent, " + range + L"; \"" +
                                text + L"\" is not.");
      break;
    case PercentProblem::kOutOfRange:
      reading.refusal = refusal(name + L" must be " + range + L"; " +
                                std::to_wstring(number.percent) + L" is outside that.");
      break;
  }
  return reading;
}

SettingOutcome store_setting(const SettingLimits& setting, uint32_t percent) {
  const std::wstring name = capitalized(setting.value_name);
  uint32_t stored = 0;
  // A value already equal is left alone and counts as done; if the read fails, the write goes
  // ahead.
  if (read_dword_setting(setting.value_name, &stored) && stored == percent)
    return {true, name + L" is already " + std::to_wstring(percent) + L" percent: nothing to do."};
  const unsigned long error = write_setting(setting.value_name, percent);
  // Any nonzero code from write_setting is a failure, turned into system text inside the refusal.
  if (error != 0)
    return {false, refusal(L"the setting could not be written to " + settings_key_name() + L": " +
                           system_error_text(error) + L".")};
  return {true,
          name + L" is now " + std::to_wstring(percent) + L" percent: " + effect(setting, percent)};
}

SettingOutcome reset_settings() {
  int removed = 0;
  const unsigned long error = delete_settings(&removed);
  if (error != 0)
    return {false, L"Not reset: the settings in " + settings_key_name() +
                       L" could not be deleted: " + system_error_text(error) + L"."};
  // Deleting nothing still succeeds; the count removed only picks which sentence is shown.
  return {true, removed > 0 ? L"Reset. Speech plays at normal speed and the engine's own volume."
                            : L"Speed and volume were not set: speech already plays at normal "
                              L"speed and volume. Nothing to do."};
}

}  // namespace voxgate_setup
