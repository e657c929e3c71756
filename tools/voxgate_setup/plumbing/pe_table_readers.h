// The PE reader's table readers, each over the file's layout (pe_layout.h): called by
// read_pe_image once the headers have shown a 32-bit DLL.
#pragma once

#include <cstdint>
#include <string>

#include "plumbing/pe_image.h"
#include "plumbing/pe_layout.h"

namespace voxgate_setup {

// The export directory at `directory.begin`; an address table slot that points inside
// `directory` is a forwarder. Fills the exports (sorted by name), the forwarders and the ordinals.
bool read_export_table(PeLayout& layout, RvaRange directory, PeImage* out);

// The import descriptors at `rva`, the libraries they name and the functions taken from each.
bool read_import_table(PeLayout& layout, uint32_t rva, PeImage* out);

// The FileVersion text of the version resource under the resource directory at `rva`; "" when
// there is none or it cannot be read. A version resource never makes the file malformed: the
// loader does not read it either.
std::u16string read_file_version(PeLayout& layout, uint32_t rva);

}  // namespace voxgate_setup
