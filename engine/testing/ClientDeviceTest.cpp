#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/app/Screen.h"
#include "engine/app/SystemInfo.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/testing/Lockstep.h"
#include "engine/ui/UICamera.h"

namespace engine::testing {
namespace {

// Three clients of one process, each set up as a device of its own, then each asked what it sees.
TEST(ClientDeviceTest, EachClientHasItsOwnScreenDevicePlatformAndCameras) {
    Lockstep clients;
    std::array<ui::UICamera*, 3> cameras{};
    std::array<Camera*, 3> views{};
    for (int i = 0; i < 3; ++i) {
        clients.Add();
        Screen::SetResolution(1000 + i, 600 + i, i == 0);
        SystemInfo::SetDeviceModel("phone " + std::to_string(i));
        sdk::AndroidBridge::SetPackageName("com.example.app" + std::to_string(i));
        sdk::AndroidBridge::SetDefaultLocale("l" + std::to_string(i), "C" + std::to_string(i));
        cameras[i] = GameObject::Create("Interface camera")->AddComponent<ui::UICamera>();
        auto* view = GameObject::Create("Main Camera");
        view->SetTag("MainCamera");
        views[i] = view->AddComponent<Camera>();
    }
    for (int i = 0; i < 3; ++i) {
        clients.As(i, [&] {
            const std::string n = std::to_string(i);
            EXPECT_EQ(Screen::width(), 1000 + i) << "client " << i;
            EXPECT_EQ(Screen::height(), 600 + i) << "client " << i;
            EXPECT_EQ(Screen::fullScreen(), i == 0) << "client " << i;
            EXPECT_EQ(SystemInfo::deviceModel(), "phone " + n);
            EXPECT_EQ(sdk::AndroidBridge::GetPackageName(), "com.example.app" + n);
            const auto locale = sdk::AndroidBridge::GetDefaultLocale();
            ASSERT_TRUE(locale) << "client " << i;
            EXPECT_EQ(locale->language, "l" + n);
            EXPECT_EQ(sdk::AndroidBridge::Calls().size(), 2u)
                << "client " << i << " records only its own calls";
            EXPECT_EQ(ui::UICamera::Main(), cameras[i]) << "client " << i << " sees through its own camera";
            EXPECT_EQ(Camera::main(), views[i]) << "client " << i << " has its own main camera";
        });
    }
}

TEST(ClientDeviceTest, ANewClientStartsFromTheDefaultDeviceWhateverAnotherChanged) {
    Lockstep clients;
    clients.Add();
    Screen::SetResolution(320, 240, false);
    SystemInfo::SetDeviceModel("changed");
    GameObject::Create("Interface camera")->AddComponent<ui::UICamera>();
    clients.Add();
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(SystemInfo::deviceModel(), "Headless Phone");
    EXPECT_FALSE(sdk::AndroidBridge::GetPackageName());
    EXPECT_EQ(ui::UICamera::Main(), nullptr);
}

}  // namespace
}  // namespace engine::testing
