// AndroidRecorder: hands the host the one-line copy of the player's wallet and progress, and
// reads it back. Holds no data; a host without the two methods leaves the game on its own store.
#pragma once

#include <string>

class AndroidRecorder {
 public:
  virtual ~AndroidRecorder() = default;

  // Gives the host the copy to keep; nothing happens when the host lacks the method.
  static void saveRecord(const std::string& text);
  // The host's copy; empty when it has none or lacks the method.
  static std::string getRecord();
};
