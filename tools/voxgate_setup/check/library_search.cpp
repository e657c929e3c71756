/*
 * Walks the engine's imports breadth first, placing each library where the loader would search for
 * it, and reads the libraries found beside the engine or on PATH to check them. Search takes its
 * folders once, from the system and the PATH variable. FileBudget counts every file read,
 * including those read while following forwarders. ForwardTargets lets forwarder_chain look
 * libraries up through that same Search and budget. find_libraries drives the walk with a queue of
 * Pending modules and a set of names already taken, so each library name, in any letter case,
 * gives one finding.
 */
#include "check/library_search.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <deque>
#include <set>

#include "check/forwarder_chain.h"
#include "check/front_locator.h"
#include "plumbing/file_paths.h"
#include "plumbing/pe_file.h"
#include "plumbing/text_output.h"

namespace voxgate_setup {
namespace {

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
  // An empty folder stays empty so that found_in can skip it; "C:\bin" becomes "C:\bin\", and
  // "C:\bin\" is left as it is.
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

std::wstring system_folder(UINT (*get)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH] = {};
  const UINT n = get(buffer, MAX_PATH);
  // The call returns the length copied, the size needed when MAX_PATH is too small, or 0 on
  // failure. Only a length below MAX_PATH is a whole path; anything else gives an empty folder,
  // which the search skips.
  return n > 0 && n < MAX_PATH ? with_slash(buffer) : std::wstring();
}

UINT get_system_directory(LPWSTR buffer, UINT size) { return GetSystemDirectoryW(buffer, size); }
UINT get_windows_directory(LPWSTR buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); }

std::vector<std::wstring> path_folders() {
  std::vector<std::wstring> folders;
  const DWORD n = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (n == 0) return folders;
  std::wstring path(n, L'\0');
  // The first call gives the size with its terminating null and the second the characters copied
  // without it, so the resize drops the null.
  path.resize(GetEnvironmentVariableW(L"PATH", &path[0], n));
  size_t start = 0;
  // Splits at each semicolon and drops empty pieces, so "C:\bin;;D:\x\;" gives "C:\bin\" and
  // "D:\x\". The loop ends once start passes one beyond the last character.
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
  return lowered.rfind(L"api-ms-", 0) == 0 || lowered.rfind(L"ext-ms-", 0) == 0;
}

class Search {
 public:
  explicit Search(const std::wstring& engine_folder)
      : engine_folder_(engine_folder),
        system_({system_folder(get_system_directory), system_folder(get_windows_directory)}),
        path_(path_folders()) {}

  // Tries the places in a fixed order and stops at the first hit: an API set name, then the
  // engine's folder, then the system and Windows folders, then each PATH folder in order. A name
  // found nowhere keeps kMissing with an empty path.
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

// The files the search reads, counted against kMaxLibraryFilesRead.
class FileBudget {
 public:
  // The file's image; kind kNotExecutable, with `read` false, once the budget is spent.
  PeFile read(const std::wstring& path, bool* read) {
    *read = files_read_ < kMaxLibraryFilesRead;
    if (!*read) return PeFile{};
    ++files_read_;
    return read_pe_file(path);
  }

 private:
  size_t files_read_ = 0;
};

// The libraries that forwarders name, found as the loader finds them: the library being checked
// is at hand, and the last one read is kept, so that a chain between two libraries reads each
// once.
class ForwardTargets : public ForwardedLibraries {
 public:
  ForwardTargets(const Search& search, FileBudget& budget, const std::string& at_hand_name,
                 const PeImage& at_hand)
      : search_(search),
        budget_(budget),
        at_hand_name_(lower(from_ansi(at_hand_name))),
        at_hand_(at_hand) {}

  Found find(const std::string& library, const PeImage** image) override {
    const std::wstring name = lower(from_ansi(library));
    // The library under check is answered from the image already read, without a search and
    // without spending the budget.
    if (name == at_hand_name_) {
      *image = &at_hand_;
      return Found::kImage;
    }
    // Only one other image is kept. A new name replaces it, while a repeated lookup of the kept
    // name reads nothing. System and missing libraries are not kept, so they are searched again
    // each time they are named.
    if (name != kept_name_) {
      const LibraryFinding where = search_.find(library, L"");
      if (where.place == LibraryPlace::kSystem) return Found::kSystem;
      if (where.place == LibraryPlace::kMissing) return Found::kMissing;
      bool read = false;
      kept_ = budget_.read(where.path, &read).image;
      kept_name_ = name;
    }
    // Anything but a 32-bit DLL, including the empty image of a read the budget refused, ends the
    // chain as not judged.
    if (kept_.kind != ImageKind::kDll32) return Found::kNotJudged;
    *image = &kept_;
    return Found::kImage;
  }

