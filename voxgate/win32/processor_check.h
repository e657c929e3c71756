// Whether this processor can run the front. The front's core and its time-scale stream are built
// for SSE2 (Pentium 4, Athlon 64 and later): exact single-precision volume products at memory
// speed, and arithmetic that does not depend on the x87 precision a host leaves set. DllMain asks
// this first, before anything built for SSE2 runs, and refuses to load when the answer is no.
//
// This file and DllMain's are built for the toolchain's baseline processor, without SSE.
#pragma once

namespace voxgate {

bool processor_supports_front() noexcept;

}  // namespace voxgate
