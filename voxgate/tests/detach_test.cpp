// Process detach over the fake loader, with every free of this program counted: while the process
// is ending the front releases nothing and calls no other module (other threads were stopped
// wherever they were, inside the heap or the engine included); at FreeLibrary it releases the
// engine once and frees the stream. Kept out of sanitizer builds, whose allocator the counter
// would replace.
#include <gtest/gtest.h>
#include <sonic.h>

#include "engine_binding.h"
#include "fake_loader.h"
#include "malloc_counter.h"

namespace {

using namespace binding_test;

// How many blocks destroying one stream frees.
uint64_t frees_of_a_stream() {
  sonicStream stream = sonicCreateStream(22050, 1);
  const uint64_t before = vox_test::free_count();
  sonicDestroyStream(stream);
  return vox_test::free_count() - before;
}

class Detach : public ::testing::Test {
 protected:
  void SetUp() override {
    g_loader = FakeLoader();
    g_loader.exported = kAllNames;
    g_loader.released.reserve(4);  // so that recording a release frees nothing
    ASSERT_TRUE(attach());
  }
  void TearDown() override { voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload); }
};

TEST_F(Detach, WhileTheProcessEndsNothingIsReleasedAndNoOtherModuleCalled) {
  const int calls = g_loader.calls;
  const uint64_t frees = vox_test::free_count();
  voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kProcessExit);
  EXPECT_EQ(g_loader.calls, calls) << "loader operations called while the process ends";
  EXPECT_EQ(vox_test::free_count() - frees, 0u) << "blocks freed while the process ends";
  EXPECT_EQ(voxgate::engine_module(), kEngineHandle);
}

TEST_F(Detach, AtFreeLibraryTheEngineIsReleasedOnceAndTheStreamFreed) {
  const uint64_t stream_frees = frees_of_a_stream();
  ASSERT_GT(stream_frees, 0u) << "free is not being counted";
  const uint64_t frees = vox_test::free_count();
  voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
  const uint64_t freed = vox_test::free_count() - frees;
  EXPECT_EQ(freed, stream_frees) << "blocks freed at FreeLibrary";
  EXPECT_TRUE(g_loader.released == std::vector<voxgate::ModuleHandle>{kEngineHandle})
      << g_loader.released.size() << " releases";
  EXPECT_EQ(voxgate::engine_module(), nullptr);

  const uint64_t again = vox_test::free_count();
  voxgate::detach_front(kFakeLoader, voxgate::DetachKind::kUnload);
  const uint64_t freed_again = vox_test::free_count() - again;
  EXPECT_EQ(freed_again, 0u) << "the stream is freed once";
  EXPECT_EQ(g_loader.released.size(), 1u) << "the engine is released once";
}

}  // namespace
