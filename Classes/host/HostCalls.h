// HostCalls: the game's table of host methods and the three ways of calling one.
//
// Every static method the game calls on the app's host side is listed here once, with its class
// path, name and JNI signature, so the host implementations (JVM, desktop) and the game agree on
// one table. A method the host does not have is skipped with one log line and the caller gets
// the default it passed.
#pragma once

#include <string>
#include <vector>

#include "engine/host/Host.h"

struct HostMethod {
  const char* classPath;
  const char* name;
  const char* signature;
};

class HostCalls {
 public:
  HostCalls() = delete;

  static constexpr const char* kBrindoKast = "com/pvk/zunbaro/BrindoKast";
  static constexpr const char* kAndroidDelegate = "com/pvk/zunbaro/AndroidDelegate";

  // Device language: 1 Korean, anything else English.
  static constexpr HostMethod kGetLocalization{kBrindoKast, "getLocalization", "()I"};
  // Starts the store purchase of coin pack 0..4; the result comes back through the pay entry.
  static constexpr HostMethod kOnGooglePurchase{kBrindoKast, "onGooglePurchase", "(I)V"};
  static constexpr HostMethod kSendInviteOnKakao{kBrindoKast, "sendInviteOnKakao", "()V"};
  // Shows the host's quit confirmation (argument 0).
  static constexpr HostMethod kOnConfirm{kBrindoKast, "onConfirm", "(I)V"};

  // Runs one Facebook command by number (login 0, invite 1, friend list 2, inbox 3, remove the
  // leaderboard view 7).
  static constexpr HostMethod kFacebookCommand{kAndroidDelegate, "callAndroidFacebook", "(I)V"};
  static constexpr HostMethod kPostScore{kAndroidDelegate, "callAndroidPostScore",
                                         "(Ljava/lang/String;I)V"};
  static constexpr HostMethod kIsLogedIn{kAndroidDelegate, "isLogedIn", "()I"};
  // x, y, width, height in window pixels, then the leaderboard key.
  static constexpr HostMethod kShowRanking{kAndroidDelegate, "callAndroidShowRanking",
                                           "(IIIILjava/lang/String;)V"};
  static constexpr HostMethod kSaveRecord{kAndroidDelegate, "callAndroidSaveRecord",
                                          "(Ljava/lang/String;)V"};
  static constexpr HostMethod kGetRecord{kAndroidDelegate, "callAndroidGetRecord",
                                         "()Ljava/lang/String;"};

  // Calls a "...V" method; false when the host lacks it.
  static bool callVoid(const HostMethod& method, const std::vector<engine::host::Arg>& args = {});
  // Calls a "...I" method; `fallback` when the host lacks it.
  static int callInt(const HostMethod& method, int fallback,
                     const std::vector<engine::host::Arg>& args = {});
  // Calls a "...Ljava/lang/String;" method; an empty text when the host lacks it.
  static std::string callText(const HostMethod& method,
                              const std::vector<engine::host::Arg>& args = {});
};
