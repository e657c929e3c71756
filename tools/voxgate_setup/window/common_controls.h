// The up-down class comes from comctl32.dll, which is no KnownDLL: a file of that name beside the
// program could be taken for it. So the program does not import it. It loads it by name once the
// search is kept to the system folder (the manifest's Common Controls 6 dependency has Windows
// take it from its side-by-side store) and registers the classes through InitCommonControlsEx.
#pragma once

namespace voxgate_settings {

// False when comctl32.dll or InitCommonControlsEx cannot be had.
bool start_common_controls();

}  // namespace voxgate_settings
