/*
 * Turns a registry value's type and bytes into the words of a settings report. Whether the value
 * counts is decided by voxgate::percent_from_value; this code only words that answer. Text types
 * are shown quoted, a 4-byte REG_DWORD as its number, and other data as hex bytes. A value read as
 * 0 always ends with the reason "0 means unchanged".
 */
#include "settings/stored_value_text.h"

#include <cwchar>

#include "plumbing/text_output.h"
#include "settings_value.h"

namespace voxgate_setup {
namespace {

// The registry's REG_DWORD type number; this file includes no Windows header.
constexpr uint32_t kRegDword = 4;

std::wstring type_name(uint32_t type) {
  static const wchar_t* const kNames[] = {L"REG_NONE",
                                          L"REG_SZ",
                                          L"REG_EXPAND_SZ",
                                          L"REG_BINARY",
                                          L"REG_DWORD",
                                          L"REG_DWORD_BIG_ENDIAN",
                                          L"REG_LINK",
                                          L"REG_MULTI_SZ",
                                          L"REG_RESOURCE_LIST",
                                          L"REG_FULL_RESOURCE_DESCRIPTOR",
                                          L"REG_RESOURCE_REQUIREMENTS_LIST",
                                          L"REG_QWORD"};
  // Names are indexed by type number, 0 for REG_NONE through 11 for REG_QWORD; larger numbers
  // print as "type 12" and so on.
  if (type < sizeof kNames / sizeof kNames[0]) return kNames[type];
  return L"type " + std::to_wstring(type);
}

// The strings of a string value in quotes; bytes that are no printable text as \xNN.
std::wstring quoted_strings(uint32_t type, const std::vector<uint8_t>& data, size_t* count) {
  std::wstring text;
  *count = 0;
  size_t start = 0;
  // The `*count == 0` test runs the loop once even on empty data, so an empty string value shows
  // as "".
  while (start < data.size() || *count == 0) {
    size_t end = start;
    while (end < data.size() && data[end] != 0) ++end;
    // In a list of strings, an empty string after the first one ends the list.
    if (*count > 0 && end == start) break;  // the terminator that ends a list of strings
    std::string bytes(data.begin() + static_cast<std::ptrdiff_t>(start),
                      data.begin() + static_cast<std::ptrdiff_t>(end));
    std::wstring shown;
    for (wchar_t c : from_ansi(bytes)) {
      // Control characters and DEL are shown escaped: a tab shows as \x09.
      if (c < 0x20 || c == 0x7F) {
        wchar_t escaped[8];
        std::swprintf(escaped, 8, L"\\x%02x", static_cast<unsigned>(c));
        shown += escaped;
      } else {
        shown += c;
      }
    }
    text += (*count > 0 ? L" \"" : L"\"") + shown + L"\"";
    ++*count;
    // Only multi-string values go on past the first terminator.
    if (type != voxgate::kValueMultiString || end >= data.size()) break;
    start = end + 1;
  }
  return text;
}

std::wstring hex_bytes(const std::vector<uint8_t>& data) {
  std::wstring text;
  for (uint8_t byte : data) {
    wchar_t hex[4];
    std::swprintf(hex, 4, L"%02x", static_cast<unsigned>(byte));
    text += (text.empty() ? L"" : L" ") + std::wstring(hex);
  }
  return text;
}

}  // namespace

StoredValueText describe_stored_value(uint32_t type, const std::vector<uint8_t>& data,
                                      uint32_t size) {
  StoredValueText out;
  out.stored = type_name(type);
  // When the bytes at hand do not match the stated size, only the size and this one reason are
  // given.
  if (size > voxgate::kMaxSettingValueSize || data.size() != size) {
    out.stored += L", " + std::to_wstring(size) + L" bytes";
    out.unusable_because =
        L"it is longer than " + std::to_wstring(voxgate::kMaxSettingValueSize) + L" bytes";
    return out;
  }
  uint32_t percent = 0;
  const bool counts = voxgate::percent_from_value(type, data.data(), size, &percent);

  if (voxgate::is_text_value_type(type)) {
    size_t strings = 0;
    out.stored += L" " + quoted_strings(type, data, &strings);
    // Text that is refused names one of two reasons: it holds several strings, or it is not
    // digits.
    if (!counts)
      out.unusable_because = strings > 1 ? L"it holds more than one string"
                                         : L"it is not a whole number of percent in digits";
  } else if (type == kRegDword && size == 4) {
    // The number as stored, for example "REG_DWORD 150".
    out.stored += L" " + std::to_wstring(percent);
  } else if (size == 0) {
    out.stored += L", no data";
    out.unusable_because = L"it holds no data";
  } else {
    // For example "REG_BINARY 2 bytes (2c 01)", followed by ", read as N" when the front accepts
    // the bytes.
    out.stored += L" " + std::to_wstring(size) + (size == 1 ? L" byte (" : L" bytes (") +
                  hex_bytes(data) + L")";
    if (counts)
      out.stored += L", read as " + std::to_wstring(percent);
    else
      out.unusable_because = L"it has more than 4 bytes";
  }
  // This runs last, so a 0 read from any type gets this reason in place of any earlier one.
  if (counts && percent == 0) out.unusable_because = L"0 means unchanged";
  return out;
}

}  // namespace voxgate_setup
