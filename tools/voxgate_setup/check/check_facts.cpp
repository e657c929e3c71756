#include "check/check_facts.h"

#include <windows.h>

#include <algorithm>

#include "check/install_probe.h"
#include "engine_binding.h"
#include "plumbing/dll_directories.h"
#include "plumbing/file_paths.h"
#include "plumbing/front_exports.h"

namespace voxgate_setup {
namespace {

// Whether two files hold the same bytes.
bool same_bytes(const std::wstring& a, const std::wstring& b) {
  const HANDLE first = CreateFileW(a.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE second = CreateFileW(b.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  bool same = first != INVALID_HANDLE_VALUE && second != INVALID_HANDLE_VALUE;
  LARGE_INTEGER size_a = {};
  LARGE_INTEGER size_b = {};
  same = same && GetFileSizeEx(first, &size_a) && GetFileSizeEx(second, &size_b) &&
         size_a.QuadPart == size_b.QuadPart;
  static char buffer_a[65536];
  static char buffer_b[65536];
  while (same) {
    DWORD got_a = 0;
    DWORD got_b = 0;
    same = ReadFile(first, buffer_a, sizeof buffer_a, &got_a, nullptr) &&
           ReadFile(second, buffer_b, sizeof buffer_b, &got_b, nullptr) && got_a == got_b &&
           std::equal(buffer_a, buffer_a + got_a, buffer_b);
    if (got_a == 0) break;
  }
  if (first != INVALID_HANDLE_VALUE) CloseHandle(first);
  if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
  return same;
}

// Why the front must not be loaded in this process, or "": the files have told all there is to
// know, and what the loader would do with them is a hang or a crash of this program.
std::wstring reason_not_to_load(const CheckFacts& facts) {
  // An older front binds to itself and hangs the application at its first call.
  if (facts.engine_is_front) return L"its engine is a front too";
  // The package's own copy, as in the folder voxgate-setup was unpacked to (Downloads, say),
  // where any file may lie beside it as voxgate2.dll. The verdict needs no load here.
  if (facts.front.from_folder && same_file_name(file_name_of(facts.front.path), L"voxgate.dll"))
    return L"it lies under its own name, voxgate.dll; give its file to have it loaded";
  // Tables that lie can make the loader read out of bounds, or bind what they pretend to hold.
  if (facts.load.engine.file.image.kind == ImageKind::kMalformed)
    return L"its engine's file is damaged, and loading it could crash this program";
  for (const LibraryFinding& finding : facts.load.libraries)
    if (finding.kind == ImageKind::kMalformed)
      return L"a library of its engine is damaged, and loading it could crash this program";
  // The loader follows a forwarder loop until the process crashes.
  if (has_forwarder_loop(facts.load.libraries))
    return L"a library of its engine forwards in a loop, which would crash this program";
  return L"";
}

}  // namespace

CheckFacts gather_check_facts(const std::wstring& target) {
  CheckFacts facts;
  facts.front = locate_front(target);
  facts.load.processor_has_sse2 = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
  facts.settings = probe_settings();
  if (facts.front.result != FrontSearch::kFound) return facts;

  LoadFacts& load = facts.load;
  load.front_path = facts.front.path;
  const std::u16string& version = facts.front.file.image.file_version;
  facts.front_version.assign(version.begin(), version.end());
  load.engine = probe_engine(facts.front.path);
  const PeImage& engine = load.engine.file.image;
  if (engine.kind == ImageKind::kDll32) {
    facts.engine_is_front = is_front(engine) || same_bytes(load.engine.path, facts.front.path);
    load.libraries = find_libraries(load.engine.path, engine);
    for (const char* name : voxgate::kEngineEntryNames)
      facts.entry_points += exports_name(engine, name) ? 1 : 0;
  }
  facts.not_loaded_because = reason_not_to_load(facts);
  if (!facts.not_loaded_because.empty()) return facts;
  facts.front_load_tried = true;
  // The front's folder is searched for the engine's libraries, as the application searches its
  // own; this program's folder and the current one are not.
  search_front_folder_too(folder_of(facts.front.path));
  load.front_error = try_load(facts.front.path);
  if (load.front_error != 0 && engine_alone_worth_trying(load))
    load.engine_alone_error = try_load_engine(load.engine.path);
  return facts;
}

}  // namespace voxgate_setup
