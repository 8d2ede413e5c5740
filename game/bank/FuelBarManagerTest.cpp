/*
 * Checks the fuel bar by setting fuel, capacity, VIP state and vehicles through the static
 * ProfileInfo and reading the result back from the sprites. Bar() builds the tiled bar and keeps
 * its cans in common, vip and empty, whose widths Cans() turns into numbers. The last test builds
 * the row and dial variants itself, because their empty can is a plain sprite. ProfileInfo
 * outlives a test, so the fixture resets it before and after.
 */
#include "game/bank/FuelBarManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using engine::GameObject;
using engine::ui::TiledSprite;

class FuelBarManagerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    // Members are built before this body runs, so the engine in t is up when the first object is
    // created, and the Dispatcher is there before any bar that follows its events.
    FuelBarManagerTest() {
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        ProfileInfo::ResetForTests();
    }
    ~FuelBarManagerTest() override { ProfileInfo::ResetForTests(); }

    static TiledSprite* Can(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object->AddComponent<TiledSprite>();
    }
    // The object stays inactive until sizes and cans are assigned, so the bar first comes alive
    // with its whole set. With withVipCans false, vip stays null and must not be passed to Cans().
    FuelBarManager* Bar(bool withVipCans = true) {
        GameObject* object = GameObject::Create("FuelBar");
        object->SetActive(false);
        auto* bar = object->AddComponent<FuelBarManager>();
        bar->fuelCanWidth = 20;
        bar->fuelCanHeight = 25;
        common = Can(object, "CommonCans");
        empty = Can(object, "EmptyCans");
        bar->commonFuelCan = common->gameObject();
        bar->emptyFuelCan = empty->gameObject();
        if (withVipCans) {
            vip = Can(object, "VipCans");
            bar->vipFuelCan = vip->gameObject();
        }
        object->SetActive(true);
        return bar;
    }
    // Counts by width: 200 units are 10 cans. The 20 has to equal the fuelCanWidth given in Bar().
    // activeSelf is the sprite's own flag, so cans under a hidden bar still count.
    static int Cans(const TiledSprite* sprite) {
        return sprite->gameObject()->activeSelf() ? static_cast<int>(sprite->dimensions().x / 20) : 0;
    }

    TiledSprite* common = nullptr;
    TiledSprite* vip = nullptr;
    TiledSprite* empty = nullptr;
};

