/*
 * Picks the single Verdict for the facts by testing causes in a fixed order, so the first one that
 * blocks speech is the one named. The order is: no front found, then the engine file being a
 * front, then a front left under its own name in a folder, then a front that failed to load or was
 * not tried. Only after all of these is the install called ready, with notes on the settings and
 * the entry points added. not_ready builds each "Not ready: cause." sentence. Each suggested
 * command is placed at the end of its what_to_do or alternative text.
 */
#include "check/check_verdict.h"

#include <windows.h>

#include "engine_binding.h"
#include "plumbing/error_text.h"
#include "plumbing/file_paths.h"
#include "settings/setting_lines.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

const std::wstring kEngineFile = L"" VOXGATE_ENGINE_FILE;

Verdict not_ready(const std::wstring& cause, const std::wstring& what_to_do,
                  std::vector<std::wstring> alternatives = {}) {
  // The cause "the front is not installed in this folder" becomes "Not ready: the front is not
  // installed in this folder."; also is left empty.
  return {false, L"Not ready: " + cause + L".", what_to_do, std::move(alternatives), {}};
}

// The folder the check looked at: the one given, or the front's.
std::wstring folder_checked(const FrontLocation& front) {
  return front.result == FrontSearch::kNoFrontInFolder ? front.path : folder_of(front.path);
}

Verdict engine_is_a_front(const FrontLocation& front) {
  // The install ran twice, or the front was copied over the engine: the original is gone.
  const std::wstring install = L"voxgate-setup install " + quoted_path(folder_checked(front));
  return not_ready(kEngineFile + L" in this folder is a copy of the front, not the engine",
                   L"Reinstall the application's speech engine, then run " + install,
                   {L"Copy the original engine library back from a backup, then run " + install});
}

Verdict no_front(const CheckFacts& facts) {
  const FrontLocation& front = facts.front;
  const std::wstring name = file_name_of(front.path);
  // kFound and kNoFrontInFolder both break out to the folder checks below; check_verdict calls
  // this only when no front was found.
  switch (front.result) {
    case FrontSearch::kFound:
      break;
    case FrontSearch::kPathMissing:
      return not_ready(L"there is no file or folder at " + front.path,
                       L"Check the path. A path with spaces must be put in double quotes.");
    case FrontSearch::kUnreadable: {
      const std::wstring as_administrator =
          L"Run the command prompt as administrator and check again.";
      const std::wstring close_holder =
          L"Close any program that holds " + name + L" and check again.";
      // When access is denied, running as administrator comes first and closing the holding
      // program is the alternative; for any other error the two are swapped.
      const bool denied = front.file.error == ERROR_ACCESS_DENIED;
      return not_ready(name + L" cannot be read: " + system_error_text(front.file.error),
                       denied ? as_administrator : close_holder,
                       {denied ? close_holder : as_administrator});
    }
    case FrontSearch::kNotADll32:
      return not_ready(
          name + L" is " + image_kind_text(front.file.image.kind, front.file.image.machine),
          L"Give the path of the engine library that the application loads, a 32-bit DLL.",
          {L"If " + name +
           L" should be that library, it is damaged: reinstall the application's speech "
           L"engine."});
    case FrontSearch::kNotTheFront:
      // A file named like the engine file is pointed to the folder check instead of being judged
      // on its own.
      if (same_file_name(name, kEngineFile.c_str()))
        return not_ready(
            kEngineFile +
                L" is the engine library that the front loads, not the "
                L"front",
            L"Check the folder instead: voxgate-setup check " + quoted_path(folder_of(front.path)));
      // An export of spcSynSpeak marks a speech engine library, so the advice is to install the
      // front over that very file.
      if (exports_name(front.file.image, "spcSynSpeak"))
        return not_ready(
            L"the front is not installed: " + name + L" is a speech engine library, not the front",
            L"Install the front: voxgate-setup install " + quoted_path(front.path));
      return not_ready(name + L" is not the front, and not a speech engine library either",
                       L"Give the path of the engine library that the application loads.");
    case FrontSearch::kNoFrontInFolder:
      break;
  }
  // The folder cases are tested in this order: the engine file being a front, then an engine held
  // only as the engine file, then no engine library at all, then exactly one, then several.
  if (front.engine_file_is_front) return engine_is_a_front(front);
  if (front.engine_libraries.empty() && front.engine_file_is_engine)
    return not_ready(
        L"the front is missing from this folder, which holds the engine as " + kEngineFile,
        L"Copy voxgate.dll from the package's bin folder into this folder under the name of "
        L"the engine library that the application loads, the name " +
            kEngineFile + L" had before.",
        {L"Rename " + kEngineFile +
         L" back to that name, then run voxgate-setup install with its path."});
  if (front.engine_libraries.empty())
    return not_ready(L"there is no speech front in this folder, and no speech engine library",
                     L"Give the folder of the application's speech engine: the folder that holds "
                     L"the library the application loads.");
  const std::wstring folder = folder_checked(front);
  // With one engine library the command gives the folder. With several, the example names the
  // first in the list, so the command ends in a concrete file path.
  if (front.engine_libraries.size() == 1)
    return not_ready(L"the front is not installed in this folder",
                     L"Install it: voxgate-setup install " + quoted_path(folder));
  // The engine libraries are named on a fact line of their own.
  return not_ready(L"the front is not installed in this folder",
                   L"Install it in place of the engine library that the application loads, for "
                   L"example: voxgate-setup install " +
                       quoted_path(folder + front.engine_libraries.front()));
}

