/*
 * Parses the demo host's arguments into a HostOptions record, or stops at the first problem with a
 * message that names the argument. parse_host_options reads the arguments once, from left to
 * right. It stores each value, and it checks percentages with parse_percent as soon as they
 * arrive. Only after every argument is read does it pass the record to check_combination, which
 * judges the rules that involve several options together. A local flag carries from the loop to
 * that final check whether --speed, --volume or --setters appeared.
 */
#include "host_options.h"

namespace demo {

// Shows the same three shapes that check_combination enforces: text through the front, text with
// the engine alone, and a recording through the replay engine in the --front folder.
const char kHostUsage[] =
    "usage: demo_host --text FILE [--voice NAME] [--out FILE.wav] [--speed PERCENT]\n"
    "                 [--volume PERCENT] [--setters] [--front DIR]\n"
    "       demo_host --text FILE [--voice NAME] [--out FILE.wav] --engine-alone [--front DIR]\n"
    "       demo_host --wav FILE.wav --front DIR [--out FILE.wav] [--speed PERCENT] ...\n"
    "  --text FILE       UTF-8 text for the engine to speak through voxgate.dll\n"
    "  --voice NAME      the engine's voice for the text, e.g. de or ru (default: English)\n"
    "  --engine-alone    speak the text with the engine voxgate2.dll alone, without the front\n"
    "  --wav FILE.wav    instead of text, speech to replay through the replay engine in the\n"
    "                    --front folder: 16-bit PCM mono at 22050 Hz\n"
    "  --out FILE.wav    where the audio the host's callback receives is written\n"
    "  --speed PERCENT   speech rate, 10 to 1000 (default 100)\n"
    "  --volume PERCENT  loudness, 1 to 1000 (default 100)\n"
    "  --setters         hand speed and volume to setboost/setvolume instead of writing them to\n"
    "                    HKCU\\Software\\Dunmere\\Merivox\n"
    "  --front DIR       directory of voxgate.dll and its engine voxgate2.dll (default: the\n"
    "                    host's own)\n";

// Builds the number digit by digit, so "150" reads as 1, then 15, then 150. The nine-digit cap
// keeps the value at most 999999999, so it cannot wrap a uint32_t before the range check. On any
// failure, percent is left as it was.
bool parse_percent(const std::string& text, uint32_t min, uint32_t max, uint32_t& percent) {
  if (text.empty() || text.size() > 9) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value < min || value > max) return false;
  percent = value;
  return true;
}

namespace {

// Gives, for example, "--speed must be a whole number of percent from 10 to 1000, got 'fast'".
std::string percent_error(const std::string& option, uint32_t min, uint32_t max,
                          const std::string& value) {
  return option + " must be a whole number of percent from " + std::to_string(min) + " to " +
         std::to_string(max) + ", got '" + value + "'";
}

// The combinations that cannot work, once every argument is read.
bool check_combination(const HostOptions& o, bool front_setting, std::string& error) {
  // Equal emptiness means either no file or both files, so one test covers both faults. The
  // branches are tried in order, and only the first broken rule is reported.
  if (o.text_file.empty() == o.wav_file.empty())
    error = o.text_file.empty() ? "give --text FILE (or --wav FILE.wav)"
                                : "give either --text or --wav, not both";
  else if (!o.wav_file.empty() && !o.voice.empty())
    error = "--voice is for --text; a --wav recording is replayed as it is";
  else if (!o.wav_file.empty() && o.engine_alone)
    error = "--engine-alone is for --text; the replay engine only replays";
  else if (!o.wav_file.empty() && o.front_dir.empty())
    error = "--wav needs --front DIR, the folder of the replay engine";
  else if (o.engine_alone && front_setting)
    error = "--engine-alone speaks without the front: --speed, --volume and --setters do not apply";
  return error.empty();
}

}  // namespace

bool parse_host_options(const std::vector<std::string>& args, HostOptions& options,
                        std::string& error) {
  // Resetting first means nothing from an earlier call on the same record survives.
  options = HostOptions{};
  bool front_setting = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help returns at once, skipping the combination checks and any arguments after it. An earlier
    // bad argument would already have returned false.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    }
    if (arg == "--setters" || arg == "--engine-alone") {
      (arg == "--setters" ? options.use_setters : options.engine_alone) = true;
      // Only --setters counts as a front setting, because --engine-alone is the option it
      // conflicts with.
      front_setting = front_setting || arg == "--setters";
      continue;
    }
    const bool takes_value = arg == "--text" || arg == "--wav" || arg == "--voice" ||
                             arg == "--out" || arg == "--speed" || arg == "--volume" ||
                             arg == "--front";
    if (!takes_value) {
      error = "unknown argument '" + arg + "'";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The next argument is taken as the value whatever it looks like, so "--text --out" makes
    // "--out" the text file. A repeated option keeps its last value.
    const std::string& value = args[++i];
    if (arg == "--text") {
      options.text_file = value;
    } else if (arg == "--wav") {
      options.wav_file = value;
    } else if (arg == "--voice") {
      options.voice = value;
    } else if (arg == "--out") {
      options.output = value;
    } else if (arg == "--front") {
      options.front_dir = value;
    } else if (arg == "--speed") {
      // The flag is set before the value is checked; a bad value returns false anyway.
      front_setting = true;
      if (!parse_percent(value, kMinSpeedPercent, kMaxSpeedPercent, options.speed_percent)) {
        error = percent_error(arg, kMinSpeedPercent, kMaxSpeedPercent, value);
        return false;
      }
    } else {
      // Only --volume reaches this branch, since it is the last option in takes_value.
      front_setting = true;
      if (!parse_percent(value, kMinVolumePercent, kMaxVolumePercent, options.volume_percent)) {
        error = percent_error(arg, kMinVolumePercent, kMaxVolumePercent, value);
        return false;
      }
    }
  }
  // Rules that span several options can only be judged once all of them are read.
  return check_combination(options, front_setting, error);
}

}  // namespace demo
