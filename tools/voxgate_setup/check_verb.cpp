// voxgate-setup check: run beside an installed front (or give the front's file or folder) to see
// which file is the front, whether it loads and, when not, why in words; where its engine must be,
// which libraries the engine needs and where they are, which entry points it exports; the speed and
// volume that the settings give now and what plays; and the check's own version.
// Exit code 0 when the front loads, 1 when it would not, 2 for a usage error.
#include "check_verb.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "engine_binding.h"
#include "error_text.h"
#include "exit_codes.h"
#include "front_locator.h"
#include "install_probe.h"
#include "library_search.h"
#include "load_verdict.h"
#include "setting_lines.h"
#include "settings_probe.h"
#include "text_output.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

constexpr int kExitReady = kExitDone;
constexpr int kExitWouldNotLoad = kExitRefused;

void say(const std::wstring& line) { write_line(Stream::kOut, line); }

std::wstring own_folder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  const std::wstring folder = folder_of(std::wstring(path, n <= MAX_PATH ? n : 0));
  return folder.empty() ? L"." : folder;
}

std::wstring widen(const char* ascii) { return from_ansi(ascii); }

// The front section; returns the result line's reason when there is no front to load.
std::wstring report_location(const FrontLocation& front) {
  say(L"front:    " + front.path);
  switch (front.result) {
    case FrontSearch::kFound:
      if (front.from_folder)
        say(L"  found:    the DLL of this folder that exports setboost (12) and setvolume (13)");
      for (const std::wstring& other : front.other_fronts)
        say(L"  also:     " + other + L" exports them too (not checked)");
      return L"";
    case FrontSearch::kPathMissing:
      say(L"  file:     MISSING");
      return L"there is no file or folder at " + front.path;
    case FrontSearch::kUnreadable:
      say(L"  file:     cannot be read");
      return front.path + L" cannot be read: " + loader_error_text(front.file.error);
    case FrontSearch::kNotADll32:
      say(L"  file:     " + image_kind_text(front.file.image.kind, front.file.image.machine));
      return file_name_of(front.path) + L" is " +
             image_kind_text(front.file.image.kind, front.file.image.machine);
    case FrontSearch::kNotTheFront:
      say(L"  file:     a 32-bit Windows DLL, but not the front");
      return file_name_of(front.path) +
             L" does not export setboost at ordinal 12 and setvolume at 13: it is not the front";
    case FrontSearch::kNoFrontInFolder:
      for (const RejectedDll& dll : front.unreadable_dlls)
        say(L"  skipped:  " + dll.name + L" is " + image_kind_text(dll.kind, dll.machine));
      return L"no DLL in this folder exports setboost at ordinal 12 and setvolume at 13: the "
             L"front is not there";
  }
  return L"";
}

void report_libraries(const std::vector<LibraryFinding>& libraries) {
  for (const LibraryFinding& finding : libraries) {
    std::wstring where;
    switch (finding.place) {
      case LibraryPlace::kBesideEngine:
        where = L"beside the engine";
        break;
      case LibraryPlace::kSystem:
        where = finding.path.empty() ? L"system" : L"system, " + finding.path;
        break;
      case LibraryPlace::kOnPath:
        where = L"on PATH, " + finding.path;
        break;
      case LibraryPlace::kMissing:
        where = L"MISSING (imported by " + finding.needed_by + L")";
        break;
    }
    if (finding.place != LibraryPlace::kMissing && finding.kind != ImageKind::kDll32)
      where += L", NOT a 32-bit DLL";
    if (!finding.missing_functions.empty()) where += L", LACKS functions it is asked for";
    say(L"  library:  " + from_ansi(finding.name) + L": " + where);
  }
}

// The engine section; counts the entry points it exports.
uint32_t report_engine(const EngineProbe& engine, const std::vector<LibraryFinding>& libraries) {
  if (engine.path.empty()) {
    say(L"engine:   (no path: the front's folder path is too long)");
    return 0;
  }
  say(L"engine:   " + engine.path);
  if (!engine.file.exists) {
    say(L"  file:     MISSING");
    return 0;
  }
  const PeImage& image = engine.file.image;
  say(L"  file:     " +
      (engine.file.readable ? image_kind_text(image.kind, image.machine) : L"cannot be read"));
  if (image.kind != ImageKind::kDll32) return 0;
  report_libraries(libraries);
  uint32_t exported = 0;
  for (const char* name : voxgate::kEngineEntryNames) exported += exports_name(image, name) ? 1 : 0;
  say(L"  entry points: " + std::to_wstring(exported) + L" of " +
      std::to_wstring(voxgate::kSlotCount) + L" exported");
  for (const char* name : voxgate::kEngineEntryNames)
    say(std::wstring(exports_name(image, name) ? L"    yes  " : L"    NO   ") + widen(name));
  return exported;
}

void report_settings() {
  const SettingsReport settings = probe_settings();
  say(L"settings: HKCU\\" + widen(VOXGATE_SETTINGS_KEY));
  say(speed_line(settings.speed));
  say(volume_line(settings.volume));
  say(L"  (a program that calls setboost or setvolume sets both factors itself)");
}

int check(const std::wstring& target) {
  say(L"voxgate-check " + widen(VOXTOOLS_VERSION));
  const FrontLocation front = locate_front(target);
  const std::wstring no_front = report_location(front);
  const bool sse2 = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != FALSE;
  if (front.result != FrontSearch::kFound) {
    say(std::wstring(L"processor: ") + (sse2 ? L"SSE2 present" : L"SSE2 MISSING"));
    report_settings();
    say(L"result:   NOT READY: " + no_front);
    return kExitWouldNotLoad;
  }

  const std::wstring version = file_version(front.path);
  say(L"  version:  " + (version.empty() ? L"(no version resource)" : version));
  LoadFacts facts;
  facts.front_error = try_load(front.path);
  say(facts.front_error == 0 ? L"  loads:    yes"
                             : L"  loads:    NO: " + loader_error_text(facts.front_error));
  facts.processor_has_sse2 = sse2;
  facts.engine = probe_engine(front.path);
  if (facts.engine.file.image.kind == ImageKind::kDll32)
    facts.libraries = find_libraries(facts.engine.path, facts.engine.file.image);
  const uint32_t exported = report_engine(facts.engine, facts.libraries);
  say(std::wstring(L"processor: ") +
      (sse2 ? L"SSE2 present" : L"SSE2 MISSING (the front requires it)"));
  report_settings();

  if (facts.front_error != 0) {
    if (engine_alone_worth_trying(facts))
      facts.engine_alone_error = try_load_engine(facts.engine.path);
    say(L"result:   NOT READY: the front would not load: " + why_front_fails(facts));
    return kExitWouldNotLoad;
  }
  if (exported < voxgate::kSlotCount) {
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08X", VOXGATE_EXCEPTION_NO_ENGINE_ENTRY);
    const bool speaks = exports_name(facts.engine.file.image,
                                     voxgate::kEngineEntryNames[voxgate::kSlotSpcSynSpeak]);
    say(L"result:   ready, but the engine lacks " +
        std::to_wstring(voxgate::kSlotCount - exported) +
        L" entry point(s): calling them through the front raises exception " + code +
        (speaks ? L"" : L"; spcSynSpeak returns -1 without speaking"));
    return kExitReady;
  }
  say(L"result:   ready");
  return kExitReady;
}

}  // namespace

int run_check(const std::wstring& target) { return check(target.empty() ? own_folder() : target); }

}  // namespace voxgate_setup
