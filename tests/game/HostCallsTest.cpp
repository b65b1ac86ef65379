// A host without a method: every call is skipped with its fallback, and the gap is said once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameReset.h"
#include "engine/base/Log.h"
#include "engine/testing/Harness.h"
#include "host/HostCalls.h"

namespace {

TEST(HostCalls, AMissingMethodIsSkippedEveryTimeAndReportedOnce) {
  engine::Harness harness;  // an in-process host that knows no game method
  GameReset reset;
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(HostCalls::callText(HostCalls::kGetRecord), "");
    EXPECT_EQ(HostCalls::callInt(HostCalls::kGetRecord, 7), 7);
  }
  engine::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("callAndroidGetRecord"), std::string::npos) << lines[0];
}

}  // namespace
