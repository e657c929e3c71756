/*
 * Turns the facts the check gathered into one LoadFailure: a cause, one action and any
 * alternatives. why_front_fails returns at the first cause that applies, so each later test relies
 * on the earlier ones having passed. engine_alone_worth_trying repeats those earlier tests, so the
 * engine is loaded by itself only when they leave the failure unexplained. The helpers build
 * shared sentences, and quoted_path makes paths fit to paste into a command.
 */
#include "check/load_verdict.h"

#include <windows.h>

#include "check/front_locator.h"
#include "engine_path.h"
#include "plumbing/error_text.h"
#include "plumbing/file_paths.h"
#include "plumbing/text_output.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

// The empty wide literal makes the adjacent macro literal wide as well.
const std::wstring kEngineFile = L"" VOXGATE_ENGINE_FILE;

std::wstring joined_names(const std::vector<std::string>& names) {
  std::wstring text;
  // Joins the names in order with ", " between them: {"a", "b"} gives "a, b".
  for (const std::string& name : names) text += (text.empty() ? L"" : L", ") + from_ansi(name);
  return text;
}

// Called only for findings that is_problem accepts. It picks the first reason in the order
// missing, not a 32-bit DLL, then looping, so in the last case missing_functions is never empty.
std::wstring library_problem(const LibraryFinding& finding) {
  const std::wstring name = from_ansi(finding.name);
  if (finding.place == LibraryPlace::kMissing)
    return L"a library of the engine is missing: " + name + L", which " + finding.needed_by +
           L" needs, is neither beside the engine nor in the Windows system folders or on PATH";
  if (finding.kind != ImageKind::kDll32)
    return L"a library of the engine, " + finding.path + L", is " +
           image_kind_text(finding.kind, finding.machine);
  if (!finding.looping_functions.empty())
    return L"a library of the engine, " + finding.path + L", forwards what " + finding.needed_by +
           L" needs from it in a loop between libraries that never reaches the code, which "
           L"crashes the loader: " +
           joined_names(finding.looping_functions);
  return L"a library of the engine, " + finding.path + L", lacks what " + finding.needed_by +
         L" needs from it: " + joined_names(finding.missing_functions);
}

std::wstring reinstall_engine(const LoadFacts& facts) {
  return L"If it is lost, reinstall the application's speech engine, then run voxgate-setup "
         L"install " +
         quoted_path(folder_of(facts.front_path));
}

// Used when the engine fails even when loaded alone, so the cause lies in the engine and the
// action is to test the application with the original in place.
LoadFailure try_without_front(std::wstring cause, const LoadFacts& facts) {
  return {std::move(cause),
          L"Put the original back and check that the application speaks without the front: "
          L"voxgate-setup uninstall " +
              quoted_path(facts.front_path),
          {L"If it does not speak without the front either, reinstall its speech engine."}};
}

// The engine's file is gone or unusable: the original goes back beside the front.
LoadFailure engine_file_wrong(std::wstring cause, const LoadFacts& facts) {
  return {std::move(cause),
          L"Put the original engine library beside the front under the name " + kEngineFile + L".",
          {reinstall_engine(facts)}};
}

}  // namespace

std::wstring quoted_path(std::wstring path) {
  // A root such as "C:\" keeps its backslash, since "C:" names the drive's current folder.
  // "C:\App\" becomes "C:\App" in quotes.
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return L"\"" + path + L"\"";
}

bool engine_alone_worth_trying(const LoadFacts& facts) {
  // Mirrors the tests that why_front_fails makes before it reads engine_alone_error, and also
  // requires the front's error to be exactly ERROR_DLL_INIT_FAILED.
  if (facts.front_error != ERROR_DLL_INIT_FAILED || !facts.processor_has_sse2 ||
      facts.engine.path.empty() || !facts.engine.file.readable ||
      facts.engine.file.image.kind != ImageKind::kDll32)
    return false;
  for (const LibraryFinding& finding : facts.libraries)
    if (is_problem(finding)) return false;
  return true;
}

