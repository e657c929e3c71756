/*
 * Reads and loads the thread's x87 control word and MXCSR with inline assembly, so that
 * HostFloatState and the tests can save, set and compare the state a host brings.
 */
#include "host_float_state.h"

#include <cstdio>

namespace vox_test {

FloatState read_float_state() {
  FloatState s{};
  __asm__ volatile("fnstcw %0" : "=m"(s.x87_control));
  __asm__ volatile("stmxcsr %0" : "=m"(s.mxcsr));
  return s;
}

void load_float_state(const FloatState& state) {
  __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(state.x87_control) : "memory");
  __asm__ volatile("ldmxcsr %0" : : "m"(state.mxcsr) : "memory");
}

uint16_t x87_status() {
  uint16_t status = 0;
  __asm__ volatile("fnstsw %0" : "=m"(status));
  return status;
}

bool same_control(const FloatState& a, const FloatState& b) {
  // The mask 0xFFC0 drops MXCSR's six low bits, the sticky exception flags, so raising an
  // exception does not make two states differ.
  return a.x87_control == b.x87_control && (a.mxcsr & 0xFFC0u) == (b.mxcsr & 0xFFC0u);
}

std::string describe(const FloatState& state) {
  char text[64];
  std::snprintf(text, sizeof text, "x87 0x%04X, MXCSR 0x%04X", state.x87_control,
                static_cast<unsigned>(state.mxcsr));
  return text;
}

}  // namespace vox_test
