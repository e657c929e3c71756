/*
 * Resolves where an exported function really leads when its export forwards to another library.
 * parse_forwarder splits a forwarder's text into a library name and a function, either by name or
 * by ordinal. follow_forwarders repeats that split from library to library, getting each library
 * through ForwardedLibraries and remembering every library and function it has passed. It stops at
 * code, at a system library or a file it cannot judge, at a missing library or function, at a
 * loop, or once kMaxForwarderSteps is exceeded.
 */
#include "check/forwarder_chain.h"

#include <set>
#include <utility>

#include "plumbing/ascii_case.h"

namespace voxgate_setup {

bool parse_forwarder(const std::string& text, std::string* library, ImportedFunction* function) {
  // The loader splits at the last dot and adds ".dll" to a library named without an extension.
  const size_t dot = text.rfind('.');
  // "engcore.engcore_version" gives library "engcore.dll" and the name "engcore_version"; text
  // with no dot, a leading dot or a trailing dot names nothing.
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  *library = text.substr(0, dot);
  // ".dll" is added only when no dot is left, so "a.b.func" keeps "a.b" as the library.
  if (library->find('.') == std::string::npos) *library += ".dll";
  const std::string name = text.substr(dot + 1);
  *function = ImportedFunction{};
  if (name[0] != '#') {
    function->name = name;
    return true;
  }
  // "#7" gives ordinal 7; one to five digits are allowed, and anything above 0xFFFF is rejected.
  if (name.size() < 2 || name.size() > 6) return false;
  uint32_t ordinal = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    ordinal = ordinal * 10 + static_cast<uint32_t>(name[i] - '0');
  }
  if (ordinal > 0xFFFF) return false;
  function->ordinal = ordinal;
  return true;
}

ForwardResult follow_forwarders(const std::string& library, const PeImage& image,
                                const ImportedFunction& function, ForwardedLibraries& libraries) {
  // Library names are lowercased in the passed set, so a chain that comes back with different
  // letter case is still seen as a loop.
  std::set<std::pair<std::string, std::string>> passed = {
      {ascii_lower(library), describe(function)}};
  const std::string* forwarder = forwarder_of(image, function);
  for (size_t step = 0; forwarder != nullptr; ++step) {
    std::string next;
    ImportedFunction wanted;
    if (!parse_forwarder(*forwarder, &next, &wanted))
      return {ForwardEnd::kMissingFunction, *forwarder};
    // The step limit is tested after parsing, so a chain that is too long reports the library it
    // would have gone to next.
    if (step == kMaxForwarderSteps) return {ForwardEnd::kTooLong, next};
    if (!passed.insert({ascii_lower(next), describe(wanted)}).second)
      return {ForwardEnd::kLoop, next};
    const PeImage* found = nullptr;
    switch (libraries.find(next, &found)) {
      case ForwardedLibraries::Found::kImage:
        break;
      case ForwardedLibraries::Found::kSystem:
      // A system library or a file that cannot be judged is not followed further and counts as
      // reaching code.
      case ForwardedLibraries::Found::kNotJudged:
        return {ForwardEnd::kCode, next};
      case ForwardedLibraries::Found::kMissing:
        return {ForwardEnd::kMissingLibrary, next};
    }
    if (!provides(*found, wanted)) return {ForwardEnd::kMissingFunction, next};
    forwarder = forwarder_of(*found, wanted);
  }
  // forwarder_of returned null, so the last function is code, and the default result kCode is
  // returned.
  return {};
}

}  // namespace voxgate_setup
