// The number of "set speed N": whole percent as "150" or "150%"; a factor such as "1.5" is told
// apart from text that is no number, and a number out of range from both.
#include "settings/percent_argument.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/speed_words.h"

namespace voxgate_setup {
namespace {

// One input, the problem read_percent must report for it, and the percent, which is checked only
// for kNone.
struct Case {
  const wchar_t* text;
  PercentProblem problem;
  uint32_t percent;  // when read
};

// Read against speed's limits, 10 to 1000 (see the test below), so the cases sit on both edges: 10
// and "1000%" pass, 9 and 1001 fall out of range.
const Case kCases[] = {
    {L"150", PercentProblem::kNone, 150},
    {L"150%", PercentProblem::kNone, 150},
    {L" 80 ", PercentProblem::kNone, 80},
    {L"0150", PercentProblem::kNone, 150},
    {L"10", PercentProblem::kNone, 10},
    {L"1000%", PercentProblem::kNone, 1000},
    {L"1.5", PercentProblem::kFraction, 0},
    {L"1,5", PercentProblem::kFraction, 0},
    {L"0.75%", PercentProblem::kFraction, 0},
    {L".5", PercentProblem::kFraction, 0},
    {L"9", PercentProblem::kOutOfRange, 9},
    {L"1001", PercentProblem::kOutOfRange, 1001},
    {L"0", PercentProblem::kOutOfRange, 0},
    {L"99999999999999999999", PercentProblem::kOutOfRange, 0},  // no wrap-around into range
    {L"", PercentProblem::kNotANumber, 0},
    {L"%", PercentProblem::kNotANumber, 0},
    {L"fast", PercentProblem::kNotANumber, 0},
    {L"-150", PercentProblem::kNotANumber, 0},
    {L"+150", PercentProblem::kNotANumber, 0},
    {L"150%%", PercentProblem::kNotANumber, 0},
    {L"1.5.0", PercentProblem::kNotANumber, 0},
    {L"15 0", PercentProblem::kNotANumber, 0},
    {L"1e2", PercentProblem::kNotANumber, 0},
};

TEST(ReadPercent, WholePercentOnly) {
  for (const Case& c : kCases) {
    const std::wstring text = c.text;
    // Narrows each character to name the case in failure messages; every input is ASCII.
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const PercentArgument got = read_percent(text, 10, 1000);
    EXPECT_EQ(static_cast<int>(got.problem), static_cast<int>(c.problem));
    if (c.problem == PercentProblem::kNone) {
      EXPECT_EQ(got.percent, c.percent);
    }
    // An out-of-range result needs only a percent outside 10..1000. The 20-digit case therefore
    // passes with any such value, but a value wrapped into range fails.
    if (c.problem == PercentProblem::kOutOfRange) {
      EXPECT_TRUE(got.percent < 10 || got.percent > 1000) << got.percent;
    }
  }
}

TEST(SpeedWords, FactorsAsAUserSaysThem) {
  EXPECT_EQ(speed_words(1.5), L"1.5 times normal speed");
  EXPECT_EQ(speed_words(1.0), L"normal speed");
  EXPECT_EQ(speed_words(2.0), L"2 times normal speed");
  // 0.33f lies slightly off 0.33, yet rounding to two decimals still gives "0.33".
  EXPECT_EQ(speed_words(0.33f), L"0.33 times normal speed");
  // The trimming stops at the point, so the zeros of a whole number stay.
  EXPECT_EQ(short_number(10.0), L"10");
}

}  // namespace
}  // namespace voxgate_setup
