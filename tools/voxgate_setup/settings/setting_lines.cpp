/*
 * Builds the check's sentences about speed and volume from the reports that probe_settings fills.
 * stored_text says what is stored and whether it counts as 100, and the fact lines add what plays.
 * Speed goes through the front's own safe_speed, so the words name the speed the front plays, and
 * the line notes when the read factor lies outside kMinSpeed..kMaxSpeed. unusable_settings joins
 * the reasons of both settings into one clause for the verdict.
 */
#include "settings/setting_lines.h"

#include "float_bits.h"
#include "settings/speed_words.h"
#include "tempo_stage.h"

namespace voxgate_setup {
namespace {

// The read factor goes through voxgate::safe_speed, so callers get the speed the front plays, not
// the one it reads.
float playing_speed(const SettingReport& speed) {
  return voxgate::safe_speed(voxgate::float_bits(speed.factor));
}

// Works in double: a factor of 1.5 gives short_number(150.0), "150 percent".
std::wstring percent_of(float factor) { return short_number(factor * 100.0) + L" percent"; }

std::wstring stored_text(const SettingReport& setting) {
  std::wstring text = setting.stored;
  // With no value stored the default holds; a stored but unusable value adds its reason; a usable
  // value leaves the text as it is.
  if (!setting.stored_value)
    text += L", which counts as 100";
  else if (!setting.unusable_because.empty())
    text += L", which counts as 100 because " + setting.unusable_because;
  return text;
}

}  // namespace

std::wstring speed_fact(const SettingReport& speed) {
  const float plays = playing_speed(speed);
  std::wstring line = stored_text(speed) + L"; plays at " + speed_words(plays);
  // Above kMaxSpeed the front plays its fastest; below kMinSpeed, when safe_speed gave kMinSpeed,
  // its slowest; any other gap between plays and factor is noted without a number.
  if (speed.factor > voxgate::kMaxSpeed)
    line += L", the front's fastest (it reads " + percent_of(speed.factor) + L")";
  else if (speed.factor < voxgate::kMinSpeed && plays == voxgate::kMinSpeed)
    line += L", the front's slowest (it reads " + percent_of(speed.factor) + L")";
  else if (plays != speed.factor)
    line += L" (the front cannot play what it reads)";
  return line;
}

std::wstring volume_fact(const SettingReport& volume) {
  std::wstring line = stored_text(volume) + L"; plays at " + percent_of(volume.factor);
  // A factor above 1.0 is above 100 percent.
  if (volume.factor > 1.0f) line += L"; loud passages clip at full scale";
  return line;
}

std::wstring what_plays(const SettingsReport& settings) {
  return L"speech plays at " + speed_words(playing_speed(settings.speed)) + L", volume " +
         percent_of(settings.volume.factor);
}

std::wstring unusable_settings(const SettingsReport& settings) {
  std::wstring text;
  // Speed before volume: this order fixes the order of the clauses.
  const std::pair<const wchar_t*, const SettingReport*> both[] = {{L"speed", &settings.speed},
                                                                  {L"volume", &settings.volume}};
  for (const auto& [name, setting] : both) {
    if (setting->unusable_because.empty()) continue;
    // The first clause opens with "the " and later ones with "; the ", so two unusable values give
    // "the speed setting, ... ; the volume setting, ...".
    text += (text.empty() ? L"the " : L"; the ") + std::wstring(name) + L" setting, " +
            setting->stored + L", counts as 100 because " + setting->unusable_because;
  }
  return text;
}

}  // namespace voxgate_setup
