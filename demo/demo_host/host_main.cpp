// The demo host: speaks a text through voxgate.dll and the engine beside it, as a speech
// application would, and writes what its audio callback receives to a WAV file. With
// --engine-alone it speaks through the engine alone, the reference for the front's output; with
// --wav it replays a recording through the replay engine.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine_client.h"
#include "front_client.h"
#include "host_options.h"
#include "wav_file.h"
#include "wav_writer.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnknownVoice = 3;  // the demo script then lists the engine's voices
constexpr uint32_t kReplayChunkSamples = 1024;

// What the host's audio callback received, streamed to the WAV file when one is asked for.
struct Capture {
  voxwav::WavWriter* wav = nullptr;
  size_t samples = 0;
  size_t deliveries = 0;
  int32_t largest = 0;
  size_t odd_deliveries = 0;
};

Capture g_capture;

int32_t __stdcall capture_audio(int16_t* samples, int32_t bytes) {
  Capture& c = g_capture;
  ++c.deliveries;
  if (bytes > c.largest) c.largest = bytes;
  if (bytes % 2 != 0) ++c.odd_deliveries;
  if (samples != nullptr && bytes > 0) {
    const auto count = static_cast<size_t>(bytes / 2);
    c.samples += count;
    if (c.wav != nullptr) c.wav->append(samples, count);
  }
  return 1;
}

int fail(const std::string& message, int code = kExitFailure) {
  std::fprintf(stderr, "demo_host: %s\n", message.c_str());
  return code;
}

// The whole file as bytes; the engine takes it as NUL-terminated UTF-8, so a NUL inside would cut
// the text short without a word: refused instead.
bool read_text_file(const std::string& path, std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + " for reading";
    return false;
  }
  char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  const bool read_error = std::ferror(file) != 0;
  std::fclose(file);
  if (read_error) {
    error = "cannot read " + path;
    return false;
  }
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    error = path + " holds a NUL byte at offset " + std::to_string(nul) + "; text is needed";
    return false;
  }
  return true;
}

// Speed and volume to the front, as the options ask: through its setters or the settings key.
// Returns how they went, for the report; empty with `error` set on failure.
std::string hand_over_settings(const demo::FrontClient& front, const demo::HostOptions& options,
                               std::string& error) {
  const std::string asked = "speed " + std::to_string(options.speed_percent) + " and volume " +
                            std::to_string(options.volume_percent) + " percent";
  if (options.use_setters) {
    front.set_boost(static_cast<float>(options.speed_percent / 100.0));
    front.set_volume(static_cast<float>(options.volume_percent / 100.0));
    return asked + ", by setboost and setvolume";
  }
  if (!demo::write_registry_settings(options.speed_percent, options.volume_percent, error))
    return "";
  return asked + ", from the registry";
}

void print_capture(const std::string& what) {
  const Capture& c = g_capture;
  std::printf("%s: %.3f s of speech in %zu deliveries, largest %d bytes%s\n", what.c_str(),
              voxwav::duration_seconds(c.samples), c.deliveries, c.largest,
              c.odd_deliveries > 0 ? ", SOME ODD-SIZED" : "");
}

}  // namespace

int main(int argc, char** argv) {
  demo::HostOptions options;
  std::string error;
  if (!demo::parse_host_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "demo_host: %s\n%s", error.c_str(), demo::kHostUsage);
    return kExitUsage;
  }
  if (options.help) {
    std::printf("%s", demo::kHostUsage);
    return 0;
  }

  std::string text;
  std::vector<int16_t> recording;
  if (!options.text_file.empty() ? !read_text_file(options.text_file, text, error)
                                 : !voxwav::read_wav_file(options.wav_file, recording, error))
    return fail(error);

  voxwav::WavWriter wav;
  if (!options.output.empty()) {
    if (!wav.open(options.output, error)) return fail(error);
    g_capture.wav = &wav;
  }
  const char* voice = options.voice.empty() ? nullptr : options.voice.c_str();

  int32_t result = 0;
  std::string what = "engine alone";
  if (options.engine_alone) {
    demo::EngineClient engine;
    if (!demo::load_engine(options.front_dir, engine, error)) return fail(error);
    result = engine.speak(text.c_str(), voice, 0, 0, 0, capture_audio);
  } else {
    demo::FrontClient front;
    if (!demo::load_front(options.front_dir, front, error)) return fail(error);
    const std::string settings = hand_over_settings(front, options, error);
    if (settings.empty()) return fail(error);
    what = "through voxgate.dll, " + settings;
    if (!options.wav_file.empty()) {
      // The replay engine's spcSynSpeak(samples, count, chunk_samples, 0, 0, callback).
      std::printf("input: %.3f s of speech in %s\n", voxwav::duration_seconds(recording.size()),
                  options.wav_file.c_str());
      result = front.speak(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(recording.data())),
                           static_cast<uint32_t>(recording.size()), kReplayChunkSamples, 0, 0,
                           capture_audio);
    } else {
      result = front.speak(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text.c_str())),
                           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(voice)), 0, 0, 0,
                           capture_audio);
    }
  }
  if (result != 0 && !options.wav_file.empty())  // the replay engine's results are its own
    return fail("spcSynSpeak returned " + std::to_string(result));
  if (result != 0) {
    const std::string why = demo::describe_speak_result(result);
    return demo::is_unknown_voice(result)
               ? fail(why + " ('" + options.voice + "')", kExitUnknownVoice)
               : fail("spcSynSpeak: " + why);
  }
  if (!options.output.empty() && !wav.finish(error)) return fail(error);
  print_capture(what);
  return 0;
}
