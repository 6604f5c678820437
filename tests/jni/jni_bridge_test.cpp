// The JNI bridge against a real JVM: the Java bridge class compiled from the Android sources with
// a recording provider, every ad operation driven from the native side through JNI, and the
// failure paths (a missing class or method, a method that throws, a null answer, a thread the
// JVM has never seen). Each test is a process of its own, so each makes its own JVM.
#include "engine/bridge/jni/jni_bridge.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>

#include "app/Tavrix.h"
#include "engine/core/log.h"
#include "tests/game/scene_harness.h"
#include "tests/jni/test_jvm.h"

namespace pwtest {
namespace {

constexpr const char* kProvider = "org/pebblewick/test/RecordingProvider";
constexpr const char* kQuirks = "org/pebblewick/test/Quirks";

JavaVM* theVm(JNIEnv** env) {
  static JavaVM* vm = nullptr;
  static JNIEnv* mainEnv = nullptr;
  if (!vm) vm = makeTestJvm(PEBBLEWICK_TEST_CLASSES, &mainEnv);
  *env = mainEnv;
  return vm;
}

class JniBridgeTest : public SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    vm = theVm(&env);
    ASSERT_NE(vm, nullptr) << "the JVM could not be created";
    auto b = std::make_unique<pw::JniBridge>(vm, env, Tavrix::kBridgeClass);
    jni = b.get();
    pw::NativeBridge::install(std::move(b));
    ASSERT_TRUE(call(kProvider, "install", "(II)V", {1, 50}));
  }

  bool call(const char* cls, const char* method, const char* sig,
            const std::vector<pw::BridgeArg>& args = {}) {
    return pw::NativeBridge::instance().callStaticVoid(cls, method, sig, args);
  }
  std::optional<std::string> ask(const char* cls, const char* method,
                                 const char* sig = "()Ljava/lang/String;") {
    return pw::NativeBridge::instance().callStaticString(cls, method, sig);
  }
  std::string recorded() { return ask(kProvider, "calls").value_or("<lookup failed>"); }
  void expectNoPendingException() { EXPECT_FALSE(env->ExceptionCheck()); }

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  pw::JniBridge* jni = nullptr;
};

TEST_F(JniBridgeTest, EveryAdOperationReachesTheJavaBridgeWithItsArguments) {
  setWindow(2048, 1536);
  EXPECT_TRUE(Tavrix::isAlertADLoaded());
  EXPECT_TRUE(Tavrix::isIconADLoaded());
  EXPECT_EQ(Tavrix::getBannerHeight(), 50);
  Tavrix::ShowAlertAD();
  Tavrix::ShowIconAD();
  Tavrix::showMoreApps();
  Tavrix::showInterstitialAds();
  Tavrix::showBannerAdsTop();
  Tavrix::showBannerAdsBottom();
  Tavrix::hideBannerAds();
  Tavrix::showRectangleBanner(Tavrix::kRectangleBottomRight);
  Tavrix::hideRectangleBanner();
  Tavrix::showIconAd(77, 99, 100, 100);
  Tavrix::hideIconAd();
  EXPECT_EQ(recorded(),
            "isAlertLoaded\nisIconLoaded\nbannerHeight\nshowAlertAd\nshowIconAd\nshowMoreApps\n"
            "showInterstitial\nshowBannerTop\nshowBannerBottom\nhideBanner\n"
            "showRectangleBanner 4\nhideRectangleBanner\nplaceIconAd 54 1238 200 200\n"
            "placeIconAd 0 1536 0 0\n");
  expectNoPendingException();
}

TEST_F(JniBridgeTest, NothingLoadedWhenTheProviderSaysNo) {
  ASSERT_TRUE(call(kProvider, "install", "(II)V", {0, 0}));
  EXPECT_FALSE(Tavrix::isAlertADLoaded());
  EXPECT_FALSE(Tavrix::isIconADLoaded());
  EXPECT_EQ(Tavrix::getBannerHeight(), 0);
}

