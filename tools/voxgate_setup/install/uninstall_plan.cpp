/*
 * Undoes an install through FolderOps. It resolves the target, surveying the folder when the name
 * is empty, and rejects voxgate2.dll itself as a target. It then requires the target to be the
 * front and voxgate2.dll to be some other 32-bit DLL, and opens both files for change with
 * retries. Each refusal returns before the single replace, so a refused uninstall changes nothing.
 * A target that is not the front exits done with no change. After the replace, the leftover
 * temporary files are removed without checking the result.
 */
#include "install/uninstall_plan.h"

#include "install/file_error_words.h"
#include "install/install_plan.h"
#include "install/setup_files.h"

namespace voxgate_setup {
namespace {

constexpr wchar_t kRefused[] = L"Not uninstalled, nothing changed: ";
constexpr wchar_t kGetEngineBack[] =
    L"To get the original engine back, reinstall the application's speech engine (or the "
    L"application).";

// The first outcome line is the prefixed reason and the second is the advice.
SetupOutcome refuse(const std::wstring& why, const std::wstring& advice) {
  return {kExitRefused, {kRefused + why, advice}};
}

// ErrorWords carries its reason without the final period, so one is added here.
SetupOutcome refuse(const ErrorWords& words) { return refuse(words.reason + L".", words.advice); }

// Finding nothing to undo counts as success, so a repeated uninstall exits done.
SetupOutcome not_installed(const std::wstring& why) {
  return {kExitDone, {L"Not installed, nothing changed: " + why}};
}

}  // namespace

SetupOutcome uninstall(FolderOps& folder, const std::wstring& folder_path,
                       const std::wstring& target) {
  std::wstring name = target;
  std::vector<std::wstring> notes;
  if (name.empty()) {
    const FolderSurvey found = survey(folder);
    if (found.fronts.empty())
      return not_installed(L"no library in " + folder_path + L" is an installed speech front.");
    // Several fronts make the target ambiguous, so the user must name one.
    if (found.fronts.size() > 1)
      return refuse(L"more than one library in " + folder_path + L" is a speech front: " +
                        name_list(found.fronts) + L".",
                    L"Give the path of the one that the application loads.");
    name = found.fronts.front();
    // Held back and appended after the verdict and advice at the end.
    notes.push_back(L"Found " + name + L" in this folder: the speech front, installed earlier.");
  }
  if (same_name(name, kEngineName))
    return refuse(
        L"voxgate2.dll is the original engine that an install keeps, not the file that "
        L"the application loads.",
        L"Give the library that the application loads, such as speechif.dll.");

  const FileFacts installed = examine(folder, name);
  if (installed.kind == DllKind::kMissing)
    return refuse(L"there is no file named " + name + L" in " + folder_path + L".",
                  L"Check the name: it is the speech engine library that the application loads.");
  if (installed.kind == DllKind::kUnreadable)
    return refuse(file_error_words(installed.error, L"read " + name));
  // Any other kind, such as the original engine already back, is left alone and exits done.
  if (installed.kind != DllKind::kFront) return not_installed(name + L" is not the speech front.");

  const FileFacts engine = examine(folder, kEngineName);
  switch (engine.kind) {
    case DllKind::kMissing:
      return refuse(L"the original engine, voxgate2.dll, is not in this folder, so " + name +
                        L" cannot be put back.",
                    kGetEngineBack);
    case DllKind::kUnreadable:
      return refuse(file_error_words(engine.error, L"read voxgate2.dll"));
    case DllKind::kFront:
      return refuse(
          L"voxgate2.dll is a copy of the speech front too, so the original engine is no "
          L"longer in this folder.",
          kGetEngineBack);
    case DllKind::kNotDll32:
      return refuse(
          L"voxgate2.dll in this folder is not a 32-bit Windows DLL, so it is not the "
          L"original engine.",
          kGetEngineBack);
    // The original engine may be any 32-bit DLL other than the front; both kinds go on to the
    // change.
    case DllKind::kEngine:
    case DllKind::kOtherDll:
      break;
  }

  // Both files change: a program that has the front loaded holds the engine too.
  for (const std::wstring& file : {name, std::wstring(kEngineName)}) {
    const FileError error = open_for_change_with_retry(folder, file);
    if (error != 0) return refuse(file_error_words(error, L"change " + file));
  }
  // The one change: voxgate2.dll replaces the target in a single move, so a failure here leaves
  // the install whole.
  const FileError error = folder.replace(kEngineName, name);
  if (error != 0) return refuse(file_error_words(error, L"put voxgate2.dll in place of " + name));
  // Leftover temporary files from an install; their removal results are ignored because the
  // uninstall is already complete.
  folder.remove(kEngineTemp);
  folder.remove(kFrontTemp);

  SetupOutcome done{kExitDone,
                    {L"Uninstalled: " + name + L" in " + folder_path +
                         L" is the original engine again, and voxgate2.dll is gone.",
                     L"The application speaks as it did before the install the next time it "
                     L"starts."}};
  done.lines.insert(done.lines.end(), notes.begin(), notes.end());
  return done;
}

}  // namespace voxgate_setup
