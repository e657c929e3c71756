#include "install_verb.h"

#include "exit_codes.h"
#include "text_output.h"

namespace voxgate_setup {

int run_install(const std::wstring&) {
  write_line(Stream::kError, L"install is not available yet.");
  return kExitRefused;
}

}  // namespace voxgate_setup
