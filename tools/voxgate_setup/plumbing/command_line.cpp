/*
 * Reads the one path a verb takes from the arguments as the C runtime split them. It turns an
 * unquoted path with spaces, an option-like word or an empty path into a message. A trailing stray
 * quote is taken as a folder that ends there.
 */
#include "plumbing/command_line.h"

namespace voxgate_setup {

std::wstring without_stray_quote(const std::wstring& argument) {
  std::wstring path = argument;
  // For example, C:\Program Files\App" becomes C:\Program Files\App\; a lone quote becomes empty.
  if (!path.empty() && path.back() == L'"') {
    path.pop_back();
    if (!path.empty() && path.back() != L'\\') path += L'\\';
  }
  return path;
}

PathArgument one_path(const std::wstring& verb, const std::vector<std::wstring>& arguments,
                      bool optional) {
  PathArgument result;
  if (arguments.empty()) {
    result.ok = optional;
    if (!optional)
      result.error = verb + L" needs a path: the file the application loads, or its folder";
    return result;
  }
  if (arguments.size() > 1) {
    std::wstring joined;
    for (const std::wstring& argument : arguments)
      joined += (joined.empty() ? L"" : L" ") + without_stray_quote(argument);
    // Shown without a closing backslash, which inside quotes would escape the closing quote.
    if (joined.size() > 3 && joined.back() == L'\\') joined.pop_back();
    result.error = verb + L" takes one path, but " + std::to_wstring(arguments.size()) +
                   L" arguments were given. A path with spaces must be put in double quotes: "
                   L"voxgate-setup " +
                   verb + L" \"" + joined + L"\"";
    return result;
  }
  const std::wstring& argument = arguments.front();
  // Any argument starting with '-' is reported as an unknown option, never taken as a path.
  if (!argument.empty() && argument[0] == L'-') {
    result.error = verb + L" has no option " + argument;
    return result;
  }
  result.path = without_stray_quote(argument);
  // An empty argument, or one that was only a quote, ends up here as an empty path.
  result.ok = !result.path.empty();
  if (!result.ok) result.error = verb + L" was given an empty path";
  return result;
}

}  // namespace voxgate_setup
