// The display a host reports: a display too small for the frame says so once.
#include "core/platform.h"
#include "platform/host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(HostDisplay, ADisplayTooSmallForTheFrameSaysSoOnceAndStillShowsAtScaleOne)
{
    testing::internal::CaptureStderr();
    host_set_display(1280, 720);
    host_set_display(200, 100);
    EXPECT_EQ(engine.screen_width, 200u);
    EXPECT_EQ(engine.screen_height, 100u);
    host_set_display(240, 120);
    host_set_display(1280, 720);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("200x100"), std::string::npos) << said;
    EXPECT_EQ(engine.screen_width, 1280u);
}

}  // namespace
