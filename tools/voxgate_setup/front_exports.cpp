/*
 * Decides whether an image is a 32-bit DLL exporting setboost and setvolume at their fixed
 * ordinals.
 */
#include "front_exports.h"

namespace voxgate_setup {

bool is_front(const PeImage& image) {
  return image.kind == ImageKind::kDll32 && exports_at(image, "setboost", kSetboostOrdinal) &&
         exports_at(image, "setvolume", kSetvolumeOrdinal);
}

}  // namespace voxgate_setup
