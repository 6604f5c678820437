// The native bridge front: every call reaches the installed implementation and is reported to
// the observers (and so to the trace) with its arguments as JSON, found or not.
#include <gtest/gtest.h>

#include "engine/bridge/native_bridge.h"
#include "engine/core/observer.h"

namespace pw {
namespace {

struct AdCall {
  std::string method, sig, args;
  std::optional<std::string> ret;
  bool found;
  bool operator==(const AdCall&) const = default;
};

struct AdLog : EngineObserver {
  std::vector<AdCall> calls;
  void onAd(const std::string& method, const std::string& sig, const std::string& args,
            const std::optional<std::string>& ret, bool found) override {
    calls.push_back({method, sig, args, ret, found});
  }
};

// Knows one void method and one query.
struct OneMethodBridge : NativeBridge {
  bool callStaticVoid(const std::string& cls, const std::string& method, const std::string&,
                      const std::vector<BridgeArg>&) override {
    return cls == "Ads" && method == "show";
  }
  std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                              const std::string&) override {
    if (cls == "Ads" && method == "height") return "50";
    return std::nullopt;
  }
};

TEST(RunnerBridge, EveryCallIsReportedFoundOrNot) {
  AdLog log;
  Observers::add(&log);
  NativeBridge::install(std::make_unique<OneMethodBridge>());
  NativeBridge& b = NativeBridge::instance();
  EXPECT_TRUE(b.callStaticVoid("Ads", "show", "(IFLjava/lang/String;)V", {4, 0.5f, "a\"b"}));
  EXPECT_FALSE(b.callStaticVoid("Ads", "hide", "()V", {}));
  EXPECT_EQ(b.callStaticString("Ads", "height", "()Ljava/lang/String;"), "50");
  EXPECT_EQ(b.callStaticString("Ads", "width", "()Ljava/lang/String;"), std::nullopt);
  // Without an implementation every lookup fails, and is still reported.
  NativeBridge::install(nullptr);
  EXPECT_FALSE(b.callStaticVoid("Ads", "show", "()V", {}));
  Observers::remove(&log);

  const std::vector<AdCall> want = {
      {"show", "(IFLjava/lang/String;)V", R"([4,0.5,"a\"b"])", std::nullopt, true},
      {"hide", "()V", "[]", std::nullopt, false},
      {"height", "()Ljava/lang/String;", "[]", "50", true},
      {"width", "()Ljava/lang/String;", "[]", std::nullopt, false},
      {"show", "()V", "[]", std::nullopt, false},
  };
  EXPECT_EQ(log.calls, want);
}

}  // namespace
}  // namespace pw
