/*
 * Turns the gathered CheckFacts into labelled FactLine lists for two reports. fact_lines builds
 * the detailed one: add_front first, then add_engine only when a front was found, then the
 * processor, the settings key, speed, volume and the tool's version. short_fact_lines builds the
 * listener's one: the folder once, then add_short_front with the engine before the front, then
 * what else lies in the folder, the processor only when it lacks SSE2, and the settings in plain
 * words. As its last step, every short line is passed through without_details. Both reports take
 * their load line from front_loads_line, so that fact reads the same in each.
 */
#include "check/check_report.h"

#include <cwctype>

#include "engine_binding.h"
#include "plumbing/error_text.h"
#include "plumbing/file_paths.h"
#include "plumbing/text_output.h"
#include "settings/setting_lines.h"
#include "settings/settings_key.h"
#include "settings/speed_words.h"
#include "voxgate.h"

namespace voxgate_setup {
namespace {

std::wstring joined(const std::vector<std::wstring>& names) {
  std::wstring text;
  // The separator is added only once text holds something, so {"a.dll", "b.dll"} gives "a.dll,
  // b.dll" and an empty list gives "".
  for (const std::wstring& name : names) text += (text.empty() ? L"" : L", ") + name;
  return text;
}

std::wstring library_text(const LibraryFinding& finding) {
  std::wstring text;
  // A missing library returns at once with the name of what needed it. A found one starts with its
  // place and then gains a ", but ..." clause for each problem, so one line can carry a wrong
  // image kind, lacking functions and looping forwarders together.
  switch (finding.place) {
    case LibraryPlace::kBesideEngine:
      text = L"beside the engine";
      break;
    case LibraryPlace::kSystem:
      // A system library with an empty path is told as part of Windows rather than as a file in a
      // folder.
      text = finding.path.empty() ? L"part of Windows" : L"in the system folder, " + finding.path;
      break;
    case LibraryPlace::kOnPath:
      text = L"on PATH, " + finding.path;
      break;
    case LibraryPlace::kMissing:
      return L"missing, needed by " + finding.needed_by;
  }
  // The image kind is named only when it is not the expected 32-bit DLL.
  if (finding.kind != ImageKind::kDll32)
    text += L", but it is " + image_kind_text(finding.kind, finding.machine);
  std::vector<std::wstring> lacking;
  for (const std::string& function : finding.missing_functions)
    lacking.push_back(from_ansi(function));
  if (!lacking.empty())
    text += L", but it lacks what " + finding.needed_by + L" needs from it: " + joined(lacking);
  std::vector<std::wstring> looping;
  for (const std::string& function : finding.looping_functions)
    looping.push_back(from_ansi(function));
  if (!looping.empty())
    text += L", but it forwards what " + finding.needed_by +
            L" needs from it in a loop that never reaches the code: " + joined(looping);
  return text;
}

// Whether the front loaded, the same in the short report and with the details.
FactLine front_loads_line(const CheckFacts& facts) {
  // Nothing was loaded, so not_loaded_because must read as the end of a sentence after "since".
  if (!facts.front_load_tried)
    return {L"Front loads", L"not tried, since " + facts.not_loaded_because};
  // A front_error of 0 means the front loaded; any other code is put into words by
  // loader_error_text.
  return {L"Front loads", facts.load.front_error == 0
                              ? L"yes"
                              : L"no, " + loader_error_text(facts.load.front_error)};
}

void add_front(const CheckFacts& facts, std::vector<FactLine>* lines) {
  const FrontLocation& front = facts.front;
  // Without a found front the given path is labelled Folder or File according to from_folder, and
  // no version or load line follows, since nothing was loaded.
  if (front.result != FrontSearch::kFound) {
    lines->push_back({front.from_folder ? L"Folder" : L"File", front.path});
  } else {
    lines->push_back({L"Front", front.path});
    if (front.from_folder)
      lines->push_back({L"Front found by",
                        L"its exports setboost and setvolume, among the DLLs "
                        L"of this folder"});
    lines->push_back(
        {L"Front version", facts.front_version.empty() ? L"none given" : facts.front_version});
    lines->push_back(front_loads_line(facts));
  }
  if (!front.other_fronts.empty())
    lines->push_back({L"Other fronts in this folder", joined(front.other_fronts)});
  if (!front.engine_libraries.empty())
    lines->push_back({L"Engine libraries in this folder", joined(front.engine_libraries)});
  // When a front was found, add_engine reports the same condition from facts.engine_is_front, so
  // this line is added only in the other case, to keep the fact from being said twice.
  if (front.engine_file_is_front && front.result != FrontSearch::kFound)
    lines->push_back({L"Engine", L"" VOXGATE_ENGINE_FILE L" is a copy of the front"});
  std::vector<std::wstring> skipped;
  // The detailed report names each skipped DLL together with what it is; the short report gives
  // the names only.
  for (const RejectedDll& dll : front.unreadable_dlls)
    skipped.push_back(dll.name + L", " + image_kind_text(dll.kind, dll.machine));
  if (!skipped.empty()) lines->push_back({L"Skipped", joined(skipped)});
}

void add_engine(const CheckFacts& facts, std::vector<FactLine>* lines) {
  const EngineProbe& engine = facts.load.engine;
  // An empty engine path is reported as the front's folder path being too long, and nothing more
  // is said about the engine.
  if (engine.path.empty()) {
    lines->push_back({L"Engine", L"none, since the front's folder path is too long"});
    return;
  }
  lines->push_back({L"Engine", engine.path});
  std::wstring file;
  if (!engine.file.exists)
    file = L"missing";
  else if (!engine.file.readable)
    file = L"cannot be read, " + system_error_text(engine.file.error);
  else if (facts.engine_is_front)
    file = L"a copy of the front, not the engine";
  else
    file = image_kind_text(engine.file.image.kind, engine.file.image.machine);
  lines->push_back({L"Engine file", file});
  // Libraries and entry points are listed only for an engine that is a 32-bit DLL and not a copy
  // of the front; otherwise the section ends with the file line.
  if (engine.file.image.kind != ImageKind::kDll32 || facts.engine_is_front) return;
  for (const LibraryFinding& finding : facts.load.libraries)
    lines->push_back({L"Library " + from_ansi(finding.name), library_text(finding)});
  std::vector<std::wstring> lacking;
  // The lacking names come from the engine's export table here, while the count comes from
  // facts.entry_points; with 10 of N exported, the line reads "10 of N; it lacks" followed by the
  // missing names.
  for (const char* name : voxgate::kEngineEntryNames)
    if (!exports_name(engine.file.image, name)) lacking.push_back(from_ansi(name));
  const std::wstring of = L" of " + std::to_wstring(voxgate::kSlotCount);
  lines->push_back({L"Engine entry points", lacking.empty()
                                                ? L"all " + std::to_wstring(voxgate::kSlotCount)
                                                : std::to_wstring(facts.entry_points) + of +
                                                      L"; it lacks " + joined(lacking)});
}

// What is stored, in plain words: "150 percent", "not set", or the stored text without its
// registry type and why the front counts it as 100.
std::wstring plain_stored(const SettingReport& setting) {
  // A usable stored factor of 1.5 gives "150 percent" through short_number. An unusable value is
  // given as its stored text without the registry type, followed by the reason.
  if (!setting.stored_value) return L"not set";
  if (setting.unusable_because.empty()) return short_number(setting.factor * 100.0) + L" percent";
  return without_details(setting.stored) + L", which counts as 100 percent because " +
         setting.unusable_because;
}

// The detailed line with its stored value told in plain words; what plays stays as it is.
std::wstring plain_setting_line(const std::wstring& detailed, const SettingReport& setting) {
  // Everything from "; plays at " onward is kept as the detailed line has it; when that marker is
  // missing, only the plain stored words remain.
  const size_t plays = detailed.find(L"; plays at ");
  return plain_stored(setting) + (plays == std::wstring::npos ? L"" : detailed.substr(plays));
}

// Makes the same choice, in the same order, as the file line in add_engine, so the short and
// detailed reports agree about the engine file.
std::wstring engine_file_words(const CheckFacts& facts) {
  const EngineProbe& engine = facts.load.engine;
  if (!engine.file.exists) return L"missing";
  if (!engine.file.readable) return L"cannot be read, " + system_error_text(engine.file.error);
  if (facts.engine_is_front) return L"a copy of the front, not the engine";
  return image_kind_text(engine.file.image.kind, engine.file.image.machine);
}

void add_short_front(const CheckFacts& facts, std::vector<FactLine>* lines) {
  const FrontLocation& front = facts.front;
  const EngineProbe& engine = facts.load.engine;
  // The engine first: when the front does not load, the engine is most often why.
  if (engine.path.empty()) {
    lines->push_back({L"Engine", L"none, since the front's folder path is too long"});
  } else {
    lines->push_back({L"Engine", file_name_of(engine.path) + L", " + engine_file_words(facts)});
    // The count is given only when it falls short of kSlotCount, and only for an engine that is a
    // real 32-bit DLL and not the front.
    if (engine.file.image.kind == ImageKind::kDll32 && !facts.engine_is_front &&
        facts.entry_points < voxgate::kSlotCount)
      lines->push_back({L"Engine entry points", std::to_wstring(facts.entry_points) + L" of " +
                                                    std::to_wstring(voxgate::kSlotCount)});
  }
  lines->push_back(
      {L"Front", file_name_of(front.path) + (facts.front_version.empty()
                                                 ? L", no version given"
                                                 : L", version " + facts.front_version)});
  lines->push_back(front_loads_line(facts));
}

}  // namespace

// For kNoFrontInFolder the path is the folder itself; for every other result it is a file, and its
// folder is taken.
std::wstring checked_folder(const FrontLocation& front) {
  return front.result == FrontSearch::kNoFrontInFolder ? front.path : folder_of(front.path);
}

std::wstring without_details(std::wstring text) {
  // " (error 1114)" and " (SSE2)": the words before them say what they mean.
  for (const wchar_t* open : {L" (error ", L" (SSE2"}) {
    // After an erase the search restarts at the same position, because the text behind it has
    // moved left. "no, access denied (error 5)" becomes "no, access denied". Without a closing
    // parenthesis the search for that marker stops.
    for (size_t at = text.find(open); at != std::wstring::npos; at = text.find(open, at)) {
      const size_t close = text.find(L')', at);
      if (close == std::wstring::npos) break;
      text.erase(at, close + 1 - at);
    }
  }
  // "REG_SZ \"1.5\"" reads as "\"1.5\"": the type is the registry's word, not the user's.
  for (size_t at = text.find(L"REG_"); at != std::wstring::npos; at = text.find(L"REG_", at)) {
    // Skips "REG_", then capitals, digits and underscores, then at most one space. In "REG_SZ
    // \"1.5\"" the scan stops at the space, skips it, and 7 characters are erased, leaving
    // "\"1.5\"".
    size_t end = at + 4;
    while (end < text.size() &&
           (std::iswupper(text[end]) || std::iswdigit(text[end]) || text[end] == L'_'))
      ++end;
    if (end < text.size() && text[end] == L' ') ++end;
    text.erase(at, end - at);
  }
  return text;
}

std::vector<FactLine> short_fact_lines(const CheckFacts& facts) {
  const FrontLocation& front = facts.front;
  std::vector<FactLine> lines;
  // A missing path gets no Folder line, because there is no folder to name.
  if (front.result != FrontSearch::kPathMissing)
    lines.push_back({L"Folder", checked_folder(front)});
  if (front.result == FrontSearch::kFound) add_short_front(facts, &lines);
  if (front.engine_file_is_front && front.result != FrontSearch::kFound)
    lines.push_back({L"Engine", L"" VOXGATE_ENGINE_FILE L" is a copy of the front"});
  if (!front.other_fronts.empty())
    lines.push_back({L"Other fronts in this folder", joined(front.other_fronts)});
  if (!front.engine_libraries.empty())
    lines.push_back({L"Engine libraries in this folder", joined(front.engine_libraries)});
  std::vector<std::wstring> skipped;
  for (const RejectedDll& dll : front.unreadable_dlls) skipped.push_back(dll.name);
  if (!skipped.empty()) lines.push_back({L"Skipped, not 32-bit DLLs", joined(skipped)});
  // In the short report the processor is mentioned only when it fails, and in words that do not
  // name the extension.
  if (!facts.load.processor_has_sse2)
    lines.push_back({L"Processor", L"lacks instructions that the front needs"});
  lines.push_back(
      {L"Speed", plain_setting_line(speed_fact(facts.settings.speed), facts.settings.speed)});
  lines.push_back(
      {L"Volume", plain_setting_line(volume_fact(facts.settings.volume), facts.settings.volume)});
  // Done last, so every line is stripped, including the settings and folder lines.
  for (FactLine& line : lines) line.text = without_details(line.text);
  return lines;
}

std::vector<FactLine> fact_lines(const CheckFacts& facts) {
  std::vector<FactLine> lines;
  add_front(facts, &lines);
  // The engine section needs a found front; otherwise add_front has already named what was given.
  if (facts.front.result == FrontSearch::kFound) add_engine(facts, &lines);
  lines.push_back({L"Processor", facts.load.processor_has_sse2
                                     ? L"has SSE2, which the front needs"
                                     : L"lacks SSE2, which the front needs"});
  lines.push_back({L"Settings", settings_key_name() +
                                    (facts.settings.key_present ? L"" : L", which is not there")});
  lines.push_back({L"Speed", speed_fact(facts.settings.speed)});
  lines.push_back({L"Volume", volume_fact(facts.settings.volume)});
  lines.push_back({L"Settings note",
                   L"an application that calls setboost or setvolume sets "
                   L"speed and volume itself"});
  // VOXTOOLS_VERSION is narrow text, so it is widened with from_ansi.
  lines.push_back({L"Checked by", L"voxgate-setup " + from_ansi(VOXTOOLS_VERSION)});
  return lines;
}

}  // namespace voxgate_setup
