// Checks and conversions of what a caller hands spcSynSpeak, before eSpeak sees it.
#pragma once

#include <cstddef>

namespace engine {

// True when the `length` bytes at `text` are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool is_valid_utf8(const char* text, size_t length) noexcept;

// The number of bytes that cp1252_to_utf8 writes for the `length` bytes at `text`, terminator
// included.
size_t cp1252_utf8_size(const char* text, size_t length) noexcept;

// Writes the `length` bytes at `text`, read as code page 1252, to `out` as UTF-8 with a
// terminator. Bytes that code page 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become
// the C1 control of the same value, as Windows converts them.
void cp1252_to_utf8(const char* text, size_t length, char* out) noexcept;

// eSpeak copies a voice name into 40-byte buffers and joins it to paths: a usable name has 1 to
// ENGINE_MAX_VOICE_NAME bytes, each a letter, digit, '_', '+', '-' or '/' (variants such as
// "en+f3", subfolders such as "mb/mb-de4"); no dots, so never a parent folder.
bool is_usable_voice_name(const char* name) noexcept;

}  // namespace engine
