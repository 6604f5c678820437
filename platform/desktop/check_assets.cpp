#include "platform/desktop/check_assets.h"

#include <cstdio>
#include <string>

#include "app/entry.h"
#include "app/globals.h"
#include "engine/assets/assets.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/text/font.h"

namespace desktop {

namespace {

constexpr int kFramesPerScene = 30 * 60;

}  // namespace

int checkAssets() {
  pw::Director& d = pw::Director::instance();
  int made = 0;
  // Every scene class of the navigation table (the exit popup is a layer inside the levels).
  for (const std::string& name : pebblewick_scene_classes()) {
    // The loading screen opens the level after next_level; 1 is a level that exists early.
    next_level = 1;
    pw::Scene* s = pebblewick_create_scene(name);
    if (!s) continue;
    ++made;
    d.replaceScene(s);
    for (int i = 0; i < kFramesPerScene && !d.hasEnded() && d.isAnimating(); ++i) d.tick(1.0 / 60);
  }
  // Texts that only a player's actions bring up are made of the same letters: every printable
  // ASCII character and the typographic apostrophe of the dialogue are rendered in every font the
  // scenes made, beside the characters they asked for, so a damaged font shows here even where no
  // text of the first seconds uses the glyph.
  std::u32string printable = U"\u2019";
  for (char32_t c = 0x20; c < 0x7f; ++c) printable.push_back(c);
  pw::Font::renderEveryGlyph(printable);
  const auto& problems = pw::Assets::problems();
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  std::printf("%d scene classes run, %zu asset problem%s\n", made, problems.size(),
              problems.size() == 1 ? "" : "s");
  return problems.empty() ? 0 : 1;
}

}  // namespace desktop
