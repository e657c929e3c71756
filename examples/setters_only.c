/* A host that calls only the front's setters: it includes voxgate.h as it is, without
 * VOXGATE_DECLARE_EXPORTS, and links the kit's import library. Built, not run: it shows that the
 * header declares setboost and setvolume as stdcall by default. Without the declarations C would
 * call them as cdecl functions, and the link would find no _setboost. */
#include "voxgate.h"

int main(void) {
  setboost(1.5f);
  setvolume(1.0f);
  return 0;
}
