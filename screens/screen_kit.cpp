#include "screens/screen_kit.h"

namespace screens {

void buildRows(pw::Node* parent, const kit::ActivityMembers& m, std::span<const Row> rows) {
  for (const Row& row : rows) {
    if (const auto* sprite = std::get_if<kit::LayoutRow>(&row))
      kit::buildLayout(parent, m, std::span(sprite, 1));
    else
      kit::buildSkeletons(parent, m, std::span(&std::get<kit::SkeletonRow>(row), 1));
  }
}

void buildBar(pw::Node* parent, const BarRow& row, float fx, float fy) {
  pw::ProgressBar* bar = pw::ProgressBar::create(row.image);
  bar->setAnchorPoint(row.anchor);
  bar->setMidpoint(row.midpoint);
  bar->setBarChangeRate(row.rate);
  bar->setPercentage(0);
  bar->setPosition(fx * row.at.x, fy * row.at.y);
  bar->setScale(fx, fy);
  bar->setVisible(row.visible);
  parent->addChild(bar);
  // A row without a member pointer still gets its bar, which then belongs to the parent alone.
  if (row.member) *row.member = bar;
}

pw::Label* addCaption(pw::Node* parent, const kit::ActivityMembers& m, const std::string& text,
                      float size, pw::Vec2 at, pw::Color4B colour, int z) {
  pw::Label* l = pw::Label::createWithTTF(text, "arial.ttf", size, pw::Size(),
                                          pw::TextHAlign::Center, pw::TextVAlign::Center);
  if (!l) return nullptr;
  l->setPosition(kit::design(m, at));
  l->setScale(kit::uniform(m));
  l->setTextColor(colour);
  parent->addChild(l, z);
  return l;
}

}  // namespace screens
