// Reading voxgate-setup's arguments the way cmd.exe passes them. Portable: it works on the
// arguments as the C runtime split them, so it is tested natively.
//
// Two mistakes of a command prompt are common enough to answer in words:
// - a path with spaces typed without quotes arrives as several arguments;
// - a quoted folder that ends in a backslash, "C:\Program Files\App\", arrives as
//   C:\Program Files\App" (the runtime reads \" as a quote character): taken as that folder.
#pragma once

#include <string>
#include <vector>

namespace voxgate_setup {

struct PathArgument {
  bool ok = false;
  std::wstring path;   // "" when the path was optional and not given
  std::wstring error;  // what was wrong, in words, when !ok
};

// One path after the command `verb`; `optional` allows none.
PathArgument one_path(const std::wstring& verb, const std::vector<std::wstring>& arguments,
                      bool optional);

// A path argument with a stray quote at its end read as the folder that ends there.
std::wstring without_stray_quote(const std::wstring& argument);

}  // namespace voxgate_setup
