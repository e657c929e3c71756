// Letter case as the setup program folds it for names of commands, settings, libraries and files:
// A to Z only, the same under every locale and on every system (std::tolower and std::towlower
// follow the C locale, which the C runtimes of Windows and Linux set up differently).
#pragma once

#include <algorithm>
#include <string>

namespace voxgate_setup {

template <typename Char>
constexpr Char ascii_lower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char>
std::basic_string<Char> ascii_lower(std::basic_string<Char> text) {
  std::transform(text.begin(), text.end(), text.begin(), [](Char c) { return ascii_lower(c); });
  return text;
}

// `a` and `b` are the same text when A to Z are taken as a to z.
template <typename Char>
bool same_ascii_case_folded(const std::basic_string<Char>& a, const std::basic_string<Char>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](Char x, Char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace voxgate_setup
