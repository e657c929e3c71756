// Follows an export that forwards to another library ("engcore.engcore_version", or
// "engcore.#7" by ordinal) from library to library, as the loader does when it binds an import,
// until the chain reaches code, a library that is the system's, a library or function that is not
// there, or a library and function it has passed before: a loop, on which the loader recurses
// until the process crashes. Portable: the libraries come through an interface.
#pragma once

#include <cstddef>
#include <string>

#include "plumbing/pe_image.h"

namespace voxgate_setup {

// Steps of one chain at most; a longer chain is no real DLL's either.
constexpr size_t kMaxForwarderSteps = 16;

// How the chain gets a library by the name that a forwarder gives it.
class ForwardedLibraries {
 public:
  enum class Found { kImage, kSystem, kMissing, kNotJudged };
  virtual ~ForwardedLibraries() = default;
  // kImage sets `image`, valid until the next call; kNotJudged for a file that is no 32-bit DLL,
  // cannot be read, or lies beyond what the search may read.
  virtual Found find(const std::string& library, const PeImage** image) = 0;
};

enum class ForwardEnd {
  kCode,             // it reaches code (or a system library, or a file not judged)
  kMissingLibrary,   // a library in the chain is not there
  kMissingFunction,  // a library in the chain lacks the function
  kLoop,             // the chain comes back to a library and function it has passed
  kTooLong,          // more than kMaxForwarderSteps steps
};

struct ForwardResult {
  ForwardEnd end = ForwardEnd::kCode;
  std::string library;  // where it ended: the library missing or lacking the function
};

// The library name and function of a forwarder's text; false for text that names neither.
bool parse_forwarder(const std::string& text, std::string* library, ImportedFunction* function);

// Where `function`, which `image` (of `library`) provides, leads.
ForwardResult follow_forwarders(const std::string& library, const PeImage& image,
                                const ImportedFunction& function, ForwardedLibraries& libraries);

}  // namespace voxgate_setup
