// Structured exceptions that unwind through voxgate.dll: raised in the host's callback, in the
// engine, or in the front's own work by an unreadable chunk, and caught by the host further out as
// a compiler's __except or a Delphi try/except catches them (host_catch.h). The host's handler
// sees the original exception, its floating-point state is its own right after the catch, and the
// next request runs as usual with nothing of the aborted one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_under_test.h"
#include "host_catch.h"
#include "host_float_state.h"
#include "speech_sample.h"

namespace {

using namespace win_test;
using namespace vox_test;

constexpr uint32_t kHostAbort = 0xE0A0B001;    // what the host's callback raises
constexpr uint32_t kEngineFault = 0xE0E0F002;  // what the engine raises
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr int32_t kEngineResult = 0x5EED;

const std::vector<int16_t>& speech() {
  static const std::vector<int16_t> s = vox_test::load_speech_sample();
  return s;
}

struct SpeakCall {
  const FrontUnderTest* front;
  int32_t result;
};

void speak_body(void* context) {
  auto* call = static_cast<SpeakCall*>(context);
  call->result = call->front->speak(host_a);
}

void raise_at_second_delivery() {
  if (g_deliveries.size() == 2) RaiseException(kHostAbort, 0, 0, nullptr);
}

void raise_and_catch_inside_the_callback() {
  uint32_t code = 0;
  host_catch_call([](void*) { RaiseException(kHostAbort, 0, 0, nullptr); }, nullptr, &code);
}

void clear_faults(FixtureState* state) {
  state->raise_after_chunks = 0;
  state->raise_code = 0;
  state->unreadable_chunk = 0;
  state->unreadable_address = 0;
}

struct Fault {
  const char* name;
  uint32_t code;
  float volume;
  void (*arrange)(FixtureState* state);
};

const Fault kFaults[] = {
    {"the host's callback raises at its second delivery", kHostAbort, 1.0f,
     [](FixtureState*) { g_inside_host = raise_at_second_delivery; }},
    {"the engine raises after three chunks", kEngineFault, 1.0f,
     [](FixtureState* state) {
       state->raise_after_chunks = 3;
       state->raise_code = kEngineFault;
     }},
    {"the engine hands over an unreadable chunk (read by the stream)", kAccessViolation, 1.0f,
     [](FixtureState* state) {
       state->unreadable_chunk = 4;
       state->unreadable_address = 0x10;
     }},
    {"the engine hands over an unreadable chunk (read by the volume step)", kAccessViolation, 0.5f,
     [](FixtureState* state) {
       state->unreadable_chunk = 4;
       state->unreadable_address = 0x10;
     }},
};

class Unwinding : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(speech().size(), 40000u) << "speech fixture missing"; }
  void TearDown() override { reset_host(); }
};

TEST_F(Unwinding, TheHostCatchesTheOriginalExceptionAndTheNextRequestRunsClean) {
  // The aborted request's input and the next request's, told apart by their samples.
  const std::vector<int16_t> aborted(speech().begin(), speech().begin() + 20000);
  const std::vector<int16_t> next(speech().begin() + 20000, speech().begin() + 40000);
  for (const Fault& fault : kFaults) {
    FrontUnderTest front;
    ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
    front.setboost(1.5f);  // the stream holds input back at this speed
    front.setvolume(fault.volume);
    front.set_script(split(aborted, 1024));
    std::vector<std::pair<std::vector<int16_t>, int32_t>> script;
    for (const auto& chunk : split(aborted, 1024))
      script.emplace_back(chunk, static_cast<int32_t>(chunk.size() * 2));
    script[3].second = 4000;  // the unreadable chunk's announced length, where it applies
    front.set_script_bytes(script);
    fault.arrange(front.engine_state());

    SpeakCall call = {&front, 0};
    uint32_t code = 0;
    uint32_t caught = 0;
    FloatState set{}, after{};
    {
      HostFloatState host(kDelphiFloatState);
      set = host.set();
      caught = host_catch_call(speak_body, &call, &code);
      after = read_float_state();
    }

    EXPECT_EQ(caught, 1u) << fault.name << ": the host caught nothing, request returned "
                          << call.result;
    EXPECT_EQ(code, fault.code) << fault.name << ": the host's handler saw code 0x" << std::hex
                                << code << ", expected 0x" << fault.code;
    EXPECT_TRUE(same_control(after, set)) << fault.name << ": after the catch " << describe(after)
                                          << ", the host's own " << describe(set);

    // The next request on this thread, at speed 1.0: the engine's result and exactly its input.
    reset_host();
    clear_faults(front.engine_state());
    front.setboost(1.0f);
    front.setvolume(1.0f);
    front.set_script(split(next, 1000));
    const int32_t result = front.speak(host_a);
    EXPECT_EQ(result, kEngineResult) << fault.name << ": the next request returned " << result;
    const std::vector<int16_t> got = delivered();
    std::size_t same = 0;
    while (same < got.size() && same < next.size() && got[same] == next[same]) ++same;
    EXPECT_TRUE(got == next) << fault.name << ": the next request delivered " << got.size()
                             << " samples, expected its own " << next.size() << "; the first "
                             << same << " match";
  }
}

