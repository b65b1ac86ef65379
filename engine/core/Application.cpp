/*
 * Keeps one global pointer to the latest Application constructed; destroying an older one leaves
 * the newer one registered.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {
Application* gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

Application::Application() { gInstance = this; }

Application::~Application() {
  if (gInstance == this) gInstance = nullptr;
}

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace engine
