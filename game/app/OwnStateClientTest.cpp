/*
 * Starts three clients with different device settings in one process and runs them in lockstep
 * until all have finished their road. Client 0 alone then changes its culture, registers a room
 * type, claims to be master and initialises the effect ids. The closing loop enters each client in
 * turn and compares its state with its own device row, so a value shared between clients would
 * show up in clients 1 and 2. The cameras collected there are finally checked for duplicates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/object/Find.h"
#include "engine/rooms/RoomClient.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/UICamera.h"
#include "game/app/TestClients.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/text/Culture.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

namespace {

using engine::rooms::Value;
using engine::testing::LogCapture;

// The code under which client 0 registers the type. The others use the same code without
// registering it.
constexpr std::uint8_t markerCode = 150;

struct Marker {
    std::uint8_t value = 0;
};

// One row holds both the settings given to a client and the culture results expected from them.
struct Device {
    const char* language;
    const char* country;
    int screenWidth;
    int utcOffsetHours;
    const char* culture;
    // 1234567 as the culture writes it.
    const char* number;
};

// Three whole clients in one process, each on a device of its own, go the road to the hangar; each then has
// its own interface cameras, culture, custom room types, effect ids, master flag and device.
TEST(OwnStateClientTest, ThreeClientsOnTheWholeRoadEachKeepTheirOwnCamerasCultureTypesAndDevice) {
    // The Russian number is grouped with no-break spaces, not ordinary ones. The two English rows
    // share a number format, but differ in culture name, width and clock.
    const std::array<Device, 3> devices{{
        {"ru", "RU", 1280, 3, "ru-RU", "1\u00A0234\u00A0567"},
        {"en", "GB", 1600, 0, "en-GB", "1,234,567"},
        {"en", "US", 1024, -5, "en-US", "1,234,567"},
    }};
    LogCapture log;
    deepreign::testing::TestClients clients;
    auto& lockstep = clients.Clients();
    for (const Device& device : devices) {
        clients.Add({}, [&] {
            engine::sdk::AndroidBridge::SetPackageName("com.deepreign.test");
            engine::sdk::AndroidBridge::SetDefaultLocale(device.language, device.country);
            // The height follows from a 16:9 screen in whole numbers: 1280 gives 720, 1600 gives
            // 900 and 1024 gives 576.
            engine::Screen::SetResolution(device.screenWidth, device.screenWidth * 9 / 16, true);
            // The offset is passed in seconds, so -5 hours becomes -18000.
            core::DateTime::SetDeviceUtcOffset(device.utcOffsetHours * 3600);
        });
    }
    auto allDone = [&] {
        for (std::size_t i = 0; i < devices.size(); ++i) {
            // Each root is asked inside its own client's context, and the first unfinished one
            // ends the check for this frame.
            if (!lockstep.As(i, [&] { return clients.Root(i).RoadCompleted(); }))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(lockstep.TickUntil(allDone, 900)) << log.Text();

    lockstep.As(0, [&] {
        clients.Room(0).RegisterType<Marker>(
            markerCode, [](const Marker& marker) { return engine::rooms::Bytes{marker.value}; },
            [](std::span<const std::uint8_t> bytes) {
                // A marker is exactly one byte long, and any other length is refused with an empty
                // optional.
                return bytes.size() == 1 ? std::optional<Marker>(Marker{bytes[0]}) : std::nullopt;
            });
        // Deliberately differs from the ru-RU of the client's device, so the current culture and
        // the one kept in the game data can be told apart.
        core::Culture::SetCurrent(*core::Culture::Find("de-DE"));
        Dispatcher::isMasterClient = [] { return true; };
        VehicleEffect::Init();
    });

    std::vector<const engine::ui::UICamera*> cameras;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        lockstep.As(i, [&] {
            SCOPED_TRACE("client " + std::to_string(i));
            const Device& device = devices[i];
            const engine::ui::UICamera* camera = engine::ui::UICamera::Main();
            ASSERT_NE(camera, nullptr);
            // The search runs in the client's context, so finding the main camera in its result
            // shows that the camera belongs to this client.
            const auto own = engine::FindObjectsOfType<engine::ui::UICamera>();
            EXPECT_NE(std::find(own.begin(), own.end(), camera), own.end())
                << "it sees through its own camera";
            EXPECT_NE(std::find(own.begin(), own.end(), GameData::CurSceneGuiCamera()), own.end());
            cameras.push_back(camera);

            ASSERT_NE(GameData::Instance(), nullptr);
            ASSERT_NE(GameData::Instance()->cultureInfo, nullptr);
            EXPECT_EQ(GameData::Instance()->cultureInfo->Name, device.culture);
            // Client 0 still expects the Russian grouping although its current culture is now
            // German: the number follows the game data's culture.
            EXPECT_EQ(MiscTools::GetCultureSpecificFormatOfNumber(1234567), device.number);
            EXPECT_EQ(core::Culture::Current().Name, i == 0 ? "de-DE" : "");

            const EventInfo_U marked(engine::rooms::Array{Value::Custom(markerCode, Marker{7})});
            // Without the registration the custom value cannot be written, and the serialised
            // result is empty.
            EXPECT_EQ(!marked.Serialize().empty(), i == 0)
                << "only the client that registered the type writes it";
            EXPECT_EQ(clients.Room(i).Types().IsRegistered(markerCode), i == 0);

            EXPECT_EQ(Dispatcher::isMasterClient(), i == 0);
            // Each client must receive 1, 2 and 3. With a common counter, client 1 would begin at
            // 4.
            for (int id = 1; id <= 3; ++id)
                EXPECT_EQ(VehicleEffect::GetNewId(), id) << "effect ids count for each client alone";

            EXPECT_EQ(engine::Screen::width(), device.screenWidth);
            // Adding 24 keeps the remainder from going negative: midnight UTC at -5 hours is (24 -
            // 5) % 24 = 19, and at +3 it is 27 % 24 = 3.
            EXPECT_EQ(core::DateTime(2024, 1, 1, 0, 0, 0, 0, core::DateTimeKind::Utc).ToLocalTime().Hour(),
                      (24 + device.utcOffsetHours) % 24);
        });
    }
    // Sorting puts equal pointers side by side, which adjacent_find needs in order to find a
    // camera that occurs twice.
    std::sort(cameras.begin(), cameras.end());
    EXPECT_EQ(std::adjacent_find(cameras.begin(), cameras.end()), cameras.end()) << "no two share a camera";
}

}  // namespace
