/*
 * Puts into words why the front would not load. why_front_fails tests the gathered facts in a
 * fixed order and returns the first cause that applies, except that all library problems are
 * joined with semicolons. engine_alone_worth_trying holds back loading the engine alone (which
 * runs its start-up code) until the front's DllMain has refused and no fact from the files
 * explains it.
 */
#include "load_verdict.h"

#include <windows.h>

#include "engine_path.h"
#include "error_text.h"
#include "text_output.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

// The empty wide literal placed before the narrow macro makes the joined literal wide.
const wchar_t kEngineFile[] = L"" VOXGATE_ENGINE_FILE;

// One clause per finding, tested in the same order as is_problem: missing first, then wrong kind,
// then missing functions.
std::wstring library_problem(const LibraryFinding& finding) {
  const std::wstring name = from_ansi(finding.name);
  if (finding.place == LibraryPlace::kMissing)
    return L"a library of the engine is missing: " + name + L", imported by " + finding.needed_by +
           L", is neither beside the engine nor in the Windows system folders or on PATH";
  if (finding.kind != ImageKind::kDll32)
    return L"a library of the engine, " + finding.path + L", is " +
           image_kind_text(finding.kind, finding.machine);
  std::wstring functions;
  for (const std::string& function : finding.missing_functions)
    functions += (functions.empty() ? L"" : L", ") + from_ansi(function);
  return L"a library of the engine, " + finding.path + L", lacks what " + finding.needed_by +
         L" imports from it: " + functions;
}

}  // namespace

bool engine_alone_worth_trying(const LoadFacts& facts) {
  // Each condition here is a cause that why_front_fails reports before it looks at
  // engine_alone_error.
  if (facts.front_error != ERROR_DLL_INIT_FAILED || !facts.processor_has_sse2 ||
      facts.engine.path.empty() || !facts.engine.file.readable ||
      facts.engine.file.image.kind != ImageKind::kDll32)
    return false;
  for (const LibraryFinding& finding : facts.libraries)
    if (is_problem(finding)) return false;
  return true;
}

std::wstring why_front_fails(const LoadFacts& facts) {
  // Any error but a refusal from DllMain comes before the front's own code runs.
  if (facts.front_error != ERROR_DLL_INIT_FAILED)
    return L"the loader refused the front itself: " + loader_error_text(facts.front_error);
  if (!facts.processor_has_sse2)
    return L"this processor lacks SSE2, which the front requires: it refuses to load here";
  const EngineProbe& engine = facts.engine;
  // An empty engine path is taken to mean the front's folder path was too long; folder_length
  // gives the figure shown.
  if (engine.path.empty())
    return L"the front's folder path is " + std::to_wstring(engine.folder_length) +
           L" characters long (with its backslash); the front refuses to load from a folder path "
           L"longer than " +
           std::to_wstring(voxgate::kMaxEngineDirLength) +
           L" characters, where its engine's full name would not fit";
  if (!engine.file.exists)
    return std::wstring(L"its engine ") + kEngineFile + L" is missing: the front loads it from " +
           engine.path + L" only";
  if (!engine.file.readable)
    return std::wstring(L"its engine ") + kEngineFile + L" cannot be read: " +
           loader_error_text(engine.file.error);
  if (engine.file.image.kind != ImageKind::kDll32)
    return std::wstring(L"its engine ") + kEngineFile + L" is " +
           image_kind_text(engine.file.image.kind, engine.file.image.machine);
  std::wstring libraries;
  for (const LibraryFinding& finding : facts.libraries)
    if (is_problem(finding))
      libraries += (libraries.empty() ? L"" : L"; ") + library_problem(finding);
  if (!libraries.empty()) return libraries;
  // A DllMain refusal from the engine loaded alone blames the engine, not the front.
  if (facts.engine_alone_error == ERROR_DLL_INIT_FAILED)
    return std::wstring(L"its engine ") + kEngineFile +
           L" refused to load: the engine's start-up code (DllMain) returned FALSE";
  // Both kNotTried (all bits set) and 0 (loaded fine) fall through to the front's own refusal.
  if (facts.engine_alone_error != 0 && facts.engine_alone_error != kNotTried)
    return std::wstring(L"its engine ") + kEngineFile + L" would not load: " +
           loader_error_text(facts.engine_alone_error);
  // Lists the libraries found beside the engine, since only they depend on the engine's folder
  // being searched.
  std::wstring beside;
  for (const LibraryFinding& finding : facts.libraries)
    if (finding.place == LibraryPlace::kBesideEngine)
      beside += (beside.empty() ? L"" : L", ") + from_ansi(finding.name);
  std::wstring why =
      L"the front's own start-up code refused to load (DllMain returned FALSE), although its "
      L"engine loads by itself";
  // A front that loads its engine with the plain search order finds no library beside it.
  if (!beside.empty())
    why += L" when its folder is searched for its libraries (" + beside +
           L"); a front of an older release does not search there: install the current front, or "
           L"put those libraries beside the program";
  return why;
}

}  // namespace voxgate_setup
