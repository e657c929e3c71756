/*
 * Carries out one install run in a folder through FolderOps. install builds an Installer, and run
 * settles the target's name, searching the folder when none is given. It classifies the target
 * with examine and goes to over_engine for a first install, or to over_front when the target
 * already is a front. The checks may_change and has_space come before the first write. Then
 * keep_original, stage_front and prove_load follow in order, and put_original_back runs when the
 * load fails. Refusals are written into outcome_ by refuse, and notes gathered on the way are
 * appended only after a success.
 */
#include "install/install_plan.h"

#include "install/file_error_words.h"
#include "install/setup_files.h"

namespace voxgate_setup {
namespace {

// Room kept free beyond the files themselves, for the folder's own records.
constexpr uint64_t kSpaceMargin = uint64_t{64} * 1024;

// refuse puts this in front of the reason on the first line of every refusal.
constexpr wchar_t kRefused[] = L"Not installed, nothing changed: ";
constexpr wchar_t kGetEngineBack[] =
    L"To get the original engine back, reinstall the application's speech engine (or the "
    L"application), then run install again.";

// Makes a wchar_t pointer into a string, so that + can join further text onto it.
std::wstring text(const wchar_t* words) { return words; }

// Used when voxgate2.dll holds an engine but nothing stands under the name the application loads.
std::wstring rename_back_advice(const std::wstring& name) {
  return L"If voxgate2.dll is the application's original engine, rename it back to " + name +
         L", then run install again.";
}

// One Installer serves one run. It keeps references to the caller's folder path and front bytes,
// so these must outlive it. outcome_ and notes_ grow as the run goes on.
class Installer {
 public:
  Installer(FolderOps& folder, const std::wstring& folder_path, const Bytes& front)
      : folder_(folder), folder_path_(folder_path), front_(front) {}

  SetupOutcome run(std::wstring name) {
    // When find_target fails it has already filled outcome_ with the refusal.
    if (name.empty() && !find_target(&name)) return outcome_;
    // A target under the kept engine's name is refused before any file is examined.
    if (same_name(name, kEngineName))
      return refuse(
          L"voxgate2.dll is the name an install gives the original engine, not the file "
          L"that the application loads.",
          L"Give the library that the application loads, such as speechif.dll.");
    const FileFacts target = examine(folder_, name);
    switch (target.kind) {
      case DllKind::kMissing:
        // The target is missing but the engine sits under its kept name: the rename step ran and
        // the front never arrived.
        if (examine(folder_, kEngineName).kind == DllKind::kEngine)
          return refuse(L"there is no file named " + name + L" in " + folder_path_ +
                            L", but there is a voxgate2.dll: an install by hand may have stopped "
                            L"halfway.",
                        rename_back_advice(name));
        return refuse(L"there is no file named " + name + L" in " + folder_path_ + L".",
                      L"Check the name: it is the speech engine library that the application "
                      L"loads.");
      case DllKind::kUnreadable:
        return refuse(file_error_words(target.error, L"read " + name));
      case DllKind::kNotDll32:
        return refuse(name +
                      L" is not a 32-bit Windows DLL, so it is not a speech engine "
                      L"library that the front can stand in for.");
      case DllKind::kOtherDll:
        return refuse(name +
                      L" does not export spcSynSpeak, so it is not a speech engine "
                      L"library that the front can stand in for.");
      case DllKind::kFront:
        return over_front(name, target);
      case DllKind::kEngine:
        return over_engine(name, target);
    }
    // Reached only for a kind that none of the cases names; the outcome is then still the default.
    return outcome_;
  }

 private:
  // The folder form: the one engine library of the folder, or the one front installed there.
  bool find_target(std::wstring* name) {
    const FolderSurvey found = survey(folder_);
    // Exactly one engine library and no front: a first install.
    if (found.engines.size() == 1 && found.fronts.empty()) {
      *name = found.engines.front();
      notes_.push_back(*name +
                       L" is the only speech engine library in this folder, so the front "
                       L"took its place.");
      return true;
    }
    // Exactly one front and no engine library: an upgrade or a repeated install.
    if (found.engines.empty() && found.fronts.size() == 1) {
      *name = found.fronts.front();
      notes_.push_back(L"Found " + *name +
                       L" in this folder: the speech front, installed "
                       L"earlier.");
      return true;
    }
    if (found.engines.empty() && found.fronts.empty()) {
      // With nothing else to stand in for, an engine under voxgate2.dll points to an interrupted
      // install by hand.
      if (examine(folder_, kEngineName).kind == DllKind::kEngine)
        refuse(L"the only speech engine library in " + folder_path_ +
                   L" is voxgate2.dll, the name an install gives the original: an install by "
                   L"hand may have stopped halfway.",
               rename_back_advice(L"the name the application loads"));
      else
        refuse(L"found no speech engine library in " + folder_path_ +
                   L": no 32-bit DLL there exports spcSynSpeak.",
               L"Give the path of the library that the application loads.");
      return false;
    }
    // Any other mix, such as two engines or one engine and one front, is refused, and the list
    // names the engines first.
    std::vector<std::wstring> all = found.engines;
    all.insert(all.end(), found.fronts.begin(), found.fronts.end());
    refuse(L"found more than one library in " + folder_path_ +
               L" that the front could stand in for: " + name_list(all) + L".",
           L"Give the path of the one that the application loads.");
    return false;
  }

