#include "uninstall_verb.h"

#include "exit_codes.h"
#include "text_output.h"

namespace voxgate_setup {

int run_uninstall(const std::wstring&) {
  write_line(Stream::kError, L"uninstall is not available yet.");
  return kExitRefused;
}

}  // namespace voxgate_setup
