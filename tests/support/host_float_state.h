// The floating-point state a host leaves on its thread (x87 control word and MXCSR): set it, read
// it back and compare it, for the tests that call the DLLs under the states real hosts bring.
#pragma once

#include <cstdint>
#include <string>

namespace vox_test {

struct FloatState {
  uint16_t x87_control;
  uint32_t mxcsr;
};

// Exceptions unmasked, as Delphi programs leave them.
constexpr FloatState kDelphiFloatState = {0x1332, 0x1900};

FloatState read_float_state();
// Clears pending x87 exceptions first, so that loading an unmasked state raises nothing.
void load_float_state(const FloatState& state);
uint16_t x87_status();

// The same control bits: the x87 control word and MXCSR without its exception flags.
bool same_control(const FloatState& a, const FloatState& b);
// "x87 0x1372, MXCSR 0x1900", for failure messages.
std::string describe(const FloatState& state);

// The test host's thread in one state for the length of a scope. `set` is the state as read back
// after setting it: the processor keeps reserved bits (0x1332 reads back as 0x1372). Nothing in
// the scope may compute in floating point or check expectations; results are checked afterwards.
class HostFloatState {
 public:
  explicit HostFloatState(const FloatState& state) : saved_(read_float_state()) {
    load_float_state(state);
    set_ = read_float_state();
  }
  ~HostFloatState() { load_float_state(saved_); }
  HostFloatState(const HostFloatState&) = delete;
  HostFloatState& operator=(const HostFloatState&) = delete;
  const FloatState& set() const { return set_; }

 private:
  FloatState saved_;
  FloatState set_{};
};

}  // namespace vox_test
