// Labels: which characters get letter nodes and at which index, line feeds and wrapping, the
// alignment of the text inside fixed dimensions, the typed-line opacity rule with the fade that
// ends a line, and what a missing or broken font does.

#include <fstream>

#include "engine/actions/action.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "tests/engine/ui_fixture.h"

namespace pw::testing {
namespace {

class LabelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!haveFont()) GTEST_SKIP() << "no Liberation Sans at " << kFontSource;
  }
  Label* add(const std::string& text, Size dims = Size(), TextHAlign h = TextHAlign::Left,
             TextVAlign v = TextVAlign::Top, float size = 35) {
    Label* l = Label::createWithTTF(text, "arial.ttf", size, dims, h, v);
    l->setAnchorPoint({0, 0});
    scene->addChild(l);
    return l;
  }
  // The letters' boxes joined, in label space.
  static Rect inkBox(Label* l) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < l->stringLength(); ++i)
      if (Sprite* s = l->letterAt(i)) {
        Rect b = s->boundingBox();
        x0 = std::min(x0, b.minX());
        y0 = std::min(y0, b.minY());
        x1 = std::max(x1, b.maxX());
        y1 = std::max(y1, b.maxY());
      }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
};

TEST_F(LabelTest, LetterIndicesCountCodePointsAndSkipBlanks) {
  struct Case {
    const char* text;
    int length;
    std::vector<int> blanks;  // indices without a letter
  };
  const Case cases[] = {
      {"ab c", 4, {2}},
      {"a\nb", 3, {1}},
      {"don\u2019t", 5, {}},  // the typographic apostrophe is one letter
      {"i don\u2019t like", 12, {1, 7}},
      {"All Changes \n Are", 17, {3, 11, 12, 13}},
      {"a\xFF"
       "b",
       3,
       {}},  // a broken byte still counts as one character
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Label* l = add(c.text);
    ASSERT_EQ(l->stringLength(), c.length);
    for (int i = 0; i < c.length; ++i) {
      bool blank = std::find(c.blanks.begin(), c.blanks.end(), i) != c.blanks.end();
      EXPECT_EQ(l->letterAt(i) == nullptr, blank) << "index " << i;
    }
    EXPECT_EQ(l->letterAt(-1), nullptr);
    EXPECT_EQ(l->letterAt(c.length), nullptr);
  }
}

TEST_F(LabelTest, LineFeedsAndWrappingStartNewLinesAtTheLeftEdge) {
  Label* fed = add("ab\ncd");
  Rect a = fed->letterAt(0)->boundingBox(), c = fed->letterAt(3)->boundingBox();
  EXPECT_NEAR(a.minX(), c.minX(), 2);
  EXPECT_GT(a.minY() - c.minY(), 30) << "the second line sits one line lower";

  // Only one word fits in 120 points at size 35: each goes on its own line.
  Label* wrapped = add("hello world", Size(120, 0));
  Rect h = wrapped->letterAt(0)->boundingBox(), w = wrapped->letterAt(6)->boundingBox();
  EXPECT_NEAR(h.minX(), w.minX(), 3);
  EXPECT_GT(h.minY() - w.minY(), 30);
  EXPECT_EQ(wrapped->contentSize().width, 120);
  EXPECT_GT(wrapped->contentSize().height, 2 * 35);

  // A word wider than the box is broken between characters and nothing lies outside it.
  Label* broken = add("wwwwwwwwww", Size(60, 0));
  EXPECT_LE(inkBox(broken).maxX(), 60);
  EXPECT_LT(inkBox(broken).minY(), broken->letterAt(0)->boundingBox().minY());
}

