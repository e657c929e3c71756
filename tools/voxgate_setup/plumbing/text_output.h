// Writes the report's lines to standard output or standard error. To a console the text goes
// with WriteConsoleW, so that every path shows as it is whatever the console's code page; to a
// pipe or a file it goes as UTF-8, which any reader can decode (the ANSI code page cannot hold
// every folder name).
#pragma once

#include <string>

namespace voxgate_setup {

enum class Stream { kOut, kError };

// Writes `text` and a line end.
void write_line(Stream stream, const std::wstring& text);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string to_utf8(const std::wstring& text);

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring from_utf8(const std::string& text);

// Text from the ANSI code page (what the A functions of the registry hand back).
std::wstring from_ansi(const std::string& text);

}  // namespace voxgate_setup
