// Shared by the particle and skeleton tests: a running scene whose asset pack is the hand-written
// fixtures in tests/data, a render context that keeps every draw call, and a look-up of the
// problems reported about a file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/core/log.h"
#include "engine/render/render_context.h"
#include "tests/engine/core_fixture.h"
#include "tests/engine/pack_root.h"

namespace pw::testing {

struct RecordingContext : RenderContext {
  struct Call {
    std::vector<Vertex> vertices;  // four a quad
    Blend blend;
  };
  std::vector<Call> calls;
  void drawQuads(const Image&, const Vertex* v, size_t quads, Blend blend) override {
    calls.push_back({std::vector<Vertex>(v, v + quads * 4), blend});
  }
};

// The running scene drawn once.
inline RecordingContext drawnFrame() {
  RecordingContext ctx;
  Director::instance().drawScene(ctx);
  return ctx;
}

class TestDataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pack_ = std::make_unique<PackRoot>(PEBBLEWICK_TEST_DATA);
  }
  void TearDown() override {
    EngineTest::TearDown();
    pack_.reset();
  }
  static RecordingContext drawn() { return drawnFrame(); }
  // True when a reported problem names `file` and says `what`.
  static bool reported(const std::string& file, const std::string& what) {
    for (const std::string& p : Assets::problems())
      if (p.find(file) != std::string::npos && p.find(what) != std::string::npos) return true;
    return false;
  }

 private:
  std::unique_ptr<PackRoot> pack_;
};

}  // namespace pw::testing
