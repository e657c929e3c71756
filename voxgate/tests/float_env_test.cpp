// The front's floating-point environment scopes on this machine's own x87 unit and MXCSR.
#include "float_env.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using voxgate::FloatEnv;

uint16_t x87_status() {
  uint16_t status = 0;
  __asm__ volatile("fnstsw %0" : "=m"(status));
  return status;
}

// Sets 0/0 on the x87 unit: the invalid-operation flag, masked in the front's environment.
void raise_x87_invalid() { __asm__ volatile("fldz\n\tfldz\n\tfdivrp\n\tfstp %%st(0)" ::: "st"); }

// A host thread's state for the length of a test; the default comes back afterwards.
class HostEnv {
 public:
  explicit HostEnv(FloatEnv env) : saved_(voxgate::read_float_env()) {
    voxgate::load_float_env(env);
    set_ = voxgate::read_float_env();  // as the processor keeps it (reserved bits included)
  }
  ~HostEnv() { voxgate::load_float_env(saved_); }
  HostEnv(const HostEnv&) = delete;
  HostEnv& operator=(const HostEnv&) = delete;
  const FloatEnv& set() const { return set_; }

 private:
  FloatEnv saved_;
  FloatEnv set_{};
};

void expect_env(const FloatEnv& got, const FloatEnv& expected, const char* where) {
  EXPECT_EQ(got.x87_control, expected.x87_control) << where << ": x87 control word";
  EXPECT_EQ(got.mxcsr & 0xFFC0u, expected.mxcsr & 0xFFC0u) << where << ": MXCSR control bits";
}

// Host states: 24-bit precision rounding up, and Delphi's (invalid, zero divide and overflow
// unmasked) with MXCSR flushing denormals and rounding toward zero.
const FloatEnv kHostStates[] = {{0x087F, 0x5F80}, {0x1332, 0x1900}, {0x0C7F, 0xFFC0}};

TEST(FloatEnv, OwnEnvironmentInsideCallersAroundCallsOutAndAfter) {
  for (const FloatEnv& state : kHostStates) {
    HostEnv host(state);
    {
      const voxgate::OwnFloatEnv own;
      expect_env(voxgate::read_float_env(), voxgate::kOwnFloatEnv, "inside");
      {
        const voxgate::CallerFloatEnv call_out(own);
        expect_env(voxgate::read_float_env(), host.set(), "calling out");
      }
      expect_env(voxgate::read_float_env(), voxgate::kOwnFloatEnv, "back from the call out");
    }
    expect_env(voxgate::read_float_env(), host.set(), "after");
  }
}

// A flag raised under the front's masked environment must not be left pending against the
// host's unmasked control word (it would fault at the host's next x87 instruction).
TEST(FloatEnv, NoUnmaskedX87ExceptionLeftPending) {
  HostEnv host({0x1332, 0x1900});
  {
    const voxgate::OwnFloatEnv own;
    raise_x87_invalid();
    EXPECT_NE(x87_status() & 0x01, 0) << "the probe raised no invalid-operation flag";
  }
  const uint16_t pending = x87_status() & 0x3F & ~host.set().x87_control;
  EXPECT_EQ(pending, 0) << "x87 status 0x" << std::hex << x87_status() << " under control word 0x"
                        << host.set().x87_control;
}

}  // namespace
