#include "app/Tavrix.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "engine/bridge/native_bridge.h"
#include "engine/core/director.h"
#include "engine/scene/node.h"

namespace {

void callVoid(const char* method, const char* sig, const std::vector<pw::BridgeArg>& args = {}) {
  pw::NativeBridge::instance().callStaticVoid(Tavrix::kBridgeClass, method, sig, args);
}

std::optional<std::string> callString(const char* method) {
  return pw::NativeBridge::instance().callStaticString(Tavrix::kBridgeClass, method,
                                                       "()Ljava/lang/String;");
}

}  // namespace

bool Tavrix::isYes(const std::optional<std::string>& answer) {
  return answer && *answer == "YES";
}

// Reads like `std::istringstream(text) >> value`: white space skipped, an optional sign, digits
// up to the first other character, clamped to the 32-bit range; no number at all gives 0.
int Tavrix::parseInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;  // stays past both limits however many digits follow
  }
  if (negative)
    return value >= kLimit ? std::numeric_limits<int32_t>::min() : static_cast<int>(-value);
  return value >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int>(value);
}

void Tavrix::ShowAlertAD() {
  callVoid("ShowAlertAD", "()V");
}
bool Tavrix::isAlertADLoaded() {
  return isYes(callString("isAlertLoaded"));
}
void Tavrix::ShowIconAD() {
  callVoid("IconAdShow", "()V");
}
bool Tavrix::isIconADLoaded() {
  return isYes(callString("isIconLoaded"));
}

int Tavrix::getBannerHeight() {
  auto answer = callString("bannerHeight");
  return answer ? parseInt(*answer) : 0;
}

void Tavrix::showMoreApps() {
  callVoid("moreApps", "()V");
}
void Tavrix::showInterstitialAds() {
  callVoid("interstitialAd", "()V");
}
void Tavrix::showBannerAdsTop() {
  callVoid("bannerAdTop", "()V");
}
void Tavrix::showBannerAdsBottom() {
  callVoid("bannerAdBottom", "()V");
}
void Tavrix::hideBannerAds() {
  callVoid("hideBanner", "()V");
}

void Tavrix::showRectangleBanner(rectangleBannerPostion position) {
  callVoid("showRectangleBanner", "(I)V", {static_cast<int>(position)});
}

void Tavrix::hideRectangleBanner() {
  callVoid("rectangleBannerHide", "()V");
}

void Tavrix::showIconAd(float x, float y, float w, float h) {
  // A throwaway, never displayed node stands for the icon's rectangle: placed at (x, y), sized
  // w x h about its centre; its box is converted to window pixels from the top-left corner. It is
  // added to no scene, so the frame's autorelease pool frees it.
  pw::Node* probe = pw::Node::create();
  probe->setAnchorPoint({0.5f, 0.5f});
  probe->setPosition(x, y);
  probe->setContentSize(pw::Size(w, h));
  pw::Rect box = probe->boundingBox();

  const pw::View* view = pw::Director::instance().view();
  pw::Size frame = view ? view->frameSize() : pw::Size(1024, 768);
  float sx = view ? view->scaleX() : 1.0f, sy = view ? view->scaleY() : 1.0f;
  float left = frame.width / 2 + (box.minX() - 512) * sx;
  float top = frame.height / 2 - (box.maxY() - 384) * sy;
  callVoid("showIconAd", "(IIII)V",
           {static_cast<int>(left), static_cast<int>(top), static_cast<int>(box.size.width * sx),
            static_cast<int>(box.size.height * sy)});
}

void Tavrix::hideIconAd() {
  showIconAd(0, 0, 0, 0);
}
