/*
 * Checks and converts text a caller hands the engine before eSpeak gets it: UTF-8 validation,
 * conversion from code page 1252 to UTF-8, and a voice-name filter. cp1252_utf8_size and
 * cp1252_to_utf8 share cp1252_code_point and utf8_length, so the count and the bytes written
 * agree. Call the size first, then give the writer a buffer of at least that many bytes.
 */
#include "speak_text.h"

#include <cstdint>

#include "espeak_engine.h"

namespace engine {
namespace {

// Code page 1252's bytes 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t cp1252_code_point(unsigned char byte) {
  // Only bytes 0x80 to 0x9F go through the table; every other byte is its own code point.
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

// Three bytes is the most needed, because cp1252_code_point yields only values that fit in 16
// bits.
size_t utf8_length(uint32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

}  // namespace

bool is_valid_utf8(const char* text, size_t length) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    const unsigned char lead = p[i];
    size_t extra = 0;
    uint32_t c = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      c = lead & 0x1Fu;
      lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      c = lead & 0x0Fu;
      lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      c = lead & 0x07u;
      lowest = 0x10000;
    } else {
      return false;
    }
    // The continuation bytes must all lie inside the text. A lead of 0xE0 two bytes from the end
    // has extra 2 and length - i equal to 2, so it is refused.
    if (length - i <= extra) {
      return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0u) != 0x80u) {
        return false;
      }
      c = (c << 6) | (p[i + k] & 0x3Fu);
    }
    // lowest catches overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

size_t cp1252_utf8_size(const char* text, size_t length) noexcept {
  // Starts at 1 for the terminator, so empty text needs one byte and "A" needs two.
  size_t size = 1;
  for (size_t i = 0; i < length; ++i) {
    size += utf8_length(cp1252_code_point(static_cast<unsigned char>(text[i])));
  }
  return size;
}

void cp1252_to_utf8(const char* text, size_t length, char* out) noexcept {
  for (size_t i = 0; i < length; ++i) {
    const uint32_t c = cp1252_code_point(static_cast<unsigned char>(text[i]));
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  *out = '\0';
}

bool is_usable_voice_name(const char* name) noexcept {
  size_t length = 0;
  for (; name[length] != '\0'; ++length) {
    const char c = name[length];
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-' || c == '/';
    // length reaches ENGINE_MAX_VOICE_NAME only when there is a character at that index, that is,
    // when the name is one byte too long.
    if (!allowed || length == ENGINE_MAX_VOICE_NAME) {
      return false;
    }
  }
  // An empty name gives false.
  return length > 0;
}

}  // namespace engine
