// What the check finds out about an install, gathered before anything is said: the verdict and
// the fact lines are both made from it.
#pragma once

#include <cstdint>
#include <string>

#include "check/front_locator.h"
#include "check/load_verdict.h"
#include "settings/settings_probe.h"

namespace voxgate_setup {

struct CheckFacts {
  FrontLocation front;
  std::wstring front_version;     // "" without a version resource
  bool front_load_tried = false;  // only a front that was found is loaded, and only when its files
                                  // show nothing that could crash this program
  std::wstring not_loaded_because;  // when a front was found but not loaded: after "since"
  LoadFacts load;
  // voxgate2.dll beside the front is a front itself, or the front's own bytes: the original
  // engine is gone (an install run twice, or the front copied over it).
  bool engine_is_front = false;
  uint32_t entry_points = 0;  // of the twelve the front looks up, those the engine exports
  SettingsReport settings;
};

// Looks at `target` (a file or a folder), loading the front found there and, when that says
// too little, its engine.
CheckFacts gather_check_facts(const std::wstring& target);

}  // namespace voxgate_setup