// Exceptions that do not leave the host's callback, or that are not caught at all by the host
// before the front, change nothing: the request runs to its end.
TEST_F(Unwinding, AnExceptionHandledInsideTheCallbackChangesNothing) {
  FrontUnderTest front;
  ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
  const std::vector<int16_t> input(speech().begin(), speech().begin() + 20000);
  front.setboost(1.0f);
  front.set_script(split(input, 1024));
  g_inside_host = raise_and_catch_inside_the_callback;
  SpeakCall call = {&front, 0};
  uint32_t code = 0;
  EXPECT_EQ(host_catch_call(speak_body, &call, &code), 0u) << "caught 0x" << std::hex << code;
  EXPECT_EQ(call.result, kEngineResult);
  EXPECT_TRUE(delivered() == input)
      << "delivered " << delivered().size() << " samples, expected " << input.size();
}

// An engine that catches the exception in its own try/except around the callback carries on: it
// is left in the floating-point state it called the callback with (the host's), not the front's,
// and the request goes on to its end.
TEST_F(Unwinding, AnEngineThatCatchesTheExceptionItselfCarriesOnInItsOwnState) {
  FrontUnderTest front;
  ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
  const std::vector<std::vector<int16_t>> chunks =
      split(std::vector<int16_t>(speech().begin(), speech().begin() + 10240), 1024);
  std::vector<std::pair<std::vector<int16_t>, int32_t>> script;
  std::vector<int16_t> expected;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    script.emplace_back(chunks[i], static_cast<int32_t>(chunks[i].size() * 2));
    if (i != 3) expected.insert(expected.end(), chunks[i].begin(), chunks[i].end());
  }
  front.set_script_bytes(script);
  FixtureState* state = front.engine_state();
  state->unreadable_chunk = 4;
  state->unreadable_address = 0x10;
  state->catch_in_engine = 1;
  front.setboost(1.0f);
  front.setvolume(0.5f);  // the fault is in the front's own volume step, under its own state
  for (int16_t& sample : expected) sample = static_cast<int16_t>(sample * 0.5f);

  FloatState set{}, after{};
  int32_t result = 0;
  {
    HostFloatState host(kDelphiFloatState);
    set = host.set();
    result = front.speak(host_a);
    after = read_float_state();
  }

  EXPECT_EQ(result, kEngineResult);
  EXPECT_EQ(state->caught_code, kAccessViolation) << std::hex << state->caught_code;
  const FloatState in_engine = {state->caught_x87_control, state->caught_mxcsr};
  EXPECT_TRUE(same_control(in_engine, set)) << "the engine after its catch: " << describe(in_engine)
                                            << ", it called with " << describe(set);
  EXPECT_TRUE(same_control(after, set))
      << "after the request " << describe(after) << ", the host's own " << describe(set);
  EXPECT_TRUE(delivered() == expected)
      << "delivered " << delivered().size() << " samples, expected " << expected.size();
}

// A host handler outside spcSynSpeak that resumes execution where its callback raised: the front's
// records see the exception in the search pass only, and the request goes on to its end, still
// the one request under way (a request from inside the callback after the exception is refused).
const FrontUnderTest* g_front_for_nested = nullptr;
int32_t g_nested_result = 0;
void raise_at_second_delivery_then_speak_nested() {
  raise_at_second_delivery();
  if (g_deliveries.size() == 3) g_nested_result = g_front_for_nested->speak(host_b);
}

