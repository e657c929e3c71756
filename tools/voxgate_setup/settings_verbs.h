// voxgate-setup set speed N, set volume N and reset: the current user's playback settings.
#pragma once

#include <string>
#include <vector>

namespace voxgate_setup {

// `arguments`: what follows "set" on the command line.
int run_set(const std::vector<std::wstring>& arguments);

// Deletes the speed and volume values, nothing else.
int run_reset();

}  // namespace voxgate_setup
