#include "processor_check.h"

#include <windows.h>

namespace voxgate {

// Asks the system rather than CPUID: it also answers whether the system saves the SSE registers.
bool processor_supports_front() noexcept {
  return IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != FALSE;
}

}  // namespace voxgate
