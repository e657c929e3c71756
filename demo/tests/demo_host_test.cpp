// The real demo host under Wine: bad input is refused with a message and a non-zero exit code,
// a good replay in each settings mode writes speech time-scaled by the asked speed, and the engine
// refuses an unknown voice with the exit code that makes the demo list the voices.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "pe_tables.h"
#include "run_program.h"
#include "voxgate.h"
#include "wav_file.h"

namespace {

// The host executable is found relative to the test executable's own folder.
std::string host() { return vox_test::exe_directory() + "..\\speech-demo\\demo_host.exe"; }

// The folder of the replay engine and its front.
std::string replay_front() {
  // Starts with a space so it can be appended to other arguments. The quotes keep a path with
  // spaces together as one argument.
  return " --front \"" + vox_test::exe_directory() + "..\\demo-install\"";
}

// The shared prefix means each run overwrites the previous run's files instead of piling up new
// ones.
std::string temp_file(const std::string& name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  return std::string(temp) + "demo_host_test_" + name;
}

// Two seconds of a 220 Hz tone, as speech-like input the time-scaler can work on.
std::vector<int16_t> tone() {
  // Twice kSampleRate samples makes two seconds, the length the duration check scales. The
  // amplitude of 8000 is the peak the volume check scales.
  std::vector<int16_t> samples(2 * voxwav::kSampleRate);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 220 * i / voxwav::kSampleRate));
  return samples;
}

std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = temp_file(name);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return path;
}

// Each file is the good tone, optionally altered by edit before it is written. That way a bad case
// differs from the good input in just what edit changes.
std::string write_input(const std::string& name, void (*edit)(std::vector<uint8_t>&)) {
  const std::vector<int16_t> samples = tone();
  std::vector<uint8_t> bytes = voxwav::encode_wav(samples.data(), samples.size());
  if (edit != nullptr) edit(bytes);
  return write_file(name, bytes);
}

std::string write_text(const std::string& name, const std::string& text) {
  return write_file(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The quoted executable path survives spaces. The run is returned even when the program fails to
// start, so the caller's own checks still report.
vox_test::ProgramRun run_host(const std::string& args) {
  const vox_test::ProgramRun run = vox_test::run_program("\"" + host() + "\" " + args);
  EXPECT_TRUE(run.started) << host() << " did not start";
  return run;
}

// Pairs a command line with the exit code the host must return and a piece of text its output must
// contain.
struct BadRun {
  const char* name;
  std::string args;
  uint32_t exit_code;
  const char* message;
};

// The expected codes split three ways: 2 for command-line errors, 1 for input that cannot be read
// or a front that cannot be loaded, and 3 for an unknown voice.
TEST(DemoHostRefusal, BadInputGetsAMessageAndANonZeroExit) {
  const std::string good = write_input("good.wav", nullptr);
  const std::string stereo = write_input("stereo.wav", [](std::vector<uint8_t>& b) { b[22] = 2; });
  const std::string rate = write_input("44100.wav", [](std::vector<uint8_t>& b) {
    b[24] = 0x44, b[25] = 0xAC, b[26] = 0;  // 44100
  });
  const std::string out = " --out \"" + temp_file("out.wav") + "\"";
  const std::string missing = temp_file("no_such.wav");
  // A directory with no voxgate.dll in it; no trailing backslash, which would escape the quote.
  std::string no_front = temp_file("");
  no_front.pop_back();
  // The folder exists but holds no voxgate.dll, so the host must fail at loading.
  CreateDirectoryA(no_front.c_str(), nullptr);

  const std::string text = write_text("text.txt", "Hello.");
  // The explicit length of 15 keeps the NUL and the text after it in the string. "Hello." is six
  // bytes long, which matches the offset the case expects.
  const std::string with_nul = write_text("nul.txt", std::string("Hello.\0Goodbye.", 15));
  const std::string wav = replay_front() + " --wav ";
  // "nothing to speak" passes only --out, so neither --text nor --wav is given.
  const BadRun cases[] = {
      {"speed not a number", wav + "\"" + good + "\" --speed fast" + out, 2,
       "demo_host: --speed must be a whole number of percent"},
      {"volume not a number", wav + "\"" + good + "\" --volume 0.5" + out, 2,
       "demo_host: --volume must be a whole number of percent"},
      {"nothing to speak", out, 2, "demo_host: give --text FILE"},
      {"unreadable input", wav + "\"" + missing + "\"" + out, 1, "cannot open"},
      {"stereo input", wav + "\"" + stereo + "\"" + out, 1, "2 channel(s)"},
      {"44100 Hz input", wav + "\"" + rate + "\"" + out, 1, "44100 Hz"},
      {"no front", "--wav \"" + good + "\" --front \"" + no_front + "\"" + out, 1, "cannot load"},
      {"no engine alone", "--engine-alone --text \"" + text + "\" --front \"" + no_front + "\"", 1,
       "cannot load"},
      {"unreadable text", "--text \"" + missing + "\"" + out, 1, "cannot open"},
      {"NUL in the text", "--text \"" + with_nul + "\"" + out, 1, "holds a NUL byte at offset 6"},
      {"unknown voice, engine alone", "--engine-alone --voice xx-nosuch --text \"" + text + "\"", 3,
       "('xx-nosuch')"},
      {"unknown voice, through the front", "--voice xx-nosuch --text \"" + text + "\"" + out, 3,
       "('xx-nosuch')"},
  };
  for (const BadRun& bad : cases) {
    const vox_test::ProgramRun run = run_host(bad.args);
    EXPECT_EQ(run.exit_code, bad.exit_code) << bad.name << ":\n" << run.output;
    EXPECT_NE(run.output.find(bad.message), std::string::npos)
        << bad.name << ": expected \"" << bad.message << "\" in:\n"
        << run.output;
  }
}

// Returns 0xFFFFFFFF when the value cannot be read as a DWORD. The setters case checks for exactly
// that.
DWORD stored_percent(const char* value) {
  DWORD data = 0;
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, value, RRF_RT_REG_DWORD, nullptr, &data,
                   &size) != ERROR_SUCCESS)
    return 0xFFFFFFFF;
  return data;
}

