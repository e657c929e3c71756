// Names of commands, libraries and files fold A to Z only, the same under every locale: a
// library named with a letter outside ASCII keeps it, so two names differing there stay apart.
#include "plumbing/ascii_case.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace voxgate_setup {
namespace {

TEST(AsciiCase, FoldsOnlyAToZ) {
  EXPECT_EQ(ascii_lower(std::string("KERNEL32.DLL")), "kernel32.dll");
  EXPECT_EQ(ascii_lower(std::string("Engcore.#7 @[`{")), "engcore.#7 @[`{");
  EXPECT_EQ(ascii_lower(std::wstring(L"SET Speed")), L"set speed");
  // Letters outside A to Z stay as they are: Latin-1, Cyrillic, and the Kelvin sign, which
  // Unicode folds to k.
  EXPECT_EQ(ascii_lower(std::wstring(L"\u00C4\u0416\u212A")), L"\u00C4\u0416\u212A");
}

TEST(AsciiCase, SameNameIgnoresOnlyTheCaseOfAToZ) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  };
  const Case cases[] = {
      {L"voxgate2.dll", L"VOXGATE2.DLL", true},
      {L"SpeechIF.dll", L"speechif.DLL", true},
      {L"", L"", true},
      {L"voxgate2.dll", L"voxgate2.dl", false},
      {L"voxgate2.dll", L"voxgate2.dll ", false},
      {L"\u00C4.dll", L"\u00E4.dll", false},
      {L"\u212A.dll", L"k.dll", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(same_ascii_case_folded(std::wstring(cases[i].a), std::wstring(cases[i].b)),
              cases[i].same);
  }
}

}  // namespace
}  // namespace voxgate_setup