LoadFailure why_front_fails(const LoadFacts& facts) {
  // Any error but a refusal of the front's start-up comes before the front's own code runs. (A
  // front not loaded, because the files show that it would crash, has no error.)
  if (facts.front_error != 0 && facts.front_error != ERROR_DLL_INIT_FAILED)
    return {L"Windows would not load the front: " + loader_error_text(facts.front_error),
            L"Copy the front again from the package, with the package's voxgate-setup: "
            L"voxgate-setup install " +
                quoted_path(facts.front_path),
            {}};
  if (!facts.processor_has_sse2)
    return {
        L"this computer's processor lacks instructions that the front needs (SSE2), so the "
        L"front refuses to start",
        L"The front cannot work on this computer. Put the original back: voxgate-setup "
        L"uninstall " +
            quoted_path(facts.front_path),
        {}};
  const EngineProbe& engine = facts.engine;
  // An empty path means build_engine_path refused the front's path. The message puts this down to
  // the folder's length, counted with its closing backslash.
  if (engine.path.empty())
    return {L"the front's folder path is " + std::to_wstring(engine.folder_length) +
                L" characters long, its closing backslash included; the front starts only from "
                L"a folder path of at most " +
                std::to_wstring(voxgate::kMaxEngineDirLength) +
                L" characters, where its engine's full name fits",
            L"Install the application in a folder with a shorter path.",
            {}};
  if (!engine.file.exists)
    return engine_file_wrong(L"the engine, " + kEngineFile +
                                 L", is missing: the front loads it from its own folder only",
                             facts);
  if (!engine.file.readable) {
    const std::wstring as_administrator =
        L"Run the command prompt as administrator and check again.";
    const std::wstring close_holder =
        L"Close any program that holds " + kEngineFile + L" and check again.";
    // Access denied puts running as administrator first. Any other read error puts closing the
    // holding program first. The other action follows as the alternative.
    const bool denied = engine.file.error == ERROR_ACCESS_DENIED;
    return {L"the engine, " + kEngineFile + L", cannot be read: " +
                loader_error_text(engine.file.error),
            denied ? as_administrator : close_holder,
            {denied ? close_holder : as_administrator}};
  }
  if (engine.file.image.kind != ImageKind::kDll32)
    return engine_file_wrong(L"the engine, " + kEngineFile + L", is " +
                                 image_kind_text(engine.file.image.kind, engine.file.image.machine),
                             facts);
  // Every library problem is listed, joined by "; ", not only the first.
  std::wstring libraries;
  for (const LibraryFinding& finding : facts.libraries)
    if (is_problem(finding))
      libraries += (libraries.empty() ? L"" : L"; ") + library_problem(finding);
  if (!libraries.empty())
    return {L"the front would not start: " + libraries,
            L"Put the library the engine needs beside " + kEngineFile + L".",
            {L"Reinstall the application's speech engine."}};
  // From here the engine's file and libraries look fine, so only the engine's own load, if it was
  // tried, can tell more. Both kNotTried and 0 fall through to the last cause.
  if (facts.engine_alone_error == ERROR_DLL_INIT_FAILED)
    return try_without_front(L"the front would not start, because the engine, " + kEngineFile +
                                 L", refused to start (error " +
                                 std::to_wstring(ERROR_DLL_INIT_FAILED) + L")",
                             facts);
  if (facts.engine_alone_error != 0 && facts.engine_alone_error != kNotTried)
    return try_without_front(L"the front would not start, because the engine, " + kEngineFile +
                                 L", would not load: " +
                                 loader_error_text(facts.engine_alone_error),
                             facts);
  // The names of the libraries found beside the engine, joined by ", ", for the last cause.
  std::wstring beside;
  for (const LibraryFinding& finding : facts.libraries)
    if (finding.place == LibraryPlace::kBesideEngine)
      beside += (beside.empty() ? L"" : L", ") + from_ansi(finding.name);
  LoadFailure failure{
      L"the front refused to start (error " + std::to_wstring(ERROR_DLL_INIT_FAILED) +
          L"), although its engine loads by itself",
      L"Install the front of this package: voxgate-setup install " + quoted_path(facts.front_path),
      {}};
  // A front that loads its engine with the plain search order finds no library beside it.
  if (!beside.empty()) {
    failure.cause += L" when its folder is searched for its libraries (" + beside +
                     L"); a front of an older release does not search there";
    failure.alternatives.push_back(L"Put those libraries beside the application's program.");
  }
  return failure;
}

}  // namespace voxgate_setup
