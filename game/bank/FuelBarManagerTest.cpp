#include "game/bank/FuelBarManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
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
    static int Cans(const TiledSprite* sprite) {
        return sprite->gameObject()->activeSelf() ? static_cast<int>(sprite->dimensions().x / 20) : 0;
    }

    TiledSprite* common = nullptr;
    TiledSprite* vip = nullptr;
    TiledSprite* empty = nullptr;
};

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
        if (c.extraVehicle)
            ProfileInfo::vehicleUpgrades->emplace(
                6, std::make_shared<VehicleUpgrades>(6, 0, std::nullopt, ModuleType{}, 0, 0, 0));
        else
            ProfileInfo::vehicleUpgrades->erase(6);
        ProfileInfo::SetMaxFuel(c.capacity);
        FuelBarManager* bar = Bar();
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
    bar->gameObject()->SetActive(true);
    EXPECT_EQ(Cans(common), 2);
}

TEST_F(FuelBarManagerTest, ABarWithoutOneOfItsCansSaysSoAndDrawsNothing) {
    ProfileInfo::SetMaxFuel(10);
    ProfileInfo::SetFuel(5);
    Bar(false);
    EXPECT_TRUE(log.Contains("Some of fuel cans was not set"));
    ProfileInfo::SetFuel(8);
    EXPECT_FALSE(log.Contains("Error while updating fuel cans!"));
}

}  // namespace
