/*
 * Builds the speed and volume report lines, each the stored text, an optional note in parentheses,
 * the factor and what plays, numbers with two decimals such as 1.50.
 */
#include "setting_lines.h"

#include <cwchar>

#include "float_bits.h"
#include "tempo_stage.h"

namespace voxgate_setup {
namespace {

std::wstring two_decimals(float value) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%.2f", static_cast<double>(value));
  return text;
}

std::wstring stored_and_factor(const SettingReport& setting) {
  std::wstring line = setting.stored;
  if (!setting.note.empty()) line += L" (" + setting.note + L")";
  return line + L" -> factor " + two_decimals(setting.factor);
}

}  // namespace

std::wstring speed_line(const SettingReport& speed) {
  const float plays = voxgate::safe_speed(voxgate::float_bits(speed.factor));
  std::wstring line =
      L"  speed:   " + stored_and_factor(speed) + L" -> plays at " + two_decimals(plays);
  // The order matters: a factor above the maximum is named first, one below the minimum only when
  // it plays at the minimum, and any other mismatch, such as a NaN factor that equals nothing,
  // gets the last note.
  if (speed.factor > voxgate::kMaxSpeed)
    line += L" (the front plays a speed above 10 at 10)";
  else if (speed.factor < voxgate::kMinSpeed && plays == voxgate::kMinSpeed)
    line += L" (the front plays a speed below 0.1 at 0.1)";
  else if (plays != speed.factor)
    line += L" (the front plays an unusable speed at 1)";
  return line;
}

std::wstring volume_line(const SettingReport& volume) {
  std::wstring line =
      L"  volume:  " + stored_and_factor(volume) + L" -> plays at " + two_decimals(volume.factor);
  if (volume.factor > 1.0f) line += L" (warning: above 1.00, loud samples clip at full scale)";
  return line;
}

}  // namespace voxgate_setup
