// Words for what a Windows loader error means, for the report: never a bare error number.
#pragma once

#include <cstdint>
#include <string>

#include "plumbing/pe_image.h"

namespace voxgate_setup {

// "it refused to start (error 1114)", "a library it needs was not found (error 126)", ...
std::wstring loader_error_text(unsigned long error);

// Any other error of the system in words, with its number: "access was denied (error 5)".
std::wstring system_error_text(unsigned long error);

// What an image of that kind is, for "X is <...>": "not a Windows program file", ...
std::wstring image_kind_text(ImageKind kind, uint16_t machine);

}  // namespace voxgate_setup
