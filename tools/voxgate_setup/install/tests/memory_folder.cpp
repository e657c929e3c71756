/*
 * Holds a folder in memory behind the install's file operations, with faults chosen by counting
 * changes. Each write, rename, replace or remove first asks next_change for its fate, and the
 * count runs over the folder's whole life. After any change that touches files, check_watched
 * looks for the watched bytes whole in some file. A crash is sticky: every later change and load
 * proof fails until restart clears it. Names are matched with same_name, so lookups go by a linear
 * scan rather than by the map's key order.
 */
#include "memory_folder.h"

#include "install/setup_files.h"

namespace setup_test {
namespace {

constexpr FileError kNotReady = 21;  // ERROR_NOT_READY: what a dead machine would say

bool ends_with_dll(const std::wstring& name) {
  // The size check comes before substr, so names shorter than four characters are simply not
  // libraries.
  return name.size() >= 4 && voxgate_setup::same_name(name.substr(name.size() - 4), L".dll");
}

}  // namespace

// The change count is not reset, so fault indexes set after restart are compared with the running
// total.
void MemoryFolder::restart() {
  crashed_ = false;
  fail_change = -1;
  crash_change = -1;
}

// The first entry in key order whose name matches wins.
MemoryFolder::Files::iterator MemoryFolder::find(const std::wstring& name) {
  for (auto it = files_.begin(); it != files_.end(); ++it)
    if (voxgate_setup::same_name(it->first, name)) return it;
  return files_.end();
}

MemoryFolder::Fate MemoryFolder::next_change() {
  // Example: with crash_change 2, changes 0 and 1 happen, 2 crashes, and 3 onward crash too
  // because crashed_ stays set.
  const int index = changes++;
  if (crashed_ || index == crash_change) {
    crashed_ = true;
    return Fate::kCrashed;
  }
  return index == fail_change ? Fate::kFails : Fate::kHappens;
}

void MemoryFolder::check_watched() {
  // With no watched bytes set, nothing is checked.
  if (watched.empty()) return;
  for (const auto& file : files_)
    if (file.second == watched) return;
  watched_lost = true;
}

std::vector<std::wstring> MemoryFolder::dll_names() {
  std::vector<std::wstring> names;
  for (const auto& file : files_)
    if (ends_with_dll(file.first)) names.push_back(file.first);
  return names;
}

FileError MemoryFolder::read(const std::wstring& name, Bytes* bytes) {
  const auto error = read_errors.find(name);
  if (error != read_errors.end()) return error->second;
  const auto it = find(name);
  if (it == files_.end()) return voxgate_setup::kFileNotFound;
  *bytes = it->second;
  return 0;
}

FileError MemoryFolder::open_for_change(const std::wstring& name) {
  // The count advances even for a missing file, so open_results is used per call, not per
  // successful open.
  const size_t index = static_cast<size_t>(opens++);
  if (find(name) == files_.end()) return voxgate_setup::kFileNotFound;
  return index < open_results.size() ? open_results[index] : 0;
}

FileError MemoryFolder::write_flushed(const std::wstring& name, const Bytes& bytes) {
  const Fate fate = next_change();
  if (fate != Fate::kHappens) {
    // Cut short: the file is there, with only part of what was to be written.
    auto it = find(name);
    // A missing file is created, so a failed or cut-short write of 10 bytes leaves a 5-byte file.
    Bytes& file = it == files_.end() ? files_[name] : it->second;
    file.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    check_watched();
    return fate == Fate::kCrashed ? kNotReady : fail_error;
  }
  auto it = find(name);
  if (it == files_.end())
    files_[name] = bytes;
  else
    it->second = bytes;
  check_watched();
  return 0;
}

FileError MemoryFolder::rename(const std::wstring& from, const std::wstring& to) {
  const Fate fate = next_change();
  if (fate != Fate::kHappens) return fate == Fate::kCrashed ? kNotReady : fail_error;
  const auto source = find(from);
  if (source == files_.end()) return voxgate_setup::kFileNotFound;
  // Unlike replace, rename never overwrites an existing target.
  if (find(to) != files_.end()) return voxgate_setup::kAlreadyExists;
  Bytes bytes = std::move(source->second);
  files_.erase(source);
  files_[to] = std::move(bytes);
  check_watched();
  return 0;
}

FileError MemoryFolder::replace(const std::wstring& from, const std::wstring& to) {
  const Fate fate = next_change();
  if (fate != Fate::kHappens) return fate == Fate::kCrashed ? kNotReady : fail_error;
  const auto source = find(from);
  if (source == files_.end()) return voxgate_setup::kFileNotFound;
  Bytes bytes = std::move(source->second);
  files_.erase(source);
  const auto target = find(to);
  if (target != files_.end())
    target->second = std::move(bytes);
  else
    files_[to] = std::move(bytes);
  check_watched();
  return 0;
}

FileError MemoryFolder::remove(const std::wstring& name) {
  const Fate fate = next_change();
  if (fate != Fate::kHappens) return fate == Fate::kCrashed ? kNotReady : fail_error;
  const auto it = find(name);
  if (it == files_.end()) return voxgate_setup::kFileNotFound;
  files_.erase(it);
  check_watched();
  return 0;
}

LoadProof MemoryFolder::prove_load(const std::wstring& name) {
  // The name and folder are recorded before the crash check, so proofs asked for after a crash
  // still show in proved.
  const size_t index = static_cast<size_t>(proofs_run++);
  proved.push_back(name);
  proved_files.push_back(files_);
  if (crashed_) return {false, L"the machine stopped"};
  return index < proofs.size() ? proofs[index] : LoadProof{true, L""};
}

}  // namespace setup_test
