#include "engine/runner/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/director.h"
#include "engine/runner/json_text.h"
#include "engine/runner/node_dump.h"
#include "engine/scene/scene.h"

namespace pw::runner {

using json::appendKey;
using json::appendNumber;
using json::appendString;

TraceWriter::TraceWriter(std::ostream& out) : out_(out) {
  Observers::add(this);
}

// The stream is not owned but is flushed here, so it must outlive the writer.
TraceWriter::~TraceWriter() {
  Observers::remove(this);
  out_.flush();
}

// Leaves the object open: at 1.5 s and frame 90 a touch begins {"t":1.500,"f":90,"ev":"touch" and
// the caller's fields follow.
std::string TraceWriter::begin(const char* ev) const {
  const Director& d = Director::instance();
  char head[96];
  std::snprintf(head, sizeof head, "{\"t\":%.3f,\"f\":%llu,\"ev\":", d.time(),
                static_cast<unsigned long long>(d.frame()));
  std::string line = head;
  appendString(line, ev);
  return line;
}

void TraceWriter::end(std::string& line) {
  line += "}\n";
  // Each line goes out at once: when the game crashes, the trace shows what led up to it.
  out_ << line << std::flush;
  // Keeps the first error: a failed stream stays failed until it is cleared, and by a later line
  // errno may tell of something else.
  if (!out_ && writeError_.empty()) writeError_ = std::strerror(errno);
}

void TraceWriter::touch(int id, const char* op, Vec2 p, bool toGame) {
  std::string l = begin("touch");
  json::fieldString(l, "op", op);
  if (id != 0) json::fieldNumber(l, "id", static_cast<long long>(id));
  json::fieldNumber(l, "x", p.x);
  json::fieldNumber(l, "y", p.y);
  json::fieldString(l, "to", toGame ? "game" : "ad");
  end(l);
}

void TraceWriter::key(const char* key, bool toGame) {
  std::string l = begin("key");
  json::fieldString(l, "key", key);
  json::fieldString(l, "to", toGame ? "game" : "ad");
  end(l);
}

void TraceWriter::script(int line, const std::string& text) {
  std::string l = begin("script");
  json::fieldNumber(l, "line", static_cast<long long>(line));
  json::fieldString(l, "cmd", text);
  end(l);
}

void TraceWriter::dump(const std::string& sceneClass, Scene* scene) {
  std::string l = begin("dump");
  json::fieldString(l, "scene", sceneClass);
  appendKey(l, "nodes");
  if (scene) {
    appendNodeTree(l, *scene);
  } else {
    // Keeps "nodes" an array for readers of the trace when there is no scene.
    l += "[]";
  }
  end(l);
}

void TraceWriter::exit(int status, const std::string& reason) {
  std::string l = begin("exit");
  json::fieldNumber(l, "status", static_cast<long long>(status));
  json::fieldString(l, "reason", reason);
  end(l);
}

void TraceWriter::onScene(const std::string& className) {
  std::string l = begin("scene");
  json::fieldString(l, "name", className);
  end(l);
}

void TraceWriter::onAudio(const AudioEvent& e) {
  // Any channel other than "music" is traced as an effect.
  std::string l = begin(e.channel == "music" ? "music" : "effect");
  json::fieldString(l, "op", e.op);
  if (!e.file.empty()) {
    json::fieldString(l, "file", e.file);
  }
  // Tests whether a value is present, not what it is, so a loop of false is still written.
  if (e.loop) {
    json::fieldBool(l, "loop", *e.loop);
  }
  if (e.id) {
    json::fieldNumber(l, "id", static_cast<long long>(*e.id));
  }
  if (e.value) {
    json::fieldNumber(l, "value", *e.value);
  }
  end(l);
}

void TraceWriter::onSetting(const std::string& op, const std::string& key, bool value) {
  std::string l = begin("setting");
  json::fieldString(l, "op", op);
  // A flush concerns the whole store: it has no key or value.
  if (op != "flush") {
    json::fieldString(l, "key", key);
    json::fieldBool(l, "value", value);
  }
  end(l);
}

void TraceWriter::onDirector(const std::string& op) {
  std::string l = begin("director");
  json::fieldString(l, "op", op);
  end(l);
}

void TraceWriter::onLog(const std::string& msg) {
  std::string l = begin("log");
  json::fieldString(l, "msg", msg);
  end(l);
}

void TraceWriter::onAd(const std::string& method, const std::string& sig,
                       const std::string& argsJson, const std::optional<std::string>& ret,
                       bool found) {
  std::string l = begin("ad");
  json::fieldString(l, "method", method);
  json::fieldString(l, "sig", sig);
  appendKey(l, "args");
  // Goes in unquoted and unescaped, so argsJson must already be valid JSON; a bad value would
  // spoil the whole line.
  l += argsJson.empty() ? "[]" : argsJson;
  if (ret) {
    json::fieldString(l, "ret", *ret);
  }
  json::fieldBool(l, "found", found);
  end(l);
}

}  // namespace pw::runner
