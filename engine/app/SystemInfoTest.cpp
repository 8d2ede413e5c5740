/*
 * Checks that a reset undoes changes to the stored device facts, sampling text, number and enum
 * fields.
 */
#include "engine/app/SystemInfo.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SystemInfoTest, ResetRestoresTheDefaultDevice) {
    // Each value set here differs from its default, so a field that the reset missed would fail
    // its check below.
    SystemInfo::SetDeviceType(DeviceType::Desktop);
    SystemInfo::SetDeviceUniqueIdentifier("another");
    SystemInfo::SetOperatingSystem("Linux");
    SystemInfo::SetSystemMemorySize(512);
    SystemInfo::SetGraphicsDeviceType(GraphicsDeviceType::Null);

    SystemInfo::ResetForTests();

    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Handheld);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "5f0c3a9e2b7d41e8a6c4d2f1b0e9a873");
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 4096);
    EXPECT_EQ(SystemInfo::graphicsDeviceType(), GraphicsDeviceType::OpenGLES3);
}

}  // namespace
}  // namespace engine