  SetupOutcome over_front(const std::wstring& name, const FileFacts& target) {
    const FileFacts engine = examine(folder_, kEngineName);
    // The target is a front, so voxgate2.dll must still hold the original before anything is
    // changed.
    switch (engine.kind) {
      case DllKind::kMissing:
        return refuse(name +
                          L" is already a copy of the speech front, but the original engine, "
                          L"voxgate2.dll, is not in this folder.",
                      kGetEngineBack);
      case DllKind::kUnreadable:
        return refuse(file_error_words(engine.error, L"read voxgate2.dll"));
      case DllKind::kFront:
        return refuse(L"both " + name +
                          L" and voxgate2.dll are copies of the speech front, so the original "
                          L"engine is no longer in this folder.",
                      kGetEngineBack);
      case DllKind::kNotDll32:
        return refuse(
            L"voxgate2.dll in this folder is not a 32-bit Windows DLL, so it is not "
            L"the original engine.",
            kGetEngineBack);
      case DllKind::kEngine:
      // A 32-bit DLL without spcSynSpeak is accepted as the kept original here.
      case DllKind::kOtherDll:
        break;
    }
    // Byte for byte the package's front: only the load proof remains; any other front is replaced.
    if (target.bytes == front_) return already_installed(name);
    return upgrade(name, target);
  }

  SetupOutcome already_installed(const std::wstring& name) {
    // An install cut short after its last change arrives here too: the proof completes it.
    const LoadProof proof = folder_.prove_load(name);
    // A front that no longer loads is not left in place: the kept original goes back under the
    // target's name.
    if (!proof.loaded) return put_original_back(name, proof.why, L"Not installed any more: ");
    // Clears temporary files that an interrupted run may have left; the remove calls ignore their
    // errors.
    remove_leftovers();
    outcome_.lines = {L"Already installed, nothing changed: " + name + L" in " + folder_path_ +
                      L" is this package's speech front, and the original engine is beside it "
                      L"as voxgate2.dll."};
    add_notes();
    return outcome_;
  }

  SetupOutcome upgrade(const std::wstring& name, const FileFacts& target) {
    // The upgrade writes only the front, so only its size is checked against the free space.
    if (!may_change(name) || !has_space(front_.size())) return outcome_;
    if (!stage_front(front_, name)) return outcome_;
    const LoadProof proof = folder_.prove_load(name);
    if (proof.loaded) {
      remove_leftovers();
      outcome_.lines = {L"Upgraded: " + name + L" in " + folder_path_ +
                            L" is now this package's speech front; the original engine, "
                            L"voxgate2.dll, was not touched.",
                        L"The application uses the new front the next time it starts."};
      add_notes();
      return outcome_;
    }
    // The earlier front goes back the same way the new one came in.
    const FileError error = write_then_replace(target.bytes, name);
    // A front that did not load makes the run a refusal, whether or not the earlier front could be
    // put back.
    outcome_.exit_code = kExitRefused;
    if (error == 0) {
      outcome_.lines = {
          L"Not upgraded, everything put back as it was: the new front did not "
          L"load, so " +
              name + L" is the earlier front again.",
          L"Why: " + proof.why + L"."};
    } else {
      const ErrorWords words = file_error_words(error, L"put the earlier front back");
      outcome_.lines = {
          L"Upgrade failed, and the earlier front could not be put back: the new "
          L"front did not load, and then the command " +
              words.reason + L".",
          L"Why the new front did not load: " + proof.why + L".", words.advice,
          L"The original engine is untouched as voxgate2.dll. To use the "
          L"application without the front, run voxgate-setup uninstall with the "
          L"same path."};
    }
    return outcome_;
  }

