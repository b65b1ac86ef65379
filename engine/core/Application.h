// Application: the object the platform calls when launching has finished and when the app
// moves to the background and back. The game derives its one application object from it.
#pragma once

namespace engine {

class Application {
 public:
  // The one application object, or null before it is made.
  static Application* getInstance();

  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Hands control to the application: calls applicationDidFinishLaunching(). The host then
  // drives frames through the director.
  int run();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
