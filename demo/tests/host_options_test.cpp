// The demo host's command line: what it accepts and, for everything else, the message that says
// which argument is wrong.
#include "host_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(HostOptions, AcceptsEveryOptionAndKeepsDefaultsForTheRest) {
  demo::HostOptions o;
  std::string error;
  // Only --text is given, so every other field must keep its HostOptions default.
  ASSERT_TRUE(demo::parse_host_options({"--text", "a.txt"}, o, error)) << error;
  EXPECT_EQ(o.text_file, "a.txt");
  EXPECT_EQ(o.output, "");
  EXPECT_EQ(o.voice, "");
  EXPECT_EQ(o.speed_percent, 100u);
  EXPECT_EQ(o.volume_percent, 100u);
  EXPECT_FALSE(o.use_setters);
  EXPECT_FALSE(o.engine_alone);
  EXPECT_EQ(o.front_dir, "");

  // The same record is reused, so this also shows that parsing resets it. The values 10 and 1000
  // are the inclusive ends of their ranges, and the order of the options does not matter.
  ASSERT_TRUE(
      demo::parse_host_options({"--speed", "10", "--volume", "1000", "--setters", "--front",
                                "C:\\x", "--out", "o.wav", "--text", "t.txt", "--voice", "ru"},
                               o, error))
      << error;
  EXPECT_EQ(o.speed_percent, 10u);
  EXPECT_EQ(o.volume_percent, 1000u);
  EXPECT_TRUE(o.use_setters);
  EXPECT_EQ(o.front_dir, "C:\\x");
  EXPECT_EQ(o.output, "o.wav");
  EXPECT_EQ(o.voice, "ru");

  ASSERT_TRUE(demo::parse_host_options({"--text", "t.txt", "--engine-alone"}, o, error)) << error;
  EXPECT_TRUE(o.engine_alone);
  // The recording shape is accepted together with --speed, since front settings apply to the
  // replay engine.
  ASSERT_TRUE(
      demo::parse_host_options({"--wav", "w.wav", "--front", "D", "--speed", "150"}, o, error))
      << error;
  EXPECT_EQ(o.wav_file, "w.wav");
}

TEST(HostOptions, HelpNeedsNothingElse) {
  demo::HostOptions o;
  std::string error;
  // --help alone succeeds even though neither --text nor --wav is given.
  ASSERT_TRUE(demo::parse_host_options({"--help"}, o, error));
  EXPECT_TRUE(o.help);
}

struct BadArgs {
  Args args;
  const char* message;
};

TEST(HostOptions, RefusesBadArgumentsSayingWhich) {
  const Args text = {"--text", "a.txt"};
  // Appends the extra arguments to a valid --text, so each case fails only because of what it
  // adds.
  auto with = [&](Args extra) {
    Args all = text;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  // Most messages are matched as substrings. "" and "99999999999" fail parse_percent's length
  // rule, "9" is below the minimum and "1001" is above the maximum.
  const BadArgs cases[] = {
      {with({"--speed", "fast"}),
       "--speed must be a whole number of percent from 10 to 1000, got 'fast'"},
      {with({"--speed", "1.5"}), "got '1.5'"},
      {with({"--speed", "-100"}), "got '-100'"},
      {with({"--speed", "9"}), "got '9'"},
      {with({"--speed", "1001"}), "got '1001'"},
      {with({"--speed", ""}), "got ''"},
      {with({"--speed", "99999999999"}), "got '99999999999'"},
      {with({"--volume", "0"}),
       "--volume must be a whole number of percent from 1 to 1000, got '0'"},
      {with({"--volume", "50%"}), "got '50%'"},
      {with({"--speed"}), "--speed needs a value"},
      {with({"--loud"}), "unknown argument '--loud'"},
      {with({"-s", "120"}), "unknown argument '-s'"},
      {{"--out", "b.wav"}, "give --text FILE (or --wav FILE.wav)"},
      {with({"--wav", "w.wav", "--front", "D"}), "give either --text or --wav, not both"},
      {{"--wav", "w.wav"}, "--wav needs --front DIR"},
      {{"--wav", "w.wav", "--front", "D", "--voice", "de"}, "--voice is for --text"},
      {{"--wav", "w.wav", "--front", "D", "--engine-alone"}, "--engine-alone is for --text"},
      {with({"--engine-alone", "--speed", "150"}), "--engine-alone speaks without the front"},
      {with({"--setters", "--engine-alone"}), "--engine-alone speaks without the front"},
  };
  for (const BadArgs& bad : cases) {
    // A fresh record and error for each case mean no case can pass on what an earlier one left
    // behind.
    demo::HostOptions o;
    std::string error;
    EXPECT_FALSE(demo::parse_host_options(bad.args, o, error)) << bad.message;
    EXPECT_NE(error.find(bad.message), std::string::npos)
        << "got \"" << error << "\", expected it to contain \"" << bad.message << "\"";
  }
}

}  // namespace
