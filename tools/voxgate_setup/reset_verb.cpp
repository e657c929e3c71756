// voxgate-setup reset: deletes the speed and volume values of the current user, and nothing else
// (the key and any other value in it stay).
#include "plumbing/error_text.h"
#include "plumbing/exit_codes.h"
#include "plumbing/text_output.h"
#include "settings/settings_key.h"
#include "settings_verbs.h"

namespace voxgate_setup {

int run_reset() {
  int removed = 0;
  const unsigned long error = delete_settings(&removed);
  if (error != 0) {
    write_line(Stream::kError, L"Not reset: the settings in " + settings_key_name() +
                                   L" could not be deleted: " + system_error_text(error) + L".");
    return kExitRefused;
  }
  write_line(Stream::kOut, removed > 0 ? L"Reset. Speech plays at normal speed and the engine's "
                                         L"own volume."
                                       : L"Speed and volume were not set: speech already plays "
                                         L"at normal speed and volume. Nothing to do.");
  return kExitDone;
}

}  // namespace voxgate_setup
