// The front on a processor without SSE2: a copy of voxgate.dll whose processor check says no
// (deploy/no_sse2) refuses to load before it loads its engine; the real front loads here.
#include <gtest/gtest.h>

#include "front_under_test.h"

namespace {

using namespace win_test;

TEST(Processor, WithoutSse2TheFrontRefusesBeforeItsEngineLoads) {
  const std::string dir = deploy_dir("no_sse2");
  ASSERT_NE(GetFileAttributesA((dir + "voxgate2.dll").c_str()), INVALID_FILE_ATTRIBUTES)
      << "fixture engine missing in " << dir;
  FrontUnderTest front("no_sse2");
  EXPECT_FALSE(front.loaded()) << "loaded on a processor without SSE2";
  EXPECT_EQ(front.load_error(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_EQ(GetModuleHandleA((dir + "voxgate.dll").c_str()), nullptr) << "front left loaded";
  EXPECT_EQ(GetModuleHandleA((dir + "voxgate2.dll").c_str()), nullptr)
      << "the engine was loaded before the processor check";
}

TEST(Processor, ThisProcessorHasSse2AndTheFrontLoads) {
  ASSERT_NE(IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE), FALSE);
  FrontUnderTest front("full");
  EXPECT_TRUE(front.loaded()) << "error " << front.load_error();
}

}  // namespace
