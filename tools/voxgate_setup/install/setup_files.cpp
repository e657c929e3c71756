/*
 * Classifies DLLs from their bytes and surveys a folder for install. examine reads a file through
 * FolderOps and turns read errors into kMissing or kUnreadable, otherwise it asks dll_kind, which
 * parses the PE image. survey runs examine over each DLL the folder lists, and name_list joins
 * names for reports.
 */
#include "install/setup_files.h"

#include "plumbing/ascii_case.h"
#include "plumbing/front_exports.h"
#include "plumbing/pe_image.h"
#include "voxgate.h"

namespace voxgate_setup {

// The empty wide literal placed before the macro's narrow literal makes the concatenated string
// wide.
const wchar_t kEngineName[] = L"" VOXGATE_ENGINE_FILE;
const wchar_t kPackageFrontName[] = L"voxgate.dll";
const wchar_t kEngineTemp[] = L"voxgate-setup-engine.tmp";
const wchar_t kFrontTemp[] = L"voxgate-setup-front.tmp";

DllKind dll_kind(const Bytes& bytes) {
  const PeImage image = read_pe_image(bytes.data(), bytes.size());
  if (image.kind != ImageKind::kDll32) return DllKind::kNotDll32;
  // This check comes before the spcSynSpeak check because a front exports spcSynSpeak too, as the
  // test front_dll does; in the other order every front would be taken for an engine.
  if (is_front(image)) return DllKind::kFront;
  return exports_name(image, "spcSynSpeak") ? DllKind::kEngine : DllKind::kOtherDll;
}

FileFacts examine(FolderOps& folder, const std::wstring& name) {
  FileFacts facts;
  facts.error = folder.read(name, &facts.bytes);
  // A missing folder counts as a missing file, not as an unreadable one.
  if (facts.error == kFileNotFound || facts.error == kPathNotFound)
    facts.kind = DllKind::kMissing;
  else if (facts.error != 0)
    facts.kind = DllKind::kUnreadable;
  else
    facts.kind = dll_kind(facts.bytes);
  return facts;
}

bool same_name(const std::wstring& a, const std::wstring& b) {
  return same_ascii_case_folded(a, b);
}

FolderSurvey survey(FolderOps& folder) {
  FolderSurvey found;
  for (const std::wstring& name : folder.dll_names()) {
    // The file already under the engine name is skipped, so an original that was kept aside never
    // becomes a second candidate.
    if (same_name(name, kEngineName)) continue;
    const DllKind kind = examine(folder, name).kind;
    if (kind == DllKind::kEngine) found.engines.push_back(name);
    // A front under the package's own name is a copy of the package, not an installed front, so
    // the folder form does not take it as a target.
    if (kind == DllKind::kFront && !same_name(name, kPackageFrontName))
      found.fronts.push_back(name);
  }
  return found;
}

std::wstring name_list(const std::vector<std::wstring>& names) {
  std::wstring list;
  for (size_t i = 0; i < names.size(); ++i) {
    // For a, b, c: i=1 adds ", b" and i=2 adds " and c", because i+1 equals the size; a single
    // name gets no separator and an empty list gives "".
    if (i > 0) list += i + 1 == names.size() ? L" and " : L", ";
    list += names[i];
  }
  return list;
}

}  // namespace voxgate_setup