// Fuel is cut down to whole cans, ten ordinary ones first and the rest VIP: 11.5 gives 10 and 1,
// 12 gives 10 and 2. With neither VIP nor vehicle 6, both VIP cans are still drawn, at alpha 0.3.
TEST_F(FuelBarManagerTest, TheBarShowsOrdinaryCansVipCansAndTheCapacitysEmptySlots) {
    struct Case {
        const char* what;
        double fuel;
        int32_t capacity;
        bool vipPlayer;
        bool extraVehicle;
        int commonCans, vipCans, emptySlots;
        float vipAlpha;
    } cases[] = {
        {"a VIP player's 11.5", 11.5, 12, true, false, 10, 1, 12, 1.0F},
        {"a plain player's 7.9", 7.9, 10, false, false, 7, 2, 10, 0.3F},
        {"the owner of vehicle 6 at 12", 12, 12, false, true, 10, 2, 12, 1.0F},
        {"an empty tank", 0, 10, false, false, 0, 2, 10, 0.3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileInfo::SetIsPlayerVIP(c.vipPlayer);
        // The upgrades last from one pass to the next, so a case without vehicle 6 has to remove
        // it.
        if (c.extraVehicle)
            ProfileInfo::vehicleUpgrades->emplace(
                6, std::make_shared<VehicleUpgrades>(6, 0, std::nullopt, ModuleType{}, 0, 0, 0));
        else
            ProfileInfo::vehicleUpgrades->erase(6);
        ProfileInfo::SetMaxFuel(c.capacity);
        FuelBarManager* bar = Bar();
        // Set once the bar is up, so the counts come from its answer to the fuel event and not
        // from its first drawing.
        ProfileInfo::SetFuel(c.fuel);
        EXPECT_EQ(Cans(common), c.commonCans);
        EXPECT_EQ(Cans(vip), c.vipCans);
        EXPECT_EQ(Cans(empty), c.emptySlots);
        EXPECT_FLOAT_EQ(vip->alpha(), c.vipAlpha);
        EXPECT_FLOAT_EQ(common->dimensions().y, 25.0F);
        engine::Object::DestroyImmediate(bar->gameObject());
    }
}

TEST_F(FuelBarManagerTest, TheBarFollowsTheFuelEventsOnlyWhileShown) {
    ProfileInfo::SetMaxFuel(10);
    ProfileInfo::SetFuel(4);
    FuelBarManager* bar = Bar();
    EXPECT_EQ(Cans(common), 4) << "drawn when it is shown";
    ProfileInfo::SetFuel(6);
    EXPECT_EQ(Cans(common), 6);
    bar->gameObject()->SetActive(false);
    ProfileInfo::SetFuel(2);
    EXPECT_EQ(Cans(common), 6) << "a hidden bar is left as it is";
    // No event repeats the change to 2 made while hidden, so being shown again has to redraw from
    // the current fuel.
    bar->gameObject()->SetActive(true);
    EXPECT_EQ(Cans(common), 2);
}

TEST_F(FuelBarManagerTest, ABarWithoutOneOfItsCansSaysSoAndDrawsNothing) {
    ProfileInfo::SetMaxFuel(10);
    ProfileInfo::SetFuel(5);
    Bar(false);
    EXPECT_TRUE(log.Contains("Some of fuel cans was not set"));
    // A later fuel change must not start an update over the missing can, which would log this
    // error.
    ProfileInfo::SetFuel(8);
    EXPECT_FALSE(log.Contains("Error while updating fuel cans!"));
}

TEST_F(FuelBarManagerTest, TheSpaceShipRowAndTheAircraftDialShowTwelveSlotsAndLockTheLastTwo) {
    engine::ui::SpriteCollections::LoadFromText("FuelCans",
                                                R"({"sprites": [{"name": "fuel_empty", "size": [20, 20]},
        {"name": "fuel_filled", "size": [20, 20]}, {"name": "fuel_disabled", "size": [20, 20]}]})");
    ProfileInfo::SetMaxFuel(10);
    ProfileInfo::SetFuel(10.5);
    for (const bool dial : {false, true}) {
        SCOPED_TRACE(dial ? "dial" : "row");
        GameObject* object = GameObject::Create("FuelBar");
        object->SetActive(false);
        // Pointers to two sibling classes have no common type, so one branch is cast to the base
        // to make the conditional compile.
        FuelBarManager* bar = dial ? static_cast<FuelBarManager*>(object->AddComponent<FuelBarManagerSL>())
                                   : object->AddComponent<FuelBarManagerOL>();
        bar->fuelCanWidth = 20;
        bar->commonFuelCan = Can(object, "CommonCans")->gameObject();
        bar->vipFuelCan = Can(object, "VipCans")->gameObject();
        GameObject* empty = GameObject::Create("EmptyCan");
        empty->transform()->SetParent(object->transform());
        empty->transform()->SetLocalPosition(engine::Vector3(5, 7, 0));
        empty->AddComponent<engine::ui::Sprite>()->SetCollection("FuelCans");
        bar->emptyFuelCan = empty;
        object->SetActive(true);
        const std::vector<engine::ui::Sprite*> extra = bar->GetFuelBonusBars();
        ASSERT_EQ(extra.size(), 2u);
        EXPECT_EQ(extra[1]->gameObject()->name(), "Can_11");
        if (dial) {
            auto* marks = static_cast<FuelBarManagerSL*>(bar);
            ASSERT_EQ(marks->fuelBars.size(), 12u);
            EXPECT_FLOAT_EQ(marks->fuelBars[9]->alpha(), 1.0F);
            EXPECT_FLOAT_EQ(marks->fuelBars[10]->alpha(), 0.0F);
            // Mark 3 sits at the origin: the dial neither steps by can width nor keeps the empty
            // can's offset of (5, 7).
            EXPECT_EQ(marks->fuelBars[3]->transform()->localPosition(), engine::Vector3(0, 0, 0));
        } else {
            auto* row = static_cast<FuelBarManagerOL*>(bar);
            ASSERT_EQ(row->fuelBars.size(), 12u);
            EXPECT_EQ(row->fuelBars[9]->spriteName(), "fuel_filled");
            EXPECT_EQ(row->fuelBars[10]->spriteName(), "fuel_disabled") << "no VIP, no vehicle 6";
            // Slot 2 stands two can widths right of the empty can: 5 + 2 * 20 = 45, with y kept at
            // 7.
            EXPECT_EQ(row->fuelBars[2]->transform()->localPosition(), engine::Vector3(45, 7, 0));
        }
        engine::Object::DestroyImmediate(object);
    }
}

}  // namespace
