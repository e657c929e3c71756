/*
 * Words for speed factors, rounded to two decimals with zeros trimmed.
 */
#include "settings/speed_words.h"

#include <cwchar>

namespace voxgate_setup {

std::wstring short_number(double value) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%.2f", value);
  std::wstring number = text;
  while (number.back() == L'0') number.pop_back();
  if (number.back() == L'.') number.pop_back();
  return number;
}

std::wstring speed_words(double factor) {
  const std::wstring number = short_number(factor);
  return number == L"1" ? L"normal speed" : number + L" times normal speed";
}

}  // namespace voxgate_setup
