/*
 * Works out, from files alone, where the loader would find each library in the engine's import
 * graph, walking it breadth-first. API-set names count as system libraries. Other names are looked
 * for beside the engine, then in the system and Windows folders, then on PATH, and are missing
 * otherwise. Libraries found beside the engine or on PATH are parsed, checked for every function
 * imported from them and, when they are 32-bit DLLs, queued so that their own imports are walked
 * too. System libraries are never read.
 */
#include "library_search.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <deque>
#include <set>

#include "file_paths.h"
#include "front_locator.h"
#include "pe_file.h"
#include "text_output.h"

namespace voxgate_setup {
namespace {

// Checked only before a module is taken from the queue, so the imports of the last module expanded
// can carry the list past this count.
constexpr size_t kMaxLibraries = 256;  // a bound for import chains that never end

// Case folding for the seen set, so that KERNEL32.dll and kernel32.DLL count as one library.
std::wstring lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

bool is_file(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring with_slash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

// Gives an empty string when the call fails (it returns 0) or the buffer is too small (it then
// returns the size it needs, at least MAX_PATH); found_in skips such empty entries.
std::wstring system_folder(UINT (*get)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH] = {};
  const UINT n = get(buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? with_slash(buffer) : std::wstring();
}

// Wrappers that give both calls one plain function type, which system_folder takes.
UINT get_system_directory(LPWSTR buffer, UINT size) { return GetSystemDirectoryW(buffer, size); }
UINT get_windows_directory(LPWSTR buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); }

std::vector<std::wstring> path_folders() {
  std::vector<std::wstring> folders;
  // With no buffer the call returns the size needed including the terminating zero; the second
  // call returns the length without it, and the resize drops the zero.
  const DWORD n = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (n == 0) return folders;
  std::wstring path(n, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", &path[0], n));
  size_t start = 0;
  // The <= lets the text after the last semicolon be taken. For "a;;b": "a" at 0, an empty piece
  // at 2 is dropped, "b" at 3, then start is 5 and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    if (end > start) folders.push_back(with_slash(path.substr(start, end - start)));
    start = end + 1;
  }
  return folders;
}

// Names that the system resolves without a file of that name (API sets).
bool is_api_set(const std::string& name) {
  const std::wstring lowered = lower(from_ansi(name));
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  return lowered.rfind(L"api-ms-", 0) == 0 || lowered.rfind(L"ext-ms-", 0) == 0;
}

class Search {
 public:
  // The system folder comes before the Windows folder; PATH is read once, here.
  explicit Search(const std::wstring& engine_folder)
      : engine_folder_(engine_folder),
        system_({system_folder(get_system_directory), system_folder(get_windows_directory)}),
        path_(path_folders()) {}

  // The places are tried in order and the first hit wins, so a library both beside the engine and
  // in the system folder counts as beside the engine. With no hit, place stays kMissing and path
  // stays empty.
  LibraryFinding find(const std::string& name, const std::wstring& needed_by) const {
    LibraryFinding finding;
    finding.name = name;
    finding.needed_by = needed_by;
    const std::wstring file = from_ansi(name);
    if (is_api_set(name)) {
      finding.place = LibraryPlace::kSystem;
    } else if (is_file(engine_folder_ + file)) {
      finding.place = LibraryPlace::kBesideEngine;
      finding.path = engine_folder_ + file;
    } else if (found_in(system_, file, &finding.path)) {
      finding.place = LibraryPlace::kSystem;
    } else if (found_in(path_, file, &finding.path)) {
      finding.place = LibraryPlace::kOnPath;
    }
    return finding;
  }

 private:
  static bool found_in(const std::vector<std::wstring>& folders, const std::wstring& file,
                       std::wstring* path) {
    for (const std::wstring& folder : folders)
      if (!folder.empty() && is_file(folder + file)) {
        *path = folder + file;
        return true;
      }
    return false;
  }

  std::wstring engine_folder_;
  std::vector<std::wstring> system_;
  std::vector<std::wstring> path_;
};

// A module whose imports are still to be walked: its name, reported as needed_by, and its parsed
// image.
struct Pending {
  std::wstring module_name;
  PeImage image;
};

}  // namespace

// kind keeps its kDll32 default unless the file was read, so a system library or API set is a
// problem only when it is missing.
bool is_problem(const LibraryFinding& finding) {
  return finding.place == LibraryPlace::kMissing || finding.kind != ImageKind::kDll32 ||
         !finding.missing_functions.empty();
}

std::vector<LibraryFinding> find_libraries(const std::wstring& engine_path, const PeImage& engine) {
  const Search search(folder_of(engine_path));
  std::vector<LibraryFinding> findings;
  // The engine's own name is seeded, so an import naming the engine is neither reported nor read
  // again.
  std::set<std::wstring> seen = {lower(file_name_of(engine_path))};
  std::deque<Pending> pending;
  pending.push_back({file_name_of(engine_path), engine});
  while (!pending.empty() && findings.size() < kMaxLibraries) {
    const Pending module = std::move(pending.front());
    pending.pop_front();
    for (const ImportedLibrary& library : module.image.imports) {
      // A name seen from any earlier module is skipped: each library is reported once, under its
      // first importer. The functions that later importers take from it are not checked.
      if (!seen.insert(lower(from_ansi(library.name))).second) continue;
      LibraryFinding finding = search.find(library.name, module.module_name);
      // System libraries are the system's business; the engine's own ones are read through.
      if (finding.place == LibraryPlace::kBesideEngine || finding.place == LibraryPlace::kOnPath) {
        const PeFile file = read_pe_file(finding.path);
        // A file that exists but cannot be opened counts as not executable.
        finding.kind = file.readable ? file.image.kind : ImageKind::kNotExecutable;
        finding.machine = file.image.machine;
        // Only a 32-bit DLL has its functions checked and its own imports queued. It is queued
        // under the name as imported, not under the found file's name.
        if (finding.kind == ImageKind::kDll32) {
          for (const ImportedFunction& function : library.functions)
            if (!provides(file.image, function))
              finding.missing_functions.push_back(describe(function));
          pending.push_back({from_ansi(library.name), file.image});
        }
      }
      findings.push_back(std::move(finding));
    }
  }
  return findings;
}

}  // namespace voxgate_setup
