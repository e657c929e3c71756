// Fuzzes what the eSpeak engine checks and converts before eSpeak sees a caller's text and voice
// name (engine/core/speak_text.h), on bytes of any value, each input in a heap block of exactly
// its length so that ASan sees any access beyond it. Checked:
//   - is_valid_utf8 agrees with a decoder written out here from the definition of UTF-8 (no
//     overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence);
//   - code page 1252 text converts to valid UTF-8 of exactly cp1252_utf8_size bytes (terminator
//     included), at most three bytes per input byte, that decodes to one code point per input
//     byte: ASCII and 0xA0 to 0xFF as themselves, 0x80 to 0x9F as the page's characters or, for
//     the five it leaves undefined, the C1 control of the same value;
//   - a voice name is usable exactly when it has 1 to ENGINE_MAX_VOICE_NAME bytes, each a letter,
//     digit, '_', '+', '-' or '/', and the check reads nothing after its terminator.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "espeak_engine.h"
#include "fuzz_check.h"
#include "speak_text.h"

namespace {

// Decodes `text` as UTF-8 into code points; false at the first byte that is not UTF-8.
bool decode_utf8(const uint8_t* text, size_t length, std::vector<uint32_t>* out) {
  size_t i = 0;
  while (i < length) {
    const uint8_t lead = text[i];
    int extra = 0;
    uint32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      c = lead & 0x07;
    } else {
      return false;
    }
    if (length - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((text[i + k] & 0xC0) != 0x80) return false;
      c = c << 6 | (text[i + k] & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (out != nullptr) out->push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

void check_utf8(const std::vector<uint8_t>& text) {
  const bool got = engine::is_valid_utf8(reinterpret_cast<const char*>(text.data()), text.size());
  const bool expected = decode_utf8(text.data(), text.size(), nullptr);
  FUZZ_CHECK(got == expected, "%zu bytes judged %s UTF-8; expected %s", text.size(),
             got ? "valid" : "invalid", expected ? "valid" : "invalid");
}

void check_cp1252(const std::vector<uint8_t>& text) {
  const char* in = reinterpret_cast<const char*>(text.data());
  const size_t size = engine::cp1252_utf8_size(in, text.size());
  FUZZ_CHECK(size >= text.size() + 1 && size <= 3 * text.size() + 1,
             "%zu bytes convert to %zu bytes", text.size(), size);
  std::vector<uint8_t> out(size);  // exactly the size announced
  engine::cp1252_to_utf8(in, text.size(), reinterpret_cast<char*>(out.data()));
  FUZZ_CHECK(out.back() == 0, "no terminator at byte %zu", size - 1);
  std::vector<uint32_t> code_points;
  FUZZ_CHECK(decode_utf8(out.data(), size - 1, &code_points), "the conversion is no UTF-8");
  FUZZ_CHECK(code_points.size() == text.size(), "%zu bytes became %zu characters", text.size(),
             code_points.size());
  static const uint32_t kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t byte = text[i];
    const uint32_t c = code_points[i];
    bool undefined = false;
    for (uint32_t u : kUndefined) undefined = undefined || byte == u;
    if (byte < 0x80 || byte >= 0xA0 || undefined)
      FUZZ_CHECK(c == byte, "byte 0x%02x became U+%04X", byte, c);
    else
      FUZZ_CHECK(c >= 0x100 && c != 0xFFFD, "byte 0x%02x became U+%04X", byte, c);
    FUZZ_CHECK(c != 0 || byte == 0, "byte 0x%02x became a terminator", byte);
  }
}

void check_voice_name(const std::vector<uint8_t>& bytes) {
  // The name up to its terminator, in a block that ends right after it.
  std::string name(bytes.begin(), bytes.end());
  name = name.substr(0, std::strlen(name.c_str()));
  const std::vector<char> block(name.c_str(), name.c_str() + name.size() + 1);
  bool expected = !name.empty() && name.size() <= ENGINE_MAX_VOICE_NAME;
  for (char c : name)
    expected = expected && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-' || c == '/');
  const bool got = engine::is_usable_voice_name(block.data());
  FUZZ_CHECK(got == expected, "voice name of %zu bytes judged %s", name.size(),
             got ? "usable" : "unusable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> text(data, data + size);
  check_utf8(text);
  check_cp1252(text);
  check_voice_name(text);
  return 0;
}
