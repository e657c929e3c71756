// What makes a DLL the speech front, judged from its export table alone: setboost at ordinal 12
// and setvolume at 13, the ordinals no engine uses for them.
#pragma once

#include "plumbing/pe_image.h"

namespace voxgate_setup {

// A 32-bit DLL that exports setboost and setvolume at their ordinals.
bool is_front(const PeImage& image);

}  // namespace voxgate_setup