  SetupOutcome over_engine(const std::wstring& name, const FileFacts& target) {
    const FileFacts engine = examine(folder_, kEngineName);
    // When voxgate2.dll already equals the target, steps 1 and 2 are skipped.
    bool engine_kept = false;  // voxgate2.dll already holds the original's bytes
    switch (engine.kind) {
      case DllKind::kMissing:
        break;
      case DllKind::kUnreadable:
        return refuse(file_error_words(engine.error, L"read voxgate2.dll"));
      // Covers every other kind of voxgate2.dll: its bytes decide first, so an exact copy of the
      // target is kept whatever examine called it.
      default:
        if (engine.bytes == target.bytes) {
          engine_kept = true;
          notes_.push_back(L"voxgate2.dll, a whole copy of " + name +
                           L" left by an install that was cut short, was taken as it is.");
        } else if (engine.kind == DllKind::kFront) {
          return refuse(
              L"voxgate2.dll in this folder is a copy of the speech front, not the "
              L"engine; " +
                  name + L" still is the original engine.",
              L"Delete voxgate2.dll, then run install again.");
        } else {
          return refuse(L"this folder already holds a voxgate2.dll that differs from " + name +
                            L", and installing would overwrite it.",
                        L"If it is left from an earlier install, find out which of the two files "
                        L"is the application's engine, move voxgate2.dll out of the folder, then "
                        L"run install again.");
        }
    }
    // For example, with a 200000-byte target, a 50000-byte front and no kept copy, 250000 bytes
    // are needed, and has_space asks for 315536 with the margin.
    const uint64_t needed = (engine_kept ? 0 : target.bytes.size()) + front_.size();
    if (!may_change(name) || !has_space(needed)) return outcome_;

    // Marks that this run made voxgate2.dll, so that a later failure removes only a copy it made
    // itself.
    bool made_engine = false;
    if (!engine_kept) {
      if (!keep_original(name, target.bytes)) return outcome_;
      made_engine = true;
    }
    // replace is one step, so a failure leaves the target as the original and the new copy can go.
    if (!stage_front(front_, name)) {
      if (made_engine) undo_engine_copy();
      return outcome_;
    }
    const LoadProof proof = folder_.prove_load(name);
    if (!proof.loaded)
      return put_original_back(name, proof.why, L"Not installed, everything put back as it was: ");
    remove_leftovers();
    outcome_.lines = {L"Installed: " + name + L" in " + folder_path_ +
                          L" is now the speech front, and the original engine is kept beside it "
                          L"as voxgate2.dll.",
                      L"The application uses the front the next time it starts. To undo this, "
                      L"run voxgate-setup uninstall with the same path.",
                      L"To set the speed, run voxgate-setup set speed 150 (in whole percent) in "
                      L"an ordinary command prompt."};
    add_notes();
    return outcome_;
  }

  // Steps 1 and 2: a flushed copy under a temporary name, then renamed to voxgate2.dll.
  bool keep_original(const std::wstring& name, const Bytes& original) {
    // A temporary copy left by an interrupted run is reused when it matches the target byte for
    // byte; otherwise it is written again.
    Bytes earlier;
    const bool copy_whole = folder_.read(kEngineTemp, &earlier) == 0 && earlier == original;
    if (!copy_whole) {
      const FileError error = folder_.write_flushed(kEngineTemp, original);
      if (error != 0) {
        // Drops a partly written copy; the target itself is still whole.
        folder_.remove(kEngineTemp);
        refuse(file_error_words(error, L"write a copy of " + name + L" in this folder"));
        return false;
      }
    }
    // Reached only when voxgate2.dll was missing, so the rename does not meet an existing file.
    const FileError error = folder_.rename(kEngineTemp, kEngineName);
    if (error != 0) {
      folder_.remove(kEngineTemp);
      refuse(file_error_words(error, L"rename the copy of " + name + L" to voxgate2.dll"));
      return false;
    }
    return true;
  }

  // Steps 3 and 4, also for an upgrade: the front flushed under a temporary name, then put in
  // place of the target in one step.
  bool stage_front(const Bytes& front, const std::wstring& name) {
    const FileError error = write_then_replace(front, name);
    if (error != 0) {
      // The target is unchanged, because replace either happened whole or not at all.
      folder_.remove(kFrontTemp);
      refuse(file_error_words(error, L"put the front in place of " + name));
      return false;
    }
    return true;
  }

  // Shared by the front's staging and by the upgrade's restore; a write error stops the process
  // before replace is tried.
  FileError write_then_replace(const Bytes& bytes, const std::wstring& name) {
    const FileError error = folder_.write_flushed(kFrontTemp, bytes);
    return error != 0 ? error : folder_.replace(kFrontTemp, name);
  }

