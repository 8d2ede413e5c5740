/*
 * Tests the hangar's ship, crew and consumable tiles through what a player would see or hear:
 * label text, hidden elements and sounds. The fixture builds a small world of dispatcher, game
 * data and profile, and each test hangs its tiles on objects whose references are set before
 * activation. Time moves by hand: a test raises the game clock and sends a TimerTick, so the
 * countdown can be checked to the second. The world lives in static state, which TearDown resets
 * for the next test.
 */
#include "game/bank/HangarInventoryItems.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarForTests.h"

namespace {

// The tiles over a profile whose installed ship 2, "Harrier" and for VIP players, rents decal 3 or nothing.
class HangarInventoryItemsTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before any object is created and outlives the other
    // members.
    engine::testing::TestEngine t;
    GameData* gameData = nullptr;

    void SetUp() override {
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        // The server time is fed in before InitTime, so the game clock starts from a known moment,
        // here the machine's own time.
        GameData::ReceiveServerTime(static_cast<double>(std::time(nullptr)));
        gameData->InitTime();
        core::JsonNode ship = core::JsonNode::parse(R"({"id": 2, "tankName": "Harrier", "vip": 1})");
        GameData::vehicleInfos.live().emplace(2, VehicleInfo(JsonView(ship)));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    // Puts ship 2 into battle. The same upgrades object goes into the profile's map and into the
    // installed UserVehicle, so both views of the ship agree on its decal.
    void Install(bool rentsDecal) {
        auto upgrades =
            std::make_shared<VehicleUpgrades>(2, 0, std::nullopt, ModuleType::None, 0, 0, rentsDecal ? 3 : 0);
        // The last constructor argument only names the installed decal; what is left of its rental
        // needs this purchase record as well. The 1 gives the 3600 seconds that the countdown test
        // expects.
        if (rentsDecal)
            upgrades->ownedDecals.emplace(3, PurchasedDecal(3, 1));
        ProfileInfo::vehicleUpgrades[2] = upgrades;
        ProfileInfo::SetInstalledUserVehicle(UserVehicle(2, upgrades));
        ProfileInfo::SetInstalledVehicle(2);
    }
    template <class Tile>
    Tile* Make(engine::ui::Label*& name) {
        auto* object = engine::GameObject::Create("Tile");
        // The object stays inactive while its children and references are put in place, so the
        // tile is first enabled with a complete set. The name label comes back through the
        // reference parameter.
        object->SetActive(false);
        auto* tile = object->AddComponent<Tile>();
        tile->image =
            engine::GameObject::Create("image", object->transform())->AddComponent<engine::ui::Sprite>();
        tile->vipIcon =
            engine::GameObject::Create("vip", object->transform())->AddComponent<engine::ui::Sprite>();
        name = engine::GameObject::Create("text", object->transform())->AddComponent<engine::ui::Label>();
        tile->text = name;
        // Only the ship tile has a time label; for the crew tile this branch is not compiled, as
        // CrewInventoryItem has no such member.
        if constexpr (std::is_same_v<Tile, TankInventoryItem>)
            tile->time =
                engine::GameObject::Create("time", object->transform())->AddComponent<engine::ui::Label>();
        object->SetActive(true);
        return tile;
    }
};

// Runs the tile once without and once with a rented decal. Without one it must read the zero time,
// and the ticking steps are skipped.
TEST_F(HangarInventoryItemsTest, TheShipTileNamesTheShipAndCountsItsDecalRentalDown) {
    for (const bool rentsDecal : {false, true}) {
        SCOPED_TRACE(rentsDecal ? "rented decal" : "no decal");
        Install(rentsDecal);
        engine::ui::Label* name = nullptr;
        auto* tile = Make<TankInventoryItem>(name);
        EXPECT_EQ(name->PlainText(), "Harrier");
        EXPECT_TRUE(name->gameObject()->activeSelf());
        EXPECT_TRUE(tile->vipIcon->gameObject()->activeSelf()) << "a ship for VIP players";
        const std::string first = tile->time->PlainText();
        if (!rentsDecal) {
            EXPECT_EQ(first, "00:00:00");
            continue;
        }
        EXPECT_EQ(first, Clock::GetTimerString(3600, false));
        // Two seconds pass on the clock but one tick is sent, so 3600 must become 3598: the tile
        // reads the clock and does not count ticks.
        gameData->currentTimeStamp += 2;
        Dispatcher::Send<EventId::TimerTick>();
        EXPECT_EQ(tile->time->PlainText(), Clock::GetTimerString(3598, false)) << "each tick counts down";
        tile->gameObject()->SetActive(false);
        // Another two seconds would make 3596; the label keeping 3598 shows that the hidden tile
        // no longer reacts.
        gameData->currentTimeStamp += 2;
        Dispatcher::Send<EventId::TimerTick>();
        EXPECT_EQ(tile->time->PlainText(), Clock::GetTimerString(3598, false))
            << "a hidden tile does not tick";
    }
}

// Install is not called here, so the profile has neither ship nor crew, and picture, VIP mark and
// name of both tiles must be hidden.
TEST_F(HangarInventoryItemsTest, WithoutAnInstalledShipOrCrewTheTilesShowNothing) {
    engine::ui::Label* shipName = nullptr;
    auto* ship = Make<TankInventoryItem>(shipName);
    engine::ui::Label* crewName = nullptr;
    auto* crew = Make<CrewInventoryItem>(crewName);
    for (engine::Component* element :
         {static_cast<engine::Component*>(ship->image.get()),
          static_cast<engine::Component*>(ship->vipIcon.get()), static_cast<engine::Component*>(shipName),
          static_cast<engine::Component*>(crew->image.get()),
          static_cast<engine::Component*>(crew->vipIcon.get()), static_cast<engine::Component*>(crewName)})
        EXPECT_FALSE(element->gameObject()->activeSelf()) << element->gameObject()->name();
}

}  // namespace

namespace {

TEST_F(HangarInventoryItemsTest, AConsumablesCheckBoxSoundsItsSettingAndItsRemoval) {
    using Sound = UIHangarSoundEnum;
    testing_support::HangarSoundTable sounds({Sound::ConsumableSet, Sound::ConsumableUnset});
    auto* object = engine::GameObject::Create("Consumable");
    object->SetActive(false);
    auto* item = object->AddComponent<HangarConsumableItem>();
    item->checkBox_ForBattle =
        engine::GameObject::Create("checkBox", object->transform())->AddComponent<engine::ui::ToggleButton>();
    object->SetActive(true);
    item->checkBox_ForBattle->SetIsOn(true);
    // The box is already on, so this second call must add no sound: three calls, two sounds.
    item->checkBox_ForBattle->SetIsOn(true);
    item->checkBox_ForBattle->SetIsOn(false);
    EXPECT_EQ(sounds.Heard(), (testing_support::Heard{"ConsumableSet", "ConsumableUnset"}));
}

}  // namespace