TEST_F(LabelTest, TextIsAlignedInsideItsDimensions) {
  const Size box(400, 200);
  struct Case {
    TextHAlign h;
    TextVAlign v;
  };
  const Case cases[] = {{TextHAlign::Left, TextVAlign::Top},
                        {TextHAlign::Center, TextVAlign::Center},
                        {TextHAlign::Right, TextVAlign::Bottom}};
  Rect ink[3];
  for (int i = 0; i < 3; ++i) {
    Label* l = add("HIH", box, cases[i].h, cases[i].v);
    EXPECT_EQ(l->contentSize(), box);
    ink[i] = inkBox(l);
  }
  EXPECT_NEAR(ink[0].minX(), 0, 4);
  EXPECT_NEAR(ink[1].midX(), box.width / 2, 2);
  EXPECT_NEAR(ink[2].maxX(), box.width, 4);
  // Capitals reach close to the top of a top-aligned line and sit on the bottom line's baseline.
  EXPECT_GT(ink[0].maxY(), box.height - 15);
  EXPECT_LE(ink[0].maxY(), box.height);
  EXPECT_NEAR(ink[1].midY(), box.height / 2, 8);
  EXPECT_GE(ink[2].minY(), 0);
  EXPECT_LT(ink[2].minY(), 15);
  // The three lines are the same distance apart: the free height halved.
  EXPECT_NEAR(ink[0].minY() - ink[1].minY(), ink[1].minY() - ink[2].minY(), 1);

  // 0 x 0 fits the text; a centred two-line text centres each line.
  Label* fit = add("wide line\nab", Size(), TextHAlign::Center);
  Rect all = inkBox(fit);
  // (A glyph's smoothed edge may stand a pixel outside its advance.)
  EXPECT_GE(all.minX(), -1);
  EXPECT_LE(all.maxX(), fit->contentSize().width + 1);
  Rect second = fit->letterAt(10)->boundingBox();
  second.size.width = fit->letterAt(11)->boundingBox().maxX() - second.minX();
  EXPECT_NEAR(second.midX(), fit->contentSize().width / 2, 3);
}

// The typing loop of the game: label at 0, letters revealed one by one, then a fade-out.
class TypedLine : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    if (IsSkipped()) return;
    line = add("ab cd");
    line->setTextColor({0, 0, 0, 255});
    line->setOpacity(0);
  }
  void reveal(int i) {
    line->letterAt(i)->setColor({0, 0, 0});
    line->letterAt(i)->setOpacity(255);
  }
  // Alpha of each quad drawn, in drawing order.
  std::vector<int> alphas() {
    std::vector<int> out;
    for (const UiQuad& q : drawFrame()) out.push_back(q.alpha());
    return out;
  }
  Label* line = nullptr;
};

TEST_F(TypedLine, ShowsExactlyTheRevealedLetters) {
  EXPECT_TRUE(alphas().empty());
  reveal(0);
  EXPECT_EQ(alphas(), std::vector<int>{255});
  reveal(3);
  auto quads = drawFrame();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[1].rect().minX(), line->letterAt(3)->boundingBox().minX());
  EXPECT_EQ(quads[1].v[0].color, (Color4B{0, 0, 0, 255}));
}

TEST_F(TypedLine, FadeOutTakesRevealedLettersSmoothlyToInvisible) {
  reveal(0);
  reveal(1);
  line->runAction(fadeOut(1.0f));
  int last = 255;
  for (int f = 1; f <= 60; ++f) {
    frames(1);
    std::vector<int> a = alphas();
    if (f < 60) {
      ASSERT_EQ(a.size(), 2u) << "frame " << f << ": only the revealed letters fade";
      EXPECT_LE(a[0], last);
      EXPECT_GE(a[0], last - 10) << "frame " << f << " jumps";
      if (f == 30) {
        EXPECT_NEAR(a[0], 127, 10);
      }
      last = a[0];
    } else {
      EXPECT_TRUE(a.empty());
    }
  }
  // Typing that goes on after the fade does not bring letters back.
  reveal(3);
  EXPECT_TRUE(alphas().empty());
}

TEST_F(TypedLine, LetterRevealedDuringTheFadeJoinsItAtTheFadesLevel) {
  reveal(0);
  line->runAction(fadeOut(1.0f));
  frames(30);
  reveal(1);
  std::vector<int> a = alphas();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], a[1]);
  EXPECT_LT(a[1], 200);
}