  // After a refusal between the steps: the target still is the original, so the copy made by
  // this run goes again.
  void undo_engine_copy() {
    // When removal fails, this line follows the refusal's lines; a later install finds the copy
    // equal to the target and takes it as it is.
    if (folder_.remove(kEngineName) != 0)
      outcome_.lines.push_back(
          L"voxgate2.dll, the copy of the original that this run made, is "
          L"still in the folder; it does no harm, and the next install "
          L"takes it up.");
  }

  // Step 5 failed: voxgate2.dll goes back in place of the target in one step.
  SetupOutcome put_original_back(const std::wstring& name, const std::wstring& why,
                                 const wchar_t* verdict) {
    FileError error = 0;
    // Up to kBusyRetries + 1 tries on a sharing violation or access denied, each failure followed
    // by a pause, the last one included: about 3.3 seconds at most.
    for (unsigned attempt = 0; attempt <= kBusyRetries; ++attempt) {
      // The proof's process may still be letting go of the files.
      error = folder_.replace(kEngineName, name);
      if (error != kSharingViolation && error != kAccessDenied) break;
      folder_.pause(kBusyPauseMs);
    }
    outcome_.exit_code = kExitRefused;
    // After a successful replace, voxgate2.dll is gone and the target holds the original again.
    if (error == 0) {
      remove_leftovers();
      // Assignment drops any lines written before, so the report holds only this verdict.
      outcome_.lines = {text(verdict) + L"the front did not load, so " + name +
                            L" is the original engine again and the application works as before.",
                        L"Why: " + why + L"."};
      return outcome_;
    }
    const ErrorWords words = file_error_words(error, L"put the original back");
    outcome_.lines = {
        L"Install failed, and the original could not be put back: the front did not "
        L"load, and then the command " +
            words.reason + L".",
        L"Why the front did not load: " + why + L".", words.advice,
        L"The original engine is whole in voxgate2.dll. To put it back in place of " + name +
            L", run voxgate-setup uninstall with the same path."};
    return outcome_;
  }

  bool may_change(const std::wstring& name) {
    const FileError error = open_for_change_with_retry(folder_, name);
    if (error == 0) return true;
    refuse(file_error_words(error, L"change " + name));
    return false;
  }

  bool has_space(uint64_t bytes) {
    // For example, with 250000 bytes and the 65536-byte margin, at least 315536 bytes must be
    // free.
    const uint64_t needed = bytes + kSpaceMargin;
    const uint64_t free = folder_.free_bytes();
    if (free >= needed) return true;
    refuse(disk_space_words(needed, free));
    return false;
  }

  void remove_leftovers() {
    folder_.remove(kEngineTemp);
    folder_.remove(kFrontTemp);
  }

  SetupOutcome refuse(const std::wstring& why, const std::wstring& advice = L"") {
    outcome_.exit_code = kExitRefused;
    // The reason goes first and the advice right after it, ahead of any line already there; an
    // empty advice adds nothing.
    outcome_.lines.insert(outcome_.lines.begin(), kRefused + why);
    if (!advice.empty()) outcome_.lines.insert(outcome_.lines.begin() + 1, advice);
    return outcome_;
  }

  // Adds the full stop that the reason in ErrorWords lacks.
  SetupOutcome refuse(const ErrorWords& words) { return refuse(words.reason + L".", words.advice); }

  // Called only on success, so notes about how the target was found follow the verdict.
  void add_notes() { outcome_.lines.insert(outcome_.lines.end(), notes_.begin(), notes_.end()); }

  FolderOps& folder_;
  const std::wstring& folder_path_;
  const Bytes& front_;
  std::vector<std::wstring> notes_;
  SetupOutcome outcome_;
};

}  // namespace

// Retries a file held open for up to 11 tries and 10 pauses, about 3 seconds; unlike
// put_original_back, access denied is final at once.
FileError open_for_change_with_retry(FolderOps& folder, const std::wstring& name) {
  FileError error = 0;
  for (unsigned attempt = 0; attempt <= kBusyRetries; ++attempt) {
    error = folder.open_for_change(name);
    if (error != kSharingViolation && error != kLockViolation) break;
    // There is no pause after the last try, since nothing follows it.
    if (attempt < kBusyRetries) folder.pause(kBusyPauseMs);
  }
  return error;
}

SetupOutcome install(FolderOps& folder, const std::wstring& folder_path, const std::wstring& target,
                     const Bytes& package_front) {
  // The temporary Installer lives for this one expression, while the arguments it refers to are
  // still alive.
  return Installer(folder, folder_path, package_front).run(target);
}

}  // namespace voxgate_setup