TEST_F(JniBridgeTest, AnswersAreReadExactlyAsTheyArrive) {
  struct Case {
    const char* answer;
    std::string arrives;
    bool yes;
    int height;
  };
  const Case cases[] = {
      {"YES", "YES", true, 0},      {"yes", "yes", false, 0},
      {"YES\n", "YES\n", false, 0}, {" 50", " 50", false, 50},
      {"50.7", "50.7", false, 50},  {"<null>", "", false, 0},
      {"", "", false, 0},           {"h\xc3\xa9", "h\xc3\xa9", false, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(call(kQuirks, "setAnswer", "(Ljava/lang/String;)V", {std::string(c.answer)}));
    std::optional<std::string> got = ask(kQuirks, "answer");
    ASSERT_TRUE(got.has_value()) << c.answer;
    EXPECT_EQ(*got, c.arrives) << c.answer;
    EXPECT_EQ(Tavrix::isYes(got), c.yes) << c.answer;
    EXPECT_EQ(Tavrix::parseInt(*got), c.height) << c.answer;
  }
  expectNoPendingException();
}

TEST_F(JniBridgeTest, StringsCrossAsUtf16BothWays) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string sent;       // UTF-8 (or not) from the game
    const char* units;      // what Java holds
    std::string comesBack;  // what the game reads back
  };
  const std::string kReplacement = "\xef\xbf\xbd";
  const Case cases[] = {
      {"a NUL inside", "ab\0cd"s, "0061 0062 0000 0063 0064", "ab\0cd"s},
      {"an emoji (outside the BMP)", "\xf0\x9f\x90\xb8!", "d83d dc38 0021", "\xf0\x9f\x90\xb8!"},
      {"accents", "h\xc3\xa9", "0068 00e9", "h\xc3\xa9"},
      {"a byte that is not UTF-8", "a\xff b", "0061 fffd 0020 0062", "a" + kReplacement + " b"},
      {"a sequence cut short at the end", "z\xe2\x82", "007a fffd fffd",
       "z" + kReplacement + kReplacement},
      {"a surrogate written as UTF-8", "\xed\xa0\xbd", "fffd fffd fffd",
       kReplacement + kReplacement + kReplacement},
      {"nothing", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(call(kQuirks, "setAnswer", "(Ljava/lang/String;)V", {c.sent}));
    EXPECT_EQ(ask(kQuirks, "answerUnits"), std::string(c.units));
    EXPECT_EQ(ask(kQuirks, "answer"), c.comesBack);
    expectNoPendingException();
  }
  // Strings only Java can make: halves of surrogate pairs on their own.
  struct Back {
    const char* units;
    std::string arrives;
  };
  const Back backs[] = {
      {"d83d 0041", kReplacement + "A"},
      {"0041 dc38", "A" + kReplacement},
      {"dc38 d83d", kReplacement + kReplacement},
      {"d83d dc38", "\xf0\x9f\x90\xb8"},
  };
  for (const Back& b : backs) {
    ASSERT_TRUE(call(kQuirks, "setAnswerUnits", "(Ljava/lang/String;)V", {std::string(b.units)}));
    EXPECT_EQ(ask(kQuirks, "answer"), b.arrives) << b.units;
  }
}

TEST_F(JniBridgeTest, AnAnswerLongerThanTheCapIsNotRead) {
  pw::setLogQuiet(true);
  const int cap = static_cast<int>(pw::JniBridge::kMaxAnswerLength);
  ASSERT_TRUE(call(kQuirks, "setAnswerOfLength", "(I)V", {cap}));
  EXPECT_EQ(ask(kQuirks, "answer"), std::string(pw::JniBridge::kMaxAnswerLength, 'x'));
  ASSERT_TRUE(call(kQuirks, "setAnswerOfLength", "(I)V", {cap + 1}));
  EXPECT_EQ(ask(kQuirks, "answer"), std::string());
  ASSERT_TRUE(call(kQuirks, "setAnswerOfLength", "(I)V", {1'000'000}));
  EXPECT_EQ(ask(kQuirks, "answer"), std::string());
  expectNoPendingException();
  pw::setLogQuiet(false);
}

TEST_F(JniBridgeTest, FailedLookupsAndThrowingMethodsLeaveNoExceptionBehind) {
  pw::setLogQuiet(true);
  struct Case {
    const char* cls;
    const char* method;
    const char* sig;
    bool found;
  };
  const Case voids[] = {
      {"org/pebblewick/NoSuchClass", "moreApps", "()V", false},
      {Tavrix::kBridgeClass, "noSuchMethod", "()V", false},
      {Tavrix::kBridgeClass, "showRectangleBanner", "()V", false},  // wrong signature
      {kQuirks, "fail", "()V", true},  // found and called; its exception is cleared
  };
  for (const Case& c : voids) {
    EXPECT_EQ(call(c.cls, c.method, c.sig), c.found) << c.method;
    expectNoPendingException();
  }
  EXPECT_EQ(ask("org/pebblewick/NoSuchClass", "answer"), std::nullopt);
  EXPECT_EQ(ask(kQuirks, "noSuchMethod"), std::nullopt);
  EXPECT_EQ(ask(kQuirks, "failWithAnswer"), std::string());
  EXPECT_EQ(ask(kQuirks, "notAString", "()I"), std::nullopt);
  expectNoPendingException();
  // The bridge still works after all that.
  EXPECT_EQ(Tavrix::getBannerHeight(), 50);
  pw::setLogQuiet(false);
}

TEST_F(JniBridgeTest, AThreadTheJvmHasNotSeenIsAttached) {
  ASSERT_TRUE(call(kQuirks, "setAnswer", "(Ljava/lang/String;)V", {std::string("YES")}));
  std::optional<std::string> got;
  std::string thread;
  std::thread t([&] {
    got = ask(kQuirks, "answer");
    thread = ask(kQuirks, "lastThread").value_or("");
  });
  t.join();
  EXPECT_EQ(got, std::string("YES"));
  EXPECT_EQ(thread, "pebblewick-native");
  // The thread was detached when it ended: this one is still the only attached native thread,
  // and the JVM answers it as before.
  EXPECT_EQ(ask(kQuirks, "answer"), std::string("YES"));
}

}  // namespace
}  // namespace pwtest
