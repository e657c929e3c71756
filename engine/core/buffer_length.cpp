/*
 * Turns the buffer-length variable's text into milliseconds, giving 0 for anything other than
 * plain decimal digits worth 1 to kMaxBufferMs.
 */
#include "buffer_length.h"

namespace engine {

int buffer_ms_from_text(const char* text) noexcept {
  if (text == nullptr || text[0] == '\0') {
    return 0;
  }
  int ms = 0;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9') {
      return 0;
    }
    ms = ms * 10 + (*at - '0');
    if (ms > kMaxBufferMs) {
      return 0;  // before it could overflow
    }
  }
  return ms;
}

}  // namespace engine
