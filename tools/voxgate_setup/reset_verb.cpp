// voxgate-setup reset: deletes the speed and volume values of the current user, and nothing else
// (the key and any other value in it stay).
#include "plumbing/exit_codes.h"
#include "plumbing/text_output.h"
#include "settings/setting_change.h"
#include "settings_verbs.h"

namespace voxgate_setup {

int run_reset() {
  const SettingOutcome outcome = reset_settings();
  write_line(outcome.done ? Stream::kOut : Stream::kError, outcome.sentence);
  return outcome.done ? kExitDone : kExitRefused;
}

}  // namespace voxgate_setup