TEST_F(LabelTest, OutsideTypedLinesLetterOpacityMultipliesWithTheLabels) {
  Label* l = add("ab");
  l->setOpacity(128);
  l->letterAt(1)->setOpacity(128);
  l->letterAt(1)->setColor({255, 0, 0});
  auto quads = drawFrame();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].alpha(), 128);
  EXPECT_EQ(quads[1].alpha(), 64);
  EXPECT_EQ(quads[1].v[0].color.g, 0);
  EXPECT_EQ(quads[0].v[0].color.g, 255);
}

TEST_F(LabelTest, GlyphAtlasIsSharedPerFontAndSize) {
  add("abc");
  add("cab");
  add("abc", Size(), TextHAlign::Left, TextVAlign::Top, 20);
  auto quads = drawFrame();
  ASSERT_EQ(quads.size(), 9u);
  EXPECT_EQ(quads[0].image, quads[3].image);
  EXPECT_NE(quads[0].image, quads[6].image);
  // The same character comes from the same place in the atlas.
  EXPECT_EQ(quads[0].v[0].u, quads[4].v[0].u);
  EXPECT_TRUE(quads[0].image->pixels && quads[0].image->premultiplied);
}

TEST_F(LabelTest, FontNameWithoutExtensionFindsTheTtfFile) {
  Label* l = Label::createWithTTF("Yes", "Arial", 50);
  scene->addChild(l);
  EXPECT_TRUE(l->hasFont());
  EXPECT_NE(l->letterAt(0), nullptr);
  EXPECT_TRUE(Assets::problems().empty());
}

TEST_F(UiTest, MissingOrBrokenFontLeavesAnEmptyLabelAndNamesTheFile) {
  std::ofstream(dir / "broken.ttf") << "this is not a font";
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {{"nosuch.ttf", "missing"}, {"broken.ttf", "TrueType"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Label* l = Label::createWithTTF("Hi there", c.file, 35, Size(800, 80));
    scene->addChild(l);
    EXPECT_FALSE(l->hasFont());
    EXPECT_EQ(l->stringLength(), 8);
    EXPECT_EQ(l->letterAt(0), nullptr);
    EXPECT_EQ(l->contentSize(), Size(800, 80));
    EXPECT_TRUE(reported(c.file, c.says));
    l->setString("still fine");
  }
  EXPECT_TRUE(drawFrame().empty());
}

// A font that opens but is cut short or has damaged bytes: FreeType hands out empty glyphs or
// errors instead of letters. A label in it names the file on the problem list, and so does the
// asset check's pass over every printable character, even for letters no label has shown yet.
TEST_F(LabelTest, ADamagedFontIsReported) {
  std::ifstream in(dir / "arial.ttf", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  std::string flipped = whole;
  for (size_t i = whole.size() / 4; i < whole.size(); i += 7) flipped[i] ^= '\xff';
  std::u32string printable;
  for (char32_t c = 0x20; c < 0x7f; ++c) printable.push_back(c);
  struct Case {
    const char* file;
    std::string bytes;
    const char* says;  // empty: no problem
  };
  const Case cases[] = {
      {"whole.ttf", whole, ""},
      {"half.ttf", whole.substr(0, whole.size() / 2), "glyph for U+"},
      {"quarter.ttf", whole.substr(0, whole.size() / 4), "glyph for U+"},
      {"flipped.ttf", flipped, "glyph for U+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
    Assets::clearProblems();
    Label* l = Label::createWithTTF(" Are you Sure you want to exit?", c.file, 35);
    scene->addChild(l);
    Font::renderEveryGlyph(printable);
    if (*c.says) {
      EXPECT_TRUE(reported(c.file, c.says));
    } else {
      EXPECT_TRUE(Assets::problems().empty()) << Assets::problems().front();
    }
  }
}

}  // namespace
}  // namespace pw::testing
