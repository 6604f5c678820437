#include "engine/bridge/native_bridge.h"

#include "engine/core/observer.h"
#include "engine/runner/json_text.h"

namespace pw {

namespace {

std::string argsJson(const std::vector<BridgeArg>& args) {
  std::string out = "[";
  for (const BridgeArg& a : args) {
    if (out.size() > 1) out += ',';
    if (auto* i = std::get_if<int>(&a)) {
      json::appendNumber(out, static_cast<long long>(*i));
    } else if (auto* f = std::get_if<float>(&a)) {
      json::appendNumber(out, *f);
    } else {
      json::appendString(out, std::get<std::string>(a));
    }
  }
  return out + "]";
}

// What instance() hands out: it forwards to the installed implementation and reports every
// call, so that a trace shows failed lookups as well as answered ones.
class ReportingBridge : public NativeBridge {
 public:
  bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                      const std::vector<BridgeArg>& args) override {
    bool found = inner->callStaticVoid(cls, method, sig, args);
    Observers::ad(method, sig, argsJson(args), std::nullopt, found);
    return found;
  }
  std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                              const std::string& sig) override {
    std::optional<std::string> ret = inner->callStaticString(cls, method, sig);
    Observers::ad(method, sig, "[]", ret, ret.has_value());
    return ret;
  }

  std::unique_ptr<NativeBridge> inner = std::make_unique<NoneBridge>();
};

ReportingBridge& reporting() {
  // Never destroyed: calls made from destructors at exit still find a bridge.
  static ReportingBridge* b = new ReportingBridge();
  return *b;
}

}  // namespace

void NativeBridge::install(std::unique_ptr<NativeBridge> b) {
  reporting().inner = b ? std::move(b) : std::make_unique<NoneBridge>();
}

NativeBridge& NativeBridge::instance() {
  return reporting();
}

}  // namespace pw
