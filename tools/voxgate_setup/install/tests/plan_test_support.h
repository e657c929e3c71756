// Shared pieces of the install and uninstall plan tests: the folder of a reader application with
// its engine library speechif.dll, and the report as text for expectations and failure messages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dll_bytes.h"
#include "install/setup_outcome.h"
#include "memory_folder.h"

namespace setup_test {

inline const std::wstring kFolder = L"C:\\Program Files (x86)\\Reader App\\";

// speechif.dll (the engine the application loads) and the application itself.
inline MemoryFolder::Files reader_app() {
  return {{L"speechif.dll", engine_dll()}, {L"readerapp.exe", text_file()}};
}

inline std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

inline std::string report(const voxgate_setup::SetupOutcome& outcome) {
  std::string text = "exit code " + std::to_string(outcome.exit_code) + "\n";
  for (const std::wstring& line : outcome.lines) text += narrow(line) + "\n";
  return text;
}

inline std::string first_line(const voxgate_setup::SetupOutcome& outcome) {
  return outcome.lines.empty() ? std::string() : narrow(outcome.lines.front());
}

inline bool says(const voxgate_setup::SetupOutcome& outcome, const std::string& text) {
  return report(outcome).find(text) != std::string::npos;
}

inline std::string listing(const MemoryFolder::Files& files) {
  std::string text;
  for (const auto& file : files)
    text += narrow(file.first) + " (" + std::to_string(file.second.size()) + " bytes)\n";
  return text;
}

}  // namespace setup_test