 private:
  const Search& search_;
  FileBudget& budget_;
  std::wstring at_hand_name_;
  const PeImage& at_hand_;
  std::wstring kept_name_;
  PeImage kept_;
};

// Checks that `image` (the library found for `library`) gives what the module asks of it.
void check_functions(const Search& search, FileBudget& budget, const ImportedLibrary& library,
                     const PeImage& image, LibraryFinding* finding) {
  ForwardTargets targets(search, budget, library.name, image);
  for (const ImportedFunction& function : library.functions) {
    // A function that is not exported is recorded at once, and one exported as code needs nothing
    // more. Only a forwarded one is followed through the chain.
    if (!provides(image, function)) {
      finding->missing_functions.push_back(describe(function));
      continue;
    }
    if (forwarder_of(image, function) == nullptr) continue;
    const ForwardResult result = follow_forwarders(library.name, image, function, targets);
    switch (result.end) {
      case ForwardEnd::kCode:
        break;
      case ForwardEnd::kMissingLibrary:
        finding->missing_functions.push_back(describe(function) + " (forwarded to " +
                                             result.library + ", which is missing)");
        break;
      case ForwardEnd::kMissingFunction:
        finding->missing_functions.push_back(describe(function) + " (forwarded to " +
                                             result.library + ", which lacks it)");
        break;
      case ForwardEnd::kLoop:
      case ForwardEnd::kTooLong:
        finding->looping_functions.push_back(describe(function));
        break;
    }
  }
}

// A module whose imports are still to be followed: read again when its turn comes, so that the
// queue holds names, not images.
struct Pending {
  std::wstring module_name;
  std::wstring path;
};

}  // namespace

// A library that was never read, because it lies in a system folder or came after the budget was
// spent, keeps the default kind kDll32 and empty function lists. Such a finding is a problem only
// when it is missing.
bool is_problem(const LibraryFinding& finding) {
  return finding.place == LibraryPlace::kMissing || finding.kind != ImageKind::kDll32 ||
         !finding.missing_functions.empty() || !finding.looping_functions.empty();
}

bool has_forwarder_loop(const std::vector<LibraryFinding>& findings) {
  for (const LibraryFinding& finding : findings)
    if (!finding.looping_functions.empty()) return true;
  return false;
}

std::vector<LibraryFinding> find_libraries(const std::wstring& engine_path, const PeImage& engine) {
  const Search search(folder_of(engine_path));
  FileBudget budget;
  std::vector<LibraryFinding> findings;
  // The engine's own name counts as seen, so an import of that name, in any case, makes no finding
  // and is not queued.
  std::set<std::wstring> seen = {lower(file_name_of(engine_path))};
  // An empty path marks the engine, whose image the caller already holds.
  std::deque<Pending> pending = {{file_name_of(engine_path), L""}};
  while (!pending.empty() && findings.size() < kMaxLibraries) {
    const Pending module = std::move(pending.front());
    pending.pop_front();
    bool read = true;
    PeFile file;
    // Once the budget is spent the file comes back empty, so its image has no imports and the
    // module adds nothing.
    if (!module.path.empty()) file = budget.read(module.path, &read);
    const PeImage& image = module.path.empty() ? engine : file.image;
    for (const ImportedLibrary& library : image.imports) {
      if (findings.size() == kMaxLibraries) break;
      // Each name is taken once for the whole walk, so needed_by is the first importer in
      // breadth-first order. For example, the engine imports a.dll, found beside it, and a.dll
      // imports B.dll from PATH. The findings are a.dll, needed by the engine, then B.dll, needed
      // by a.dll.
      if (!seen.insert(lower(from_ansi(library.name))).second) continue;
      LibraryFinding finding = search.find(library.name, module.module_name);
      // System libraries are the system's business; the engine's own ones are read through.
      if (finding.place == LibraryPlace::kBesideEngine || finding.place == LibraryPlace::kOnPath) {
        const PeFile found = budget.read(finding.path, &read);
        if (read) {
          finding.kind = found.readable ? found.image.kind : ImageKind::kNotExecutable;
          finding.machine = found.image.machine;
          // Only a readable 32-bit DLL has its functions checked and its own imports queued. Any
          // other file stays as a finding whose kind is_problem rejects.
          if (finding.kind == ImageKind::kDll32) {
            check_functions(search, budget, library, found.image, &finding);
            pending.push_back({from_ansi(library.name), finding.path});
          }
        }
      }
      findings.push_back(std::move(finding));
    }
  }
  return findings;
}

}  // namespace voxgate_setup
