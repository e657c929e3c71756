/*
 * Turns a Windows file error and a phrase for the failed action into a reason sentence and
 * matching advice for the report, and words a shortage of space in kilobytes.
 */
#include "install/file_error_words.h"

namespace voxgate_setup {
namespace {

std::wstring number(uint64_t n) { return std::to_wstring(n); }

// Whole kilobytes, rounded up, so that a few bytes never read as zero.
std::wstring kilobytes(uint64_t bytes) { return number((bytes + 1023) / 1024) + L" kilobytes"; }

// Appended after a comma, so the advice ends "..., then run the command again."
constexpr wchar_t kAgain[] = L" then run the command again.";

}  // namespace

ErrorWords file_error_words(FileError error, const std::wstring& doing) {
  // For error 112 and doing "write a copy of speechif.dll" the reason reads "could not write a
  // copy of speechif.dll because the disk is full (error 112)".
  const std::wstring code = L" (error " + number(error) + L")";
  const std::wstring failed = L"could not " + doing;
  switch (error) {
    // The three codes for a file that another program holds open share one wording.
    case kSharingViolation:
    case kLockViolation:
    case kUserMappedFile:
      return {
          failed + L" because a program has it open" + code,
          L"The application has it loaded: close the application first," + std::wstring(kAgain)};
    case kAccessDenied:
      return {failed + L" because Windows denied access" + code,
              L"Changing files in this folder needs administrator rights: open the command prompt "
              L"with Run as administrator," +
                  std::wstring(kAgain)};
    case kFileReadOnly:
      return {failed + L" because the file is marked read-only" + code,
              L"Clear Read-only in the file's Properties, or run attrib -r with its path," +
                  std::wstring(kAgain)};
    case kDiskFull:
    case kHandleDiskFull:
      return {failed + L" because the disk is full" + code,
              L"Free some space on that drive," + std::wstring(kAgain)};
    case kWriteProtected:
      return {failed + L" because the disk is write-protected" + code,
              L"Install on a disk that can be written to."};
    case kFileNotFound:
    case kPathNotFound:
      return {failed + L" because the file is not there" + code,
              L"Check the path, then run the command again."};
    // Any other code, kAlreadyExists included, gets the general wording with its number.
    default:
      return {failed + L": Windows reported an error" + code,
              L"Try the command again; if it fails the same way, follow the manual steps in "
              L"INSTALL.txt."};
  }
}

ErrorWords disk_space_words(uint64_t needed, uint64_t free) {
  // With rounding up, 65537 bytes read as 65 kilobytes: (65537 + 1023) / 1024 = 65.
  return {L"the disk is too full: this needs " + kilobytes(needed) + L" and only " +
              kilobytes(free) + L" are free",
          L"Free some space on that drive," + std::wstring(kAgain)};
}

}  // namespace voxgate_setup
