/*
 * Keeps one process-wide pointer to the current application and one copy of the GL attributes, and
 * passes the frame interval on to the director.
 */
#include "engine/core/application.h"

#include "engine/core/director.h"

namespace pw {

namespace {
Application* g_app = nullptr;
GLContextAttrs g_attrs;
}  // namespace

Application::Application() {
  g_app = this;
}
Application::~Application() {
  // A newer application may already have replaced this one, and its pointer must stay.
  if (g_app == this) g_app = nullptr;
}
Application* Application::instance() {
  return g_app;
}
void Application::setAnimationInterval(float s) {
  Director::instance().setAnimationInterval(s);
}
void Application::setGLContextAttrs(const GLContextAttrs& a) {
  g_attrs = a;
}
GLContextAttrs Application::glContextAttrs() {
  return g_attrs;
}

}  // namespace pw
