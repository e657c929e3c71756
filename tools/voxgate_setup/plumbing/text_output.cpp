/*
 * Converts text between UTF-16 and UTF-8 or the ANSI code page, and writes report lines. Each
 * conversion calls the Windows function twice: first with no buffer to learn the length in units,
 * then into a string of exactly that length, so no terminator is added.
 */
#include "plumbing/text_output.h"

#include <windows.h>

namespace voxgate_setup {
namespace {

std::wstring convert_to_wide(UINT code_page, const std::string& text) {
  // An empty input returns at once, since a zero input length makes the sizing call fail.
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

}  // namespace

std::string to_utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], n, nullptr,
                      nullptr);
  return utf8;
}

std::wstring from_utf8(const std::string& text) { return convert_to_wide(CP_UTF8, text); }

std::wstring from_ansi(const std::string& text) { return convert_to_wide(CP_ACP, text); }

void write_line(Stream stream, const std::wstring& text) {
  const HANDLE handle = GetStdHandle(stream == Stream::kOut ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // GetStdHandle gives null when the process has no such standard handle; the line is then
  // dropped.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  const std::wstring line = text + L"\r\n";
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode succeeds only on a console handle; a pipe or file falls through to UTF-8 bytes.
  if (GetConsoleMode(handle, &mode)) {
    WriteConsoleW(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  const std::string utf8 = to_utf8(line);
  WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace voxgate_setup
