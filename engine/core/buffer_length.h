// The length of eSpeak's audio buffer, which is the longest chunk the engine hands its caller.
// eSpeak's default is 200 ms; tests that need chunks long enough for several deliveries of the
// front each set a longer one in the environment variable below. The audio stays the same.
#pragma once

namespace engine {

constexpr char kBufferLengthVariable[] = "ESPEAK_ENGINE_BUFFER_MS";
constexpr int kMaxBufferMs = 60000;

// The buffer length in milliseconds that `text` (the variable's value; null when it is not set)
// asks for: decimal digits only, 1 to kMaxBufferMs. Anything else gives 0, eSpeak's default.
int buffer_ms_from_text(const char* text) noexcept;

}  // namespace engine
