#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/std_shims.h"

namespace {

// The fallbacks stand in for the standard calls where a library lacks them, so here, where the
// library has both, each must give what the standard call gives.

TEST(StdShims, FloatingReadMatchesTheStandardCall) {
  const char* cases[] = {"0",
                         "-0",
                         "1",
                         "1.5",
                         "-2.25",
                         ".5",
                         "5.",
                         "1e3",
                         "1E-3",
                         "2.5e+10",
                         "1e",
                         "1e+",
                         "1.5s",
                         "+1",
                         " 1",
                         "-",
                         ".",
                         "",
                         "abc",
                         "inf",
                         "-INF",
                         "Infinity",
                         "infx",
                         "nan",
                         "NaN(12)",
                         "nan(",
                         "1e400",
                         "-1e400",
                         "0.1",
                         "123456789012345678901234567890",
                         "4.9406564584124654e-324",
                         "1.7976931348623157e308",
                         "0.30000000000000004",
                         "00012.50",
                         "0x1p3",
                         "1.e5",
                         "-.5",
                         "e5",
                         "1e-5.5"};
  for (const char* c : cases) {
    std::string s = c;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    double want = 7, got = 7;
    auto w = std::from_chars(b, e, want);
    auto g = pw::fallback::fromChars(b, e, got);
    SCOPED_TRACE("\"" + s + "\"");
    EXPECT_EQ(g.ec, w.ec);
    EXPECT_EQ(g.ptr - b, w.ptr - b);
    if (w.ec == std::errc()) {
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(got, want);
        EXPECT_EQ(std::signbit(got), std::signbit(want));
      }
    } else {
      EXPECT_EQ(got, 7) << "a failed read leaves the value as it was";
    }
  }
}

template <class T>
void expectSameText(T v) {
  char want[64], got[64];
  auto w = std::to_chars(want, want + sizeof want, v);
  auto g = pw::fallback::toChars(got, got + sizeof got, v);
  ASSERT_EQ(g.ec, std::errc());
  EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr));
}

TEST(StdShims, FloatingWriteMatchesTheStandardCall) {
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            100.0,
                            -2.5,
                            0.1,
                            1.0 / 3,
                            0.0001,
                            0.001,
                            123456.789,
                            1e20,
                            1e21,
                            1.5e-7,
                            6.02214076e23,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double v : doubles) {
    SCOPED_TRACE(v);
    expectSameText(v);
  }
  const float floats[] = {0.0f,        1.0f,  0.1f,    -3.75f, 1.0f / 3,
                          16777216.0f, 1e-8f, 3.4e38f, 512.5f, 0.15f};
  for (float v : floats) {
    SCOPED_TRACE(v);
    expectSameText(v);
  }
  // Every text reads back as the value it was written from.
  for (int i = 0; i < 2000; ++i) {
    double v = std::ldexp(std::sin(i * 12.9898) * 43758.5453, (i % 80) - 40);
    char buf[64];
    auto r = pw::fallback::toChars(buf, buf + sizeof buf, v);
    double back = 0;
    pw::fallback::fromChars(buf, r.ptr, back);
    ASSERT_EQ(back, v) << std::string(buf, r.ptr);
  }
}

TEST(StdShims, FloatingWriteReportsAShortBuffer) {
  char buf[4];
  auto r = pw::fallback::toChars(buf, buf + sizeof buf, 0.125);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(StdShims, TempFilesAreNewCloseOnExecAndDistinct) {
  auto dir =
      std::filesystem::path(::testing::TempDir()) / ("std_shims_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto make : {&pw::makeTempFile, &pw::fallback::makeTempFile}) {
    std::string a = (dir / "f.XXXXXX").string(), b = a;
    int fa = make(a), fb = make(b);
    ASSERT_GE(fa, 0);
    ASSERT_GE(fb, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_NE(::fcntl(fa, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(::fcntl(fb, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fa);
    ::close(fb);
    std::string bad = (dir / "missing" / "f.XXXXXX").string();
    EXPECT_LT(make(bad), 0);
    EXPECT_EQ(errno, ENOENT);
  }
  std::filesystem::remove_all(dir);
}

TEST(StdShims, JoiningThreadJoinsWhenItGoes) {
  std::atomic<int> ran{0};
  {
    pw::JoiningThread a([&] { ++ran; });
    pw::JoiningThread b;
    EXPECT_FALSE(b.joinable());
    b = std::move(a);
    EXPECT_TRUE(b.joinable());
    pw::JoiningThread c([&] { ++ran; });
    c.join();
    EXPECT_FALSE(c.joinable());
    EXPECT_GE(ran, 1) << "c has run";
    b = pw::JoiningThread([&] { ++ran; });  // the thread b held is joined first
  }
  EXPECT_EQ(ran, 3);
}

}  // namespace
