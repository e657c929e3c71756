/*
 * Loads the engine module alone and puts speak results into words. The module's path is the given
 * folder, or the host's own folder when none is given, joined with a backslash to the engine file
 * name. The export's address then becomes the speak pointer.
 */
#include "engine_client.h"

#include "espeak_engine.h"
#include "front_client.h"

namespace demo {

bool load_engine(const std::string& dir, EngineClient& engine, std::string& error) {
  // The separator and VOXGATE_ENGINE_FILE join as adjacent string literals at compile time.
  const std::string path = (dir.empty() ? own_directory() : dir) + "\\" VOXGATE_ENGINE_FILE;
  engine.module = LoadLibraryA(path.c_str());
  if (engine.module == nullptr) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  engine.speak = reinterpret_cast<EngineSpeakFn>(
      reinterpret_cast<void*>(GetProcAddress(engine.module, "spcSynSpeak")));
  // A module without the export is still a failure, with its own message.
  if (engine.speak == nullptr) {
    error = path + " lacks spcSynSpeak";
    return false;
  }
  return true;
}

std::string describe_speak_result(int32_t result) {
  switch (result) {
    case 0:
      return "spoken";
    case VOXGATE_SPEAK_UNAVAILABLE:
      return "the engine has no spcSynSpeak";
    case VOXGATE_SPEAK_BUSY:
      return "another speak request is under way";
    case ENGINE_NO_DATA:
      return "the engine's data folder espeak-data beside it is missing or incomplete";
    case ENGINE_UNKNOWN_VOICE:
      return "the engine has no such voice";
    case ENGINE_NO_TEXT:
      return "the engine got no text";
    case ENGINE_PATH_UNUSABLE:
      return "the engine's folder has no path it can use (no short 8.3 name for a long or "
             "non-ANSI folder name)";
    case ENGINE_BUSY:
      return "the engine is busy with another request";
    case ENGINE_FAILED:
      return "the synthesizer failed (out of memory)";
    // Any code not listed, such as 7, reads "the engine refused the request with result 7".
    default:
      return "the engine refused the request with result " + std::to_string(result);
  }
}

bool is_unknown_voice(int32_t result) { return result == ENGINE_UNKNOWN_VOICE; }

}  // namespace demo
