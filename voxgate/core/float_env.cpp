#include "float_env.h"

namespace voxgate {

// Out of line, so that no floating-point operation of a caller is moved across the switch.
#if defined(__i386__) || defined(__x86_64__)

FloatEnv read_float_env() noexcept {
  FloatEnv env{};
  __asm__ volatile("fnstcw %0" : "=m"(env.x87_control));
  __asm__ volatile("stmxcsr %0" : "=m"(env.mxcsr));
  return env;
}

void load_float_env(const FloatEnv& env) noexcept {
  __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(env.x87_control) : "memory");
  __asm__ volatile("ldmxcsr %0" : : "m"(env.mxcsr) : "memory");
}

#else

// No x87 unit and no MXCSR: the platform's default environment is the only one.
FloatEnv read_float_env() noexcept { return kOwnFloatEnv; }
void load_float_env(const FloatEnv&) noexcept {}

#endif

}  // namespace voxgate
