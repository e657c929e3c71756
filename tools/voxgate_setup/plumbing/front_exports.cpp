/*
 * Decides from the parsed export table alone whether an image is the speech front: a 32-bit DLL
 * exporting setboost and setvolume at the ordinals voxgate.h defines.
 */
#include "plumbing/front_exports.h"

#include "voxgate.h"

namespace voxgate_setup {

bool is_front(const PeImage& image) {
  return image.kind == ImageKind::kDll32 &&
         exports_at(image, "setboost", VOXGATE_SETBOOST_ORDINAL) &&
         exports_at(image, "setvolume", VOXGATE_SETVOLUME_ORDINAL);
}

}  // namespace voxgate_setup
