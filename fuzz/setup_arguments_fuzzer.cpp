// Fuzzes voxgate-setup's reading of its arguments: the path of install, uninstall and check (one
// argument, or several that a path with spaces typed without quotes becomes, and the stray quote
// that cmd leaves at the end of a quoted folder ending in a backslash), and the percent of
// set speed and set volume. Arguments are UTF-16 units of any value, as wmain receives them.
// Checked:
//   - a path is taken only from exactly one argument that does not start with '-'; it is that
//     argument, or, with a quote at its end, the folder before the quote with its backslash;
//     it never holds the stray quote; every refusal says why, naming the command;
//   - several arguments: the refusal counts them and shows them joined in double quotes;
//   - a percent is accepted only as digits with spaces around them and at most one '%' after
//     them, its value the decimal number they spell, within the bounds; "1.5" and "1,5" are
//     named as fractions; a number too large to hold is out of range, never wrapped around.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "plumbing/command_line.h"
#include "settings/percent_argument.h"

namespace {

using voxgate_setup::PercentProblem;

std::wstring consume_argument(FuzzedDataProvider& in) {
  const size_t length = in.ConsumeIntegralInRange<size_t>(0, 40);
  std::wstring text;
  for (size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
    // Mostly the characters that matter here; any UTF-16 unit now and then.
    static const wchar_t kCommon[] = L"0123456789 %.,-\"\\:/aZ";
    text += in.ConsumeBool() ? kCommon[in.ConsumeIntegralInRange<size_t>(0, 21)]
                             : static_cast<wchar_t>(in.ConsumeIntegral<uint16_t>());
  }
  return text;
}

std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  return out;
}

void check_path(const std::wstring& verb, const std::vector<std::wstring>& arguments,
                bool optional) {
  const voxgate_setup::PathArgument path = voxgate_setup::one_path(verb, arguments, optional);
  if (path.ok) {
    FUZZ_CHECK(arguments.size() <= 1 && path.error.empty(), "%zu arguments taken as a path",
               arguments.size());
    if (arguments.empty()) {
      FUZZ_CHECK(optional && path.path.empty(), "a path from no argument");
      return;
    }
    const std::wstring& argument = arguments.front();
    FUZZ_CHECK(!path.path.empty() && argument[0] != L'-', "argument \"%s\" taken as path \"%s\"",
               narrow(argument).c_str(), narrow(path.path).c_str());
    if (argument.back() != L'"') {
      FUZZ_CHECK(path.path == argument, "path \"%s\" from \"%s\"", narrow(path.path).c_str(),
                 narrow(argument).c_str());
    } else {
      const std::wstring folder = argument.substr(0, argument.size() - 1);
      FUZZ_CHECK(path.path == folder || path.path == folder + L'\\',
                 "path \"%s\" from the quoted folder \"%s\"", narrow(path.path).c_str(),
                 narrow(argument).c_str());
      FUZZ_CHECK(path.path.back() == L'\\', "folder \"%s\" without its backslash",
                 narrow(path.path).c_str());
    }
    return;
  }
  FUZZ_CHECK(path.error.rfind(verb, 0) == 0, "refusal \"%s\" does not name the command",
             narrow(path.error).c_str());
  if (arguments.size() > 1) {
    FUZZ_CHECK(
        path.error.find(std::to_wstring(arguments.size()) + L" arguments") != std::wstring::npos &&
            path.error.back() == L'"',
        "refusal of %zu arguments: \"%s\"", arguments.size(), narrow(path.error).c_str());
  }
}

// Spaces around, at most one '%' after the digits; digits only otherwise.
void check_percent(const std::wstring& text, uint32_t minimum, uint32_t maximum) {
  const voxgate_setup::PercentArgument got = voxgate_setup::read_percent(text, minimum, maximum);
  const size_t begin = text.find_first_not_of(L' ');
  size_t end = begin == std::wstring::npos ? begin : text.find_last_not_of(L' ') + 1;
  std::wstring number;
  if (begin != std::wstring::npos) {
    if (text[end - 1] == L'%') --end;
    number = text.substr(begin, end - begin);
  }
  const bool digits_only =
      !number.empty() && number.find_first_not_of(L"0123456789") == std::wstring::npos;
  if (got.problem == PercentProblem::kNone || got.problem == PercentProblem::kOutOfRange) {
    FUZZ_CHECK(digits_only, "\"%s\" read as the number %u", narrow(text).c_str(), got.percent);
    uint64_t value = 0;
    for (wchar_t c : number) value = std::min<uint64_t>(value * 10 + (c - L'0'), 1u << 30);
    const bool in_range = value >= minimum && value <= maximum;
    FUZZ_CHECK(
        in_range == (got.problem == PercentProblem::kNone) && (!in_range || got.percent == value),
        "\"%s\" in [%u, %u]: %s %u", narrow(text).c_str(), minimum, maximum,
        in_range ? "in range" : "out of range", got.percent);
    return;
  }
  FUZZ_CHECK(!digits_only, "the digits \"%s\" refused", narrow(text).c_str());
  if (got.problem == PercentProblem::kFraction) {
    const size_t separator = number.find_first_of(L".,");
    FUZZ_CHECK(separator != std::wstring::npos && separator + 1 < number.size(),
               "\"%s\" named a fraction", narrow(text).c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int verb = in.ConsumeIntegralInRange<int>(0, 2);
  std::vector<std::wstring> arguments(in.ConsumeIntegralInRange<size_t>(0, 4));
  for (std::wstring& argument : arguments) argument = consume_argument(in);
  check_path(verb == 0 ? L"install" : verb == 1 ? L"uninstall" : L"check", arguments, verb == 2);
  for (const std::wstring& argument : arguments) {
    check_percent(argument, 10, 1000);
    check_percent(argument, 1, 1000);
  }
  return 0;
}
