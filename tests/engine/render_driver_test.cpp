// Loading the GL driver ahead of a context: a window loads it on threads of its own while it
// connects to the display, and the contexts made afterwards use what they loaded.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/render/gl_renderer.h"

namespace pw {
namespace {

// Each test is a process of its own, so the driver is not loaded before the test starts.
TEST(GlDriver, LoadedOnSeveralThreadsAtOnceItServesTheContextsMadeAfterwards) {
  std::vector<std::thread> loaders;
  std::vector<int> loaded(4, 0);
  std::vector<std::string> errors(4);
  for (int i = 0; i < 4; ++i)
    loaders.emplace_back([&, i] { loaded[i] = loadGlDriver(&errors[i]) ? 1 : 0; });
  for (std::thread& t : loaders) t.join();
  if (!loaded[0]) GTEST_SKIP() << "no headless GL: " << errors[0];
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(loaded[i]) << errors[i];

  std::string error;
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(8, 4, &error);
    ASSERT_TRUE(gl) << error;
    gl->renderer().beginFrame(Size(8, 4), Size(8, 4), Color4B{10, 200, 30, 255});
    gl->renderer().endFrame();
    std::vector<uint8_t> px = gl->renderer().readPixels(8, 4);
    ASSERT_EQ(px.size(), 8u * 4u * 4u);
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[1], 200);
    EXPECT_EQ(px[2], 30);
  }
  EXPECT_TRUE(loadGlDriver(&error)) << "loading again is a no-op: " << error;
}

}  // namespace
}  // namespace pw
