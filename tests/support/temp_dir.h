// A scratch folder owned by one test: made fresh under the system's temporary folder with the
// process id, the test's full name and a counter in its name, and removed with everything in it
// when the object goes. Test processes run side by side (ctest -j, two build trees, several
// checkouts on one machine), so nothing a test writes may live at a name another process could
// pick: every file a test makes goes in here.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace pwtest {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    std::string name = "pw-" + std::to_string(::getpid()) + "-" + currentTestName() + "-" +
                       std::to_string(counter++);
    path_ = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full path of a file in the folder (the file itself is not made).
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  // "Suite.Test" with the slashes of parameterised names made harmless; "global" outside a test.
  static std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("global");
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }

  std::filesystem::path path_;
};

}  // namespace pwtest