// The front copied in, but not renamed: an application loads its engine library by that library's
// name, so it loads the engine itself (or, when the engine was renamed, fails to find it).
Verdict front_under_its_own_name(const FrontLocation& front) {
  // The same choice as below, here with the front's own folder: a single engine library gets a
  // command with its full path, while several get words instead of a command.
  const std::wstring what_to_do =
      front.engine_libraries.size() == 1
          ? L"Use install: voxgate-setup install " +
                quoted_path(folder_of(front.path) + front.engine_libraries.front())
          : L"Use install: voxgate-setup install with the path of the engine library that the "
            L"application loads.";
  return not_ready(
      L"the front lies in this folder under its own name, voxgate.dll, so the "
      L"application uses it only if it loads voxgate.dll by that name",
      what_to_do,
      {L"After a manual install, rename voxgate.dll to the engine library's name, "
       L"the name " +
           kEngineFile + L" had before.",
       L"If the application does load voxgate.dll by that name, check that file: "
       L"voxgate-setup check " +
           quoted_path(front.path)});
}

// Only the settings that the front cannot use are named, each with a command that stores it.
std::wstring store_in_percent(const SettingsReport& settings) {
  // Each flag is set when its setting carries a reason it cannot be used. When both are set, one
  // line gives the two commands, speed first.
  const bool speed = !settings.speed.unusable_because.empty();
  const bool volume = !settings.volume.unusable_because.empty();
  if (speed && volume)
    return L"Store both settings in whole percent: voxgate-setup set speed 150, then "
           L"voxgate-setup set volume 100";
  return speed ? L"Store the speed in whole percent: voxgate-setup set speed 150"
               : L"Store the volume in whole percent: voxgate-setup set volume 100";
}

}  // namespace

Verdict check_verdict(const CheckFacts& facts) {
  const FrontLocation& front = facts.front;
  // The order of the tests below decides which problem is reported when several hold at once.
  if (front.result != FrontSearch::kFound) return no_front(facts);
  if (facts.engine_is_front) return engine_is_a_front(front);
  // Only a front found in a folder is judged by its name; a file given by path is taken as it is
  // named.
  if (front.from_folder && same_file_name(file_name_of(front.path), L"voxgate.dll"))
    return front_under_its_own_name(front);
  // A load that was not tried counts as not ready too; why_front_fails turns the load facts into a
  // cause and its actions.
  if (facts.load.front_error != 0 || !facts.front_load_tried) {
    const LoadFailure failure = why_front_fails(facts.load);
    return not_ready(failure.cause, failure.what_to_do, failure.alternatives);
  }

  Verdict verdict;
  verdict.ready = true;
  // Gives, for example, "Ready: speechif.dll is the speech front; " followed by what_plays for the
  // stored settings.
  verdict.sentence = L"Ready: " + file_name_of(front.path) + L" is the speech front; " +
                     what_plays(facts.settings);
  const std::wstring unusable = unusable_settings(facts.settings);
  if (!unusable.empty()) {
    verdict.sentence += L"; " + unusable;
    verdict.what_to_do = store_in_percent(facts.settings);
  }
  // With kSlotCount at 12 and 10 exported, lacking is 2, and the clause reads "the engine lacks 2
  // of the 12 entry points".
  if (facts.entry_points < voxgate::kSlotCount) {
    const uint32_t lacking = voxgate::kSlotCount - facts.entry_points;
    const bool speaks = exports_name(facts.load.engine.file.image, "spcSynSpeak");
    verdict.sentence += L"; but the engine lacks " + std::to_wstring(lacking) + L" of the " +
                        std::to_wstring(voxgate::kSlotCount) +
                        L" entry points, and an application that calls one of them through the "
                        L"front stops with an error";
    if (!speaks) verdict.sentence += L", and it cannot speak through the front at all";
    const std::wstring check_engine =
        L"Check that " + kEngineFile + L" is the application's speech engine library.";
    // When store_in_percent has already filled what_to_do, the engine check goes to also instead,
    // so one action stays first.
    if (verdict.what_to_do.empty())
      verdict.what_to_do = check_engine;
    else
      verdict.also.push_back(check_engine);
  }
  // The period is added once, after every clause has been appended.
  verdict.sentence += L".";
  return verdict;
}

}  // namespace voxgate_setup
