/*
 * Turns Windows error numbers and PE image kinds into short English phrases for the report. Both
 * error functions use fixed words for the codes they list and fall back on the system's own
 * message, trimmed so that " (error N)" can follow it; every error text ends with that number.
 * image_kind_text names each ImageKind, and for kOtherMachine it names x64 and ARM64 or else
 * prints the raw machine field in hex.
 */
#include "plumbing/error_text.h"

#include <windows.h>

#include <cwchar>

namespace voxgate_setup {
namespace {

// The system's own message for an error we have no words of our own for.
std::wstring system_message(unsigned long error) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
  // through the lpBuffer argument, hence the cast of &text and the LocalFree below. On failure n
  // is 0 and text stays null, so the message is empty.
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", n);
  if (text != nullptr) LocalFree(text);
  // Strips trailing line breaks, full stops and spaces, so that a message ending in ".\r\n" can be
  // followed by " (error N)" and stay one sentence.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' '))
    message.pop_back();
  return message;
}

}  // namespace

std::wstring system_error_text(unsigned long error) {
  std::wstring words;
  switch (error) {
    case ERROR_ACCESS_DENIED:
      words = L"access was denied";
      break;
    default:
      words = system_message(error);
      // An empty message means the system had no text for this number, so the wording says so
      // rather than leaving a bare prefix.
      words = words.empty() ? L"the system gave no reason" : L"the system says: " + words;
      break;
  }
  return words + L" (error " + std::to_wstring(error) + L")";
}

std::wstring loader_error_text(unsigned long error) {
  std::wstring words;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      words = L"the file was not found";
      break;
    case ERROR_ACCESS_DENIED:
      words = L"access to the file was denied";
      break;
    case ERROR_SHARING_VIOLATION:
      words = L"the file is locked by another program";
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      words = L"there was not enough memory";
      break;
    case ERROR_MOD_NOT_FOUND:
      words = L"a library it needs was not found";
      break;
    case ERROR_PROC_NOT_FOUND:
      words = L"a library it needs lacks a function it imports";
      break;
    case ERROR_BAD_EXE_FORMAT:
      words = L"it is not a valid 32-bit Windows DLL";
      break;
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
      words = L"it is built for another processor";
      break;
    case ERROR_DLL_INIT_FAILED:
      words = L"it refused to start";
      break;
    default:
      words = system_message(error);
      words = words.empty() ? L"the loader gave no reason" : L"the loader says: " + words;
      break;
  }
  return words + L" (error " + std::to_wstring(error) + L")";
}

std::wstring image_kind_text(ImageKind kind, uint16_t machine) {
  switch (kind) {
    case ImageKind::kDll32:
      return L"a 32-bit Windows DLL";
    case ImageKind::kNotExecutable:
      return L"not a Windows DLL at all (no executable headers: text, an archive or other data)";
    case ImageKind::kTruncated:
      return L"a damaged or cut-short file (its headers or tables run past its end)";
    case ImageKind::kMalformed:
      return L"a damaged file (its headers or tables contradict each other)";
    case ImageKind::kProgram:
      return L"a program (.exe), not a DLL";
    case ImageKind::kOtherMachine:
      // Breaks out so that the machine field, not the kind, picks the wording below.
      break;
  }
  if (machine == kMachineAmd64) return L"a 64-bit (x64) DLL, which a 32-bit program cannot load";
  if (machine == kMachineArm64) return L"an ARM64 DLL, which a 32-bit x86 program cannot load";
  wchar_t hex[8];
  // A uint16_t prints as at most four hex digits plus the terminator, so 8 is enough: 0x0abc
  // becomes "0abc".
  std::swprintf(hex, 8, L"%04x", static_cast<unsigned>(machine));
  return std::wstring(L"built for another processor (machine 0x") + hex + L"), not for 32-bit x86";
}

}  // namespace voxgate_setup
