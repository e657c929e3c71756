// How voxgate-setup reads a path from what cmd.exe passes: the quoted folder that ends in a
// backslash, and a path with spaces typed without quotes.
#include "plumbing/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voxgate_setup {
namespace {

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(OnePath, QuotedFolderEndingInABackslashIsThatFolder) {
  // "C:\Program Files\Reader App\" reaches the program as C:\Program Files\Reader App"
  const PathArgument path = one_path(L"install", {L"C:\\Program Files\\Reader App\""}, false);
  ASSERT_TRUE(path.ok) << narrow(path.error);
  EXPECT_EQ(narrow(path.path), "C:\\Program Files\\Reader App\\");
  EXPECT_EQ(narrow(without_stray_quote(L"C:\\")), "C:\\");
  EXPECT_EQ(narrow(without_stray_quote(L"D:\"")), "D:\\");
}

TEST(OnePath, UnquotedPathWithSpacesAsksForQuotes) {
  const PathArgument path =
      one_path(L"check", {L"C:\\Program", L"Files\\Reader", L"App\\speechif.dll"}, true);
  EXPECT_FALSE(path.ok);
  EXPECT_NE(path.error.find(L"3 arguments"), std::wstring::npos) << narrow(path.error);
  EXPECT_NE(path.error.find(L"put in double quotes: voxgate-setup check "
                            L"\"C:\\Program Files\\Reader App\\speechif.dll\""),
            std::wstring::npos)
      << narrow(path.error);
  // The suggestion never ends in \" (which would escape its own closing quote).
  const PathArgument folder = one_path(L"install", {L"C:\\Program", L"Files\\App\\"}, false);
  EXPECT_NE(folder.error.find(L"\"C:\\Program Files\\App\""), std::wstring::npos)
      << narrow(folder.error);
}

TEST(OnePath, MissingEmptyOrOptionLikeArguments) {
  struct Case {
    std::vector<std::wstring> arguments;
    bool optional;
    bool ok;
    const wchar_t* error_part;
  };
  const Case cases[] = {
      {{}, true, true, L""},
      {{}, false, false, L"install needs a path"},
      {{L""}, false, false, L"empty path"},
      {{L"--force"}, false, false, L"install has no option --force"},
      {{L"speechif.dll"}, false, true, L""},
  };
  for (const Case& c : cases) {
    const PathArgument path = one_path(L"install", c.arguments, c.optional);
    EXPECT_EQ(path.ok, c.ok) << narrow(path.error);
    EXPECT_NE(path.error.find(c.error_part), std::wstring::npos) << narrow(path.error);
  }
}

}  // namespace
}  // namespace voxgate_setup
