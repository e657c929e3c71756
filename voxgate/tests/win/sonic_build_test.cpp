// voxgate.dll's Sonic is compiled for speed (cmake/Sonic.cmake). The same front over Sonic at -O2
// (deploy/sonic_o2) must deliver exactly the same bytes: the optimisation may not change a result.
#include <gtest/gtest.h>

#include <cstddef>

#include "front_under_test.h"
#include "speech_sample.h"

namespace {

using namespace win_test;

const std::vector<int16_t>& speech() {
  static const std::vector<int16_t> s = vox_test::load_speech_sample();
  return s;
}

struct Request {
  float speed;
  float volume;
  std::size_t chunk;  // samples per engine chunk
};

// One process's requests in order, so that whatever a request leaves in the stream meets the
// next. Speeds on both sides of 1.0 and below 0.4 (several deliveries per chunk), chunk sizes
// odd and even, smaller and larger than Sonic's pitch window, one volume other than 1.0.
const Request kRequests[] = {
    {0.5f, 1.0f, 1024}, {1.5f, 1.0f, 1024}, {2.0f, 1.0f, 1024}, {3.0f, 1.0f, 1024},
    {0.7f, 1.0f, 333},  {1.25f, 0.6f, 777}, {4.0f, 1.0f, 4000}, {0.3f, 1.0f, 1024},
};

// What the host receives for each request through the front in deploy/<variant>.
std::vector<std::vector<int16_t>> speak_all(const std::string& variant) {
  std::vector<std::vector<int16_t>> outputs;
  FrontUnderTest front(variant);
  EXPECT_TRUE(front.loaded()) << "deploy/" << variant << ": load error " << front.load_error();
  if (!front.loaded()) return outputs;
  for (const Request& r : kRequests) {
    front.setboost(r.speed);
    front.setvolume(r.volume);
    front.set_script(split(speech(), r.chunk));
    reset_host();
    front.speak(host_a);
    outputs.push_back(delivered());
  }
  return outputs;
}

TEST(SonicBuilds, FastAndO2BuildsDeliverTheSameBytesOnRealSpeech) {
  ASSERT_FALSE(speech().empty()) << "speech fixture missing";
  const auto fast = speak_all("full");
  const auto o2 = speak_all("sonic_o2");
  ASSERT_EQ(fast.size(), std::size(kRequests));
  ASSERT_EQ(o2.size(), std::size(kRequests));
  for (std::size_t i = 0; i < std::size(kRequests); ++i) {
    const Request& r = kRequests[i];
    SCOPED_TRACE(::testing::Message() << "request " << i << ": speed " << r.speed << ", volume "
                                      << r.volume << ", chunks of " << r.chunk);
    const double expected_length = static_cast<double>(speech().size()) / double{r.speed};
    EXPECT_NEAR(static_cast<double>(fast[i].size()), expected_length, expected_length * 0.05)
        << "samples delivered by voxgate.dll";
    ASSERT_EQ(fast[i].size(), o2[i].size()) << "samples: voxgate.dll, then the -O2 build";
    std::size_t at = 0;
    while (at < fast[i].size() && fast[i][at] == o2[i][at]) ++at;
    EXPECT_EQ(at, fast[i].size()) << "first different sample: voxgate.dll gave "
                                  << (at < fast[i].size() ? fast[i][at] : 0)
                                  << ", the -O2 build gave " << (at < o2[i].size() ? o2[i][at] : 0);
  }
}

}  // namespace
