// The demo host's command line, parsed without Windows so that its errors are unit-tested
// natively:
//
//   demo_host --text FILE [--voice NAME] [--out FILE.wav] [--speed PERCENT] [--volume PERCENT]
//             [--setters] [--front DIR]
//   demo_host --text FILE [--voice NAME] [--out FILE.wav] --engine-alone [--front DIR]
//   demo_host --wav FILE.wav --front DIR [--out FILE.wav] [--speed ...] [--volume ...] [--setters]
//
// --text names a UTF-8 text file that the engine speaks (a file, so that text of any length and
// any first character reaches it). --engine-alone loads the engine, voxgate2.dll, without the
// front: its own output, the reference for what the front makes of it. --wav plays a recording
// through the replay engine (demo/demo_engine) that lies in the --front folder.
//
// Speed and volume are whole percentages (100 = unchanged), as a user stores them in the
// registry. --setters hands them to the front through setboost/setvolume instead of the registry.
// --front names the directory holding voxgate.dll and its engine (default: the host's own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

constexpr uint32_t kMinSpeedPercent = 10;  // the front clamps speed to [0.1, 10]
constexpr uint32_t kMaxSpeedPercent = 1000;
constexpr uint32_t kMinVolumePercent = 1;  // a stored 0 reads as 100, so 0 cannot mean silence
constexpr uint32_t kMaxVolumePercent = 1000;

struct HostOptions {
  std::string text_file;  // speak this text through the real engine
  std::string wav_file;   // or replay this recording through the replay engine
  std::string voice;      // the engine's voice name; empty: its default (English)
  std::string output;     // empty: no WAV is written
  std::string front_dir;  // empty: the host's own directory
  uint32_t speed_percent = 100;
  uint32_t volume_percent = 100;
  bool use_setters = false;
  bool engine_alone = false;
  bool help = false;
};

extern const char kHostUsage[];

// Parses the arguments after the program name. False, with `error` saying which argument is
// wrong and why, on an unknown option, a missing value, a percentage that is not a whole number
// in range, neither or both of --text and --wav, --voice or --engine-alone with --wav, --wav
// without --front, or --engine-alone with a setting of the front (unless --help was given).
bool parse_host_options(const std::vector<std::string>& args, HostOptions& options,
                        std::string& error);

// A whole number of percent in [min, max]: digits only, no sign, no fraction.
bool parse_percent(const std::string& text, uint32_t min, uint32_t max, uint32_t& percent);

}  // namespace demo