struct GoodRun {
  const char* mode;
  uint32_t speed_percent;
  uint32_t volume_percent;
};

TEST(DemoHostSpeech, OutputDurationFollowsTheSpeedInBothSettingsModes) {
  const std::string input = write_input("speech.wav", nullptr);
  // Registry mode appears twice with different values, and setters mode uses a speed below 100.
  const GoodRun runs[] = {{"", 200, 100}, {"--setters", 50, 50}, {"", 150, 200}};
  for (const GoodRun& good : runs) {
    // Deleting the key before each run stops an earlier run's values from passing the registry
    // check or failing the setters check.
    RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
    const std::string output = temp_file("speech_out.wav");
    // Removing the old output stops a stale file from passing for a run that wrote nothing.
    DeleteFileA(output.c_str());
    const vox_test::ProgramRun run =
        run_host(replay_front() + " --wav \"" + input + "\" --out \"" + output + "\" --speed " +
                 std::to_string(good.speed_percent) + " --volume " +
                 std::to_string(good.volume_percent) + " " + good.mode);
    SCOPED_TRACE(std::string("mode '") + good.mode + "', speed " +
                 std::to_string(good.speed_percent));
    ASSERT_EQ(run.exit_code, 0u) << run.output;

    std::vector<int16_t> got;
    std::string error;
    ASSERT_TRUE(voxwav::read_wav_file(output, got, error)) << error;
    // The two seconds of input are scaled by 100/speed: speed 200 gives 1.0 s, 50 gives 4.0 s, and
    // 150 gives about 1.33 s, each within 0.05 s.
    const double expected = 2.0 * 100 / good.speed_percent;
    EXPECT_NEAR(voxwav::duration_seconds(got.size()), expected, 0.05)
        << "output seconds, expected " << expected << "\n"
        << run.output;

    // An empty mode string is the registry mode.
    if (good.mode[0] == '\0') {  // the registry mode leaves the user's settings as asked
      EXPECT_EQ(stored_percent(VOXGATE_SPEED_VALUE), good.speed_percent);
      EXPECT_EQ(stored_percent(VOXGATE_VOLUME_VALUE), good.volume_percent);
    } else {
      EXPECT_EQ(stored_percent(VOXGATE_SPEED_VALUE), 0xFFFFFFFFu) << "setters wrote the registry";
    }
    // The loudest sample follows the volume (the tone peaks at 8000, well inside the range).
    int peak = 0;
    for (int16_t s : got) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The peak should be 8000 × volume / 100, within 10%: 8000 at 100%, 4000 at 50%, 16000 at
    // 200%.
    EXPECT_NEAR(peak, 8000.0 * good.volume_percent / 100, 8000.0 * good.volume_percent / 100 * 0.1)
        << "peak sample";
  }
  // Removing the key keeps the test's values out of the user's settings.
  RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY);
}

}  // namespace
