// What the desktop window sets in its environment before SDL's video starts: no Compose table
// for the X input method, and no D-Bus bus launched (a fork of a threaded process) when the
// session has none. What the user set is kept.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/sdl/sdl_window.h"
#include "tests/support/temp_dir.h"

namespace pw {
namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void put(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

// A unix socket at path, as a session's bus is; closed when the test ends.
int bindSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  EXPECT_LT(path.size(), sizeof addr.sun_path) << path;
  path.copy(addr.sun_path, sizeof addr.sun_path - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
  return fd;
}

// A socket's path must be short (108 bytes), shorter than the test folders' names: a folder of
// this test's own straight under /tmp.
struct ShortDir {
  std::string path;
  ShortDir() {
    char name[] = "/tmp/pw-bus-XXXXXX";
    path = ::mkdtemp(name) ? name : "";
  }
  ~ShortDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Each test is a process of its own, so the environment changed here is this test's alone.
TEST(DesktopEnvironment, NoComposeTableAndNoLaunchedBusUnlessTheUserOrTheSessionHasOne) {
  pwtest::TempDir dir;
  ShortDir busDir;
  ASSERT_FALSE(busDir.path.empty());
  const std::string withBus = busDir.path;
  const std::string withFile = (dir.path() / "with-file").string();
  const std::string empty = (dir.path() / "empty").string();
  std::filesystem::create_directories(withFile);
  std::filesystem::create_directories(empty);
  int fd = bindSocket(withBus + "/bus");
  std::ofstream(withFile + "/bus") << "not a socket";

  using Opt = std::optional<std::string>;
  struct Case {
    const char* what;
    Opt compose, bus, runtime;  // before
    Opt wantCompose, wantBus;   // after
  } cases[] = {
      {"nothing set, no runtime folder", {}, {}, {}, "/dev/null", "disabled:"},
      {"nothing set, a runtime folder without a bus", {}, {}, empty, "/dev/null", "disabled:"},
      {"a file named bus is not a bus", {}, {}, withFile, "/dev/null", "disabled:"},
      {"the session's bus in the runtime folder", {}, {}, withBus, "/dev/null", {}},
      {"the user's own table and bus",
       "/home/u/.XCompose",
       "unix:path=/run/bus",
       {},
       "/home/u/.XCompose",
       "unix:path=/run/bus"},
  };
  for (const Case& c : cases) {
    put("XCOMPOSEFILE", c.compose);
    put("DBUS_SESSION_BUS_ADDRESS", c.bus);
    put("XDG_RUNTIME_DIR", c.runtime);
    SdlWindow::prepareDesktopEnvironment();
    EXPECT_EQ(env("XCOMPOSEFILE"), c.wantCompose) << c.what;
    EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), c.wantBus) << c.what;
  }
  ::close(fd);
}

TEST(DesktopEnvironment, DisplayNamedByAnXOrWaylandDisplayOrAChosenDriver) {
  ShortDir runtime;
  ASSERT_FALSE(runtime.path.empty());
  pwtest::TempDir dir;
  const std::string fileOnly = (dir.path() / "file-only").string();
  std::filesystem::create_directories(fileOnly);
  std::ofstream(fileOnly + "/wayland-0") << "not a socket";
  int fd = bindSocket(runtime.path + "/wayland-0");

  using Opt = std::optional<std::string>;
  struct Case {
    const char* what;
    Opt x, wayland, driver, runtimeDir;
    bool want;
  } cases[] = {
      {"nothing", {}, {}, {}, {}, false},
      {"empty values", "", "", "", "", false},
      {"an X display", ":99", {}, {}, {}, true},
      {"a Wayland display", {}, "wayland-1", {}, {}, true},
      {"a driver chosen on purpose", {}, {}, "offscreen", {}, true},
      {"the default Wayland socket", {}, {}, {}, runtime.path, true},
      {"a file where the socket would be", {}, {}, {}, fileOnly, false},
  };
  for (const Case& c : cases) {
    put("DISPLAY", c.x);
    put("WAYLAND_DISPLAY", c.wayland);
    put("SDL_VIDEODRIVER", c.driver);
    put("XDG_RUNTIME_DIR", c.runtimeDir);
    EXPECT_EQ(SdlWindow::displayNamed(), c.want) << c.what;
  }
  ::close(fd);
}

}  // namespace
}  // namespace pw
