// DLL images whose tables lie, each the shape of an attack on a reader that trusts them: huge,
// overlapping or self-referential tables. Built with pe_builder.h for the PE reader's tests and
// for the setup program's Wine tests, which lay them out as an engine or one of its libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace setup_test {

struct HostileImage {
  const char* name;  // what is wrong with it, for test output
  std::vector<uint8_t> bytes;
};

// Each is a DLL (a small, valid one changed in one place) that the reader must call malformed:
// - 2^31 export slots and names;
// - export names that point into the headers;
// - 65536 export names that all point at one name of 4095 bytes (256 MiB if copied each time);
// - an import descriptor whose own bytes are its lookup table and its library's name;
// - 4096 import descriptors that share one table of 65536 functions (268 million entries);
// - an import table that runs on into the descriptors.
std::vector<HostileImage> malformed_images();

// `library` (e.g. "engaux.dll") exporting `function`, which it forwards to `target.function`
// ("engcore" for engcore.dll), with its own name in its export table.
std::vector<uint8_t> forwarding_library(const std::string& library, const std::string& function,
                                        const std::string& target);

// `library` exporting `function` and importing it from itself.
std::vector<uint8_t> self_importing_library(const std::string& library,
                                            const std::string& function);

}  // namespace setup_test
