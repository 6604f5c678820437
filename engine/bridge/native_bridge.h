// The bridge to the platform side of the application: static methods of a platform class called
// by class, method name and signature (JNI on Android). One interface, three implementations:
// none (every lookup fails), the desktop stand-in, and JNI. Every call, found or not, is reported
// to the observers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pw {

using BridgeArg = std::variant<int, float, std::string>;

class NativeBridge {
 public:
  virtual ~NativeBridge() = default;
  // False when the method cannot be looked up (then nothing is called).
  virtual bool callStaticVoid(const std::string& cls, const std::string& method,
                              const std::string& sig, const std::vector<BridgeArg>& args) = 0;
  // The returned string, or nothing when the lookup fails.
  virtual std::optional<std::string> callStaticString(const std::string& cls,
                                                      const std::string& method,
                                                      const std::string& sig) = 0;

  static void install(std::unique_ptr<NativeBridge> b);
  // The installed bridge (the "none" bridge until another is installed).
  static NativeBridge& instance();
};

// Every lookup fails: void calls do nothing, queries give nothing.
class NoneBridge : public NativeBridge {
 public:
  bool callStaticVoid(const std::string&, const std::string&, const std::string&,
                      const std::vector<BridgeArg>&) override {
    return false;
  }
  std::optional<std::string> callStaticString(const std::string&, const std::string&,
                                              const std::string&) override {
    return std::nullopt;
  }
};

}  // namespace pw
