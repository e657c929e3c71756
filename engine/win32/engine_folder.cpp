#include "engine_folder.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "espeak_engine.h"

namespace engine {
namespace {

constexpr DWORD kWidePathChars = 1024;

// The phoneme files that eSpeak needs before any voice; it reports success without them.
constexpr const wchar_t* kDataFiles[] = {L"phontab", L"phonindex", L"phondata", L"intonations"};

// Appends `tail` to `path` within `capacity` characters, terminator included.
bool append(wchar_t* path, size_t capacity, const wchar_t* tail) {
  const size_t used = std::wcslen(path);
  const size_t more = std::wcslen(tail);
  if (used + more >= capacity) {
    return false;
  }
  std::wmemcpy(path + used, tail, more + 1);
  return true;
}

// phondata begins with the data's version and sample rate (32-bit little-endian each). eSpeak
// only warns about another version and goes on with tables it misreads.
bool is_espeak_148_data(const wchar_t* phondata) {
  HANDLE file = CreateFileW(phondata, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  unsigned char head[8] = {};
  DWORD read = 0;
  const bool ok = ReadFile(file, head, sizeof head, &read, nullptr) && read == sizeof head;
  CloseHandle(file);
  constexpr unsigned char kExpected[8] = {0x01, 0x48, 0x01, 0x00, 0x22, 0x56, 0x00, 0x00};
  return ok && std::memcmp(head, kExpected, sizeof head) == 0;  // 0x014801, 22050 Hz
}

bool has_data(const wchar_t* folder) {
  for (const wchar_t* name : kDataFiles) {
    wchar_t file[kWidePathChars + 32] = L"";
    if (!append(file, sizeof file / sizeof file[0], folder) ||
        !append(file, sizeof file / sizeof file[0], L"\\espeak-data\\") ||
        !append(file, sizeof file / sizeof file[0], name)) {
      return false;
    }
    const DWORD attributes = GetFileAttributesW(file);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return false;
    }
    if (std::wcscmp(name, L"phondata") == 0 && !is_espeak_148_data(file)) {
      return false;
    }
  }
  return true;
}

// The ANSI form of `wide` when every character has one and it fits.
bool to_ansi(const wchar_t* wide, char (&out)[kMaxFolderBytes + 1]) {
  BOOL lost = FALSE;
  const bool utf8 = GetACP() == CP_UTF8;  // no best-fit mapping to switch off, nothing is lost
  const int written =
      WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, -1, out,
                          static_cast<int>(sizeof out), nullptr, utf8 ? nullptr : &lost);
  return written > 0 && !lost;
}

}  // namespace

int32_t find_engine_folder(char (&out)[kMaxFolderBytes + 1]) noexcept {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&find_engine_folder), &module)) {
    return ENGINE_PATH_UNUSABLE;
  }
  wchar_t folder[kWidePathChars];
  const DWORD length = GetModuleFileNameW(module, folder, kWidePathChars);
  if (length == 0 || length >= kWidePathChars) {
    return ENGINE_PATH_UNUSABLE;
  }
  wchar_t* last_separator = std::wcsrchr(folder, L'\\');
  if (last_separator == nullptr) {
    return ENGINE_PATH_UNUSABLE;
  }
  // Keep the separator of a drive's root ("C:\"): "C:" alone is the drive's current folder.
  const bool root = last_separator == folder + 2 && folder[1] == L':';
  last_separator[root ? 1 : 0] = L'\0';

  if (!has_data(folder)) {
    return ENGINE_NO_DATA;
  }
  if (to_ansi(folder, out)) {
    return ENGINE_OK;
  }
  wchar_t short_folder[kWidePathChars];
  const DWORD short_length = GetShortPathNameW(folder, short_folder, kWidePathChars);
  if (short_length == 0 || short_length >= kWidePathChars || !to_ansi(short_folder, out)) {
    return ENGINE_PATH_UNUSABLE;
  }
  return ENGINE_OK;
}

}  // namespace engine
