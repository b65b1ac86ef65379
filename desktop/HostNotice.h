// HostNotice: a short line of text over the bottom of the window that goes away by itself — how
// the desktop answers the commands a phone would hand to another app (the Kakao invitation, the
// Facebook inbox and friend invitations). It takes no touches.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace desktop {

class HostNotice : public engine::Node {
 public:
  static constexpr float kSeconds = 2.5f;
  // Notices share one tag so a new one replaces the old instead of piling up.
  static constexpr int kTag = 0x5eed;

  static engine::Ptr<HostNotice> create(const std::string& text);
  explicit HostNotice(const std::string& text);

  const std::string& text() const { return text_; }
  void onEnter() override;

 private:
  std::string text_;
};

}  // namespace desktop