TEST_F(Unwinding, AHostThatResumesExecutionSeesNoChange) {
  FrontUnderTest front;
  ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
  const std::vector<int16_t> input(speech().begin(), speech().begin() + 20000);
  front.setboost(1.0f);
  front.set_script(split(input, 1024));
  g_front_for_nested = &front;
  g_nested_result = 0;
  g_inside_host = raise_at_second_delivery_then_speak_nested;
  SpeakCall call = {&front, 0};
  uint32_t resumed = 0;
  FloatState set{}, after{};
  {
    HostFloatState host(kDelphiFloatState);
    set = host.set();
    host_resume_call(speak_body, &call, &resumed);
    after = read_float_state();
  }
  EXPECT_EQ(resumed, 1u) << "exceptions the host's handler resumed";
  EXPECT_EQ(call.result, kEngineResult);
  EXPECT_EQ(g_nested_result, VOXGATE_SPEAK_BUSY) << "a request from inside the callback";
  EXPECT_TRUE(same_control(after, set))
      << "after the request " << describe(after) << ", the host's own " << describe(set);
  EXPECT_TRUE(delivered() == input)
      << "delivered " << delivered().size() << " samples, expected " << input.size();
  g_inside_host = nullptr;
  EXPECT_EQ(front.speak(host_a), kEngineResult) << "the request after it";
}

// The thread's fs:[0] chain: while the host's callback runs, the front's two records (the speak
// request's and the chunk callback's) lie on the stack in order; after the request the chain is as
// it was.
struct ChainRecord {
  ChainRecord* next;
  void* handler;
};

ChainRecord* chain_head() {
  ChainRecord* head = nullptr;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

struct ChainSeen {
  bool in_order = true;
  int front_records = 0;
};
ChainSeen g_chain_seen;
HMODULE g_front_module = nullptr;

bool inside_front(const void* address) {
  const auto base = reinterpret_cast<const uint8_t*>(g_front_module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const auto* at = static_cast<const uint8_t*>(address);
  return at >= base && at < base + nt->OptionalHeader.SizeOfImage;
}

void look_at_chain() {
  const NT_TIB* tib = nullptr;
  __asm__ volatile("movl %%fs:0x18, %0" : "=r"(tib));  // the thread's own information block
  ChainSeen seen;
  uintptr_t previous = 0;
  for (ChainRecord* r = chain_head(); r != reinterpret_cast<ChainRecord*>(-1); r = r->next) {
    const auto at = reinterpret_cast<uintptr_t>(r);
    if (at <= previous || at < reinterpret_cast<uintptr_t>(tib->StackLimit) ||
        at + sizeof *r > reinterpret_cast<uintptr_t>(tib->StackBase) || (at & 3) != 0) {
      seen.in_order = false;
      break;
    }
    if (inside_front(r->handler)) ++seen.front_records;
    previous = at;
  }
  g_chain_seen = seen;
}

TEST_F(Unwinding, TheFrontsRecordsLieInStackOrderAndAreRemovedOnReturn) {
  FrontUnderTest front;
  ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
  g_front_module = front.front();
  front.setboost(1.0f);
  front.set_script({std::vector<int16_t>(1024, 300)});
  g_inside_host = look_at_chain;
  g_chain_seen = ChainSeen();
  ChainRecord* const before = chain_head();
  EXPECT_EQ(front.speak(host_a), kEngineResult);
  EXPECT_EQ(chain_head(), before) << "the front left a record in the chain";
  ASSERT_EQ(g_deliveries.size(), 1u);
  EXPECT_TRUE(g_chain_seen.in_order) << "a record off the stack or out of order";
  EXPECT_EQ(g_chain_seen.front_records, 2) << "the front's records in the host's callback";
}

// GNU ld writes no SafeSEH table; Windows then runs the front's handlers unless the DLL is marked
// as having none (IMAGE_DLLCHARACTERISTICS_NO_SEH, what --no-seh sets). Wine checks neither.
TEST(UnwindingImage, TheFrontIsNotMarkedAsHavingNoHandlers) {
  FrontUnderTest front;
  ASSERT_TRUE(front.loaded()) << "error " << front.load_error();
  const auto* base = reinterpret_cast<const uint8_t*>(front.front());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  EXPECT_EQ(nt->OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NO_SEH, 0)
      << "DllCharacteristics 0x" << std::hex << nt->OptionalHeader.DllCharacteristics;
}

}  // namespace
