// The front's own floating-point environment, and the host's handed back at every call out.
//
// A host thread may run with any x87 precision (24, 53 or 64 bits), any rounding mode, denormals
// flushed, or exceptions unmasked (a Delphi program unmasks invalid operation, zero divide and
// overflow). The front's results must not depend on that, and the front must not raise. So its
// work runs under an environment of its own: x87 control word 0x027F and MXCSR 0x1F80, round to
// nearest, every exception masked, no flushing. OwnFloatEnv saves the caller's x87 control word
// and MXCSR and loads the front's; CallerFloatEnv hands the caller's back for the length of a
// call out (the engine, the host's audio callback); both restore on leaving the scope.
//
// Every load first clears the x87 exception flags (fnclex): a flag raised under the front's
// masked environment would otherwise be pending against the host's unmasked control word and
// fault at the host's next x87 instruction. Sticky flags are therefore not preserved; the control
// bits are. The MXCSR is restored as it was read, flags included.
#pragma once

#include <cstdint>

namespace voxgate {

struct FloatEnv {
  uint16_t x87_control;
  uint32_t mxcsr;
};

// Round to nearest, every exception masked; x87 precision 53 bits; no flush-to-zero, no
// denormals-are-zero.
constexpr FloatEnv kOwnFloatEnv = {0x027F, 0x1F80};

// The calling thread's x87 control word and MXCSR.
FloatEnv read_float_env() noexcept;

// Clears the x87 exception flags, then loads `env`.
void load_float_env(const FloatEnv& env) noexcept;

class OwnFloatEnv {
 public:
  OwnFloatEnv() noexcept : caller_(read_float_env()) { load_float_env(kOwnFloatEnv); }
  ~OwnFloatEnv() { load_float_env(caller_); }
  OwnFloatEnv(const OwnFloatEnv&) = delete;
  OwnFloatEnv& operator=(const OwnFloatEnv&) = delete;

  const FloatEnv& caller() const noexcept { return caller_; }

 private:
  FloatEnv caller_;
};

class CallerFloatEnv {
 public:
  explicit CallerFloatEnv(const OwnFloatEnv& own) noexcept { load_float_env(own.caller()); }
  ~CallerFloatEnv() { load_float_env(kOwnFloatEnv); }
  CallerFloatEnv(const CallerFloatEnv&) = delete;
  CallerFloatEnv& operator=(const CallerFloatEnv&) = delete;
};

}  // namespace voxgate
