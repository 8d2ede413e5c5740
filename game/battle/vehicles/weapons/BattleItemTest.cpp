/*
 * Checks the spawn records' array layouts, what an item takes from its record, how its power is
 * computed, and which spawn events the room accepts. Most item tests build an object by hand with
 * MakeItem, which plays the part of the network spawn, and then read the item's fields. The last
 * test instead feeds raw spawn events to RoomEvents and looks for the resulting views. Catalogue
 * entries are changed through a pointer the fixture keeps, and static hooks and options are put
 * back by the test that changes them.
 */
#include "game/battle/vehicles/weapons/BattleItem.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/object/GameObject.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/data/GameDataOptions.h"

namespace {

using namespace battle::testing;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;

constexpr int MINE = 21;

// The form in which a vector travels inside a record's array.
Value Aim(float x, float y, float z) {
    return BattleValues::FromVector3(engine::Vector3(x, y, z));
}

TEST(InstantiationDataConsumableTest, MadeRecordsHoldTheirLayoutAndReadBack) {
    auto plain = InstantiationDataConsumable::Create(3, 21, 1);
    // The plain layout is owner, consumable, team, time.
    EXPECT_EQ(plain->GetObjectArray(), (Array{3, 21, 1, 0.0})) << "no link: the room time reads 0";
    auto weapon = InstantiationDataConsumableWeapon::Create(3, 22, 905, engine::Vector3(1, 2, 3), 0);
    // A weapon's layout puts the target and the aim point between the consumable and the team:
    // owner, consumable, target, aim point, team, time.
    ASSERT_EQ(weapon->GetObjectArray().size(), 6u);
    auto super = InstantiationDataSuperWeapon::Create(3, 23, 905, engine::Vector3(1, 2, 3), 0);
    auto read = InstantiationDataBase::Parse<InstantiationDataSuperWeapon>(super->GetObjectArray());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->TargetId, 905);
    EXPECT_EQ(read->AimPointLocalToTarget, engine::Vector3(1, 2, 3));
    EXPECT_EQ(read->AsSuperWeapon(), read.get());
    // The As... accessors give null for a record of another class, so they also serve as a type
    // check.
    EXPECT_EQ(plain->AsConsumableWeapon(), nullptr) << "a record of another class";
}

// Missing trailing elements are filled in per class: the plain and the weapon record give -1 for
// an absent team, while the super weapon record gives 0.
TEST(InstantiationDataConsumableTest, ShortArraysParseAsFarAsEachLayoutAllows) {
    auto plain = InstantiationDataBase::Parse<InstantiationDataConsumable>(Array{3, 21});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->TeamId, -1);
    EXPECT_EQ(plain->InitTime, -1);
    // Two elements are enough for a super weapon's record, yet three are refused further down: a
    // target must come with its aim point.
    auto super = InstantiationDataBase::Parse<InstantiationDataSuperWeapon>(Array{3, 21});
    ASSERT_TRUE(super);
    EXPECT_EQ(super->TargetId, 0);
    EXPECT_EQ(super->TeamId, 0);
    EXPECT_EQ(super->InitTime, 0);
    auto weapon =
        InstantiationDataBase::Parse<InstantiationDataConsumableWeapon>(Array{3, 21, 905, Aim(1, 0, 0)});
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->TeamId, -1);

    struct Case {
        const char* what;
        bool parsed;
        Array data;
    };
    // Element types are strict: 3.0 is a double and is not accepted as the integer owner id 3.
    for (const Case& c :
         {Case{"no consumable id", false, Array{3}}, Case{"an owner of another type", false, Array{3.0, 21}},
          Case{"a team of another type", false, Array{3, 21, std::string("red")}}})
        EXPECT_EQ(static_cast<bool>(InstantiationDataBase::Parse<InstantiationDataConsumable>(c.data)),
                  c.parsed)
            << c.what;
    // Both weapon layouts need a vector as the fourth element; a missing one and an integer in its
    // place fail alike.
    for (const Case& c : {Case{"three elements", false, Array{3, 21, 905}},
                          Case{"no aim point", false, Array{3, 21, 905, 1}}}) {
        EXPECT_EQ(static_cast<bool>(InstantiationDataBase::Parse<InstantiationDataConsumableWeapon>(c.data)),
                  c.parsed)
            << c.what;
        EXPECT_EQ(static_cast<bool>(InstantiationDataBase::Parse<InstantiationDataSuperWeapon>(c.data)),
                  c.parsed)
            << c.what;
    }
}

class BattleItemTest : public TwoShipsInRoom<VehicleController> {
protected:
    // Points into the entry the catalogue holds, so a test that changes it changes what the items
    // of this consumable read.
    ConsumableInfo* mineInfo = nullptr;

    void SetUp() override {
        auto info = Consumable(MINE, "None", false, R"("prefabName": "02_DR_battle")");
        // Taken before the move below, which leaves `info` empty. The prefab name matters too: the
        // last test spawns "02_DR_battle" and needs it to be the template of a consumable.
        mineInfo = info.get();
        AddToCatalogue(std::move(info));
        SpawnBoth(0, 1);
    }

    // Builds an item without a room event. The data must be on the view before
    // OnNetworkInstantiate, because the item parses it from there. The stamp 4000 is in
    // milliseconds, so the item's instantiation time becomes 4.0. Tests that hold several items at
    // once give each its own view id.
    template <class Item = BattleItem>
    Item* MakeItem(Array data, int viewId = 1050) {
        auto* object = engine::GameObject::Create("Item");
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        auto* item = object->AddComponent<Item>();
        view->SetInstantiationData(std::move(data));
        item->OnNetworkInstantiate({0, 4000, view});
        return item;
    }
};

TEST_F(BattleItemTest, AnItemFindsItsConsumableTeamAndOwner) {
    BattleItem* item = MakeItem(Array{1, MINE, 0, 5.0});
    ASSERT_TRUE(item->IsSetUp());
    EXPECT_EQ(item->consumableInfo, mineInfo);
    EXPECT_EQ(item->teamId, 0);
    EXPECT_EQ(item->owner.get(), mine);
    EXPECT_DOUBLE_EQ(item->instantiationTime, 4.0);

    // No vehicle has the id 7, so the lookup gives nothing, while the consumable is still found.
    BattleItem* orphan = MakeItem(Array{7, MINE, 0, 5.0}, 1051);
    EXPECT_TRUE(orphan->IsSetUp()) << "it carries on without an owner";
    EXPECT_FALSE(orphan->owner);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "[BattleItem] Can't find owner '7' for BattleItem, item_21"));
}

TEST_F(BattleItemTest, AnUnreadableRecordIsLoggedAndItsLocalCopyDestroyed) {
    struct Case {
        const char* what;
        // A Ref reads as empty once its object is destroyed, where a plain pointer would dangle.
        engine::Ref<BattleItem> item;
    };
    Case cases[] = {
        {"no consumable id", MakeItem(Array{1}, 1052)},
        {"a consumable the catalogue lacks", MakeItem(Array{1, 99, 0, 0.0}, 1053)},
        {"a weapon record of three elements", MakeItem<ConsumableWeapon>(Array{1, MINE, 2}, 1054)},
        {"a super weapon record of three elements", MakeItem<SuperWeapon>(Array{1, MINE, 2}, 1055)},
    };
    // The copies are checked only after a tick, which gives the destruction time to take effect.
    t.Tick();
    for (const Case& c : cases)
        EXPECT_FALSE(c.item) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the item is removed"));
}

TEST_F(BattleItemTest, WeaponsTakeTheirTargetAndAimPoint) {
    // Element 2 is the target's player id, here that of the other ship; the team, 0, comes after
    // the aim point.
    auto* weapon = MakeItem<ConsumableWeapon>(Array{1, MINE, 2, Aim(1, 2, 3), 0, 5.0});
    ASSERT_TRUE(weapon->IsSetUp());
    EXPECT_EQ(weapon->target.get(), other);
    EXPECT_EQ(weapon->aimPointLocalToTarget, engine::Vector3(1, 2, 3));
    // 77 belongs to no vehicle. A weapon without a target stays set up, unlike one with an
    // unreadable record.
    auto* super = MakeItem<SuperWeapon>(Array{1, MINE, 77, Aim(0, 0, 1), 0, 5.0}, 1051);
    ASSERT_TRUE(super->IsSetUp());
    EXPECT_FALSE(super->target) << "an unknown target is none";
    EXPECT_TRUE(super->instantiationData->AsSuperWeapon());
}

TEST_F(BattleItemTest, PowerFollowsItsContextAndModifierAndIsCutTowardZero) {
    using Modifier = VehicleEffect::ModifierType;
    BattleItem* item = MakeItem(Array{1, MINE, 0, 5.0});
    mineInfo->powerParameter = VehicleEffect::ParameterType::Attack;
    const int ownAttack = mine->Attack();
    const int otherAttack = other->Attack();
    struct Case {
        DamageCalcContext context;
        Modifier modifier;
        float value;
        const VehicleController* target;
        int power;
    };
    // A None context ignores the vehicle passed in, so Sum and Product give 0 even with a target,
    // and only Fixed gives a power. The cut goes toward zero on both sides: 37.9 becomes 37 and
    // -2.5 becomes -2, not -3. A Target context without a target gives 0, not the bare value 5.
    for (const Case& c : {Case{DamageCalcContext::None, Modifier::Sum, 10, other, 0},
                          Case{DamageCalcContext::None, Modifier::Product, 10, other, 0},
                          Case{DamageCalcContext::None, Modifier::Fixed, 37.9F, nullptr, 37},
                          Case{DamageCalcContext::None, Modifier::Fixed, -2.5F, nullptr, -2},
                          Case{DamageCalcContext::Owner, Modifier::Sum, 5, nullptr, ownAttack + 5},
                          Case{DamageCalcContext::Target, Modifier::Product, 2, other, otherAttack * 2},
                          Case{DamageCalcContext::Target, Modifier::Sum, 5, nullptr, 0}}) {
        // The item keeps a pointer to this same entry, so one item serves all the cases.
        mineInfo->powerContext = c.context;
        mineInfo->powerModifier = c.modifier;
        mineInfo->powerValue = c.value;
        EXPECT_EQ(item->CalcPower(c.target), c.power)
            << static_cast<int>(c.context) << "/" << static_cast<int>(c.modifier) << "/" << c.value;
    }
}

TEST_F(BattleItemTest, ACrewGainScalesThePowerOnlyWhileCrewsAreOn) {
    BattleItem* item = MakeItem(Array{1, MINE, 0, 5.0});
    // Fixed power needs no vehicle, but the crew gain is asked only when the context gives one, so
    // the owner is chosen here.
    mineInfo->powerContext = DamageCalcContext::Owner;
    mineInfo->powerModifier = VehicleEffect::ModifierType::Fixed;
    mineInfo->powerValue = 10;
    // The hook and the option are static and would carry over into later tests, so both are saved
    // here and restored at the end.
    const auto saved = BattleItem::crewItemGain.Get();
    const bool crews = GameDataOptions::isCrewsEnabled;
    BattleItem::crewItemGain = [](const VehicleController&, VehicleEffect::ParameterType) {
        return std::optional<float>(1.5F);
    };
    GameDataOptions::isCrewsEnabled = false;
    EXPECT_EQ(item->CalcPower(nullptr), 10);
    GameDataOptions::isCrewsEnabled = true;
    // 1.5 * 10 = 15, against the bare 10 while crews are off.
    EXPECT_EQ(item->CalcPower(nullptr), 15);
    GameDataOptions::isCrewsEnabled = crews;
    BattleItem::crewItemGain = saved;
}

// The body of a spawn event under the keys the room's handler reads; "data" is the item's record
// and "photonId" becomes its view id.
StringTable SpawnContent(const std::string& prefabName, int viewId, Array data) {
    return StringTable{{"prefabName", prefabName},
                       {"position", BattleValues::FromVector3(engine::Vector3(1, 2, 3))},
                       {"rotation", BattleValues::FromQuaternion(engine::Quaternion::identity())},
                       {"photonId", std::int32_t{viewId}},
                       {"data", std::move(data)}};
}

// Two spawns must be refused and two accepted. The refused ones fail for different reasons, a
// prefab that no consumable uses and an owner that the sender does not run, and each reason has
// its own warning.
TEST_F(BattleItemTest, TheRoomSpawnsOnlyAConsumablesTemplateForAnOwnerTheSenderRuns) {
    RoomEvents::CallEvent(4, SpawnContent("06_DR_battle", 2051, Array{2, MINE, 1, 0.0}), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'06_DR_battle', which is no consumable's template"));
    // Actor 2 names player 1 as the owner, so the prefab passes and the owner check has to stop
    // it.
    RoomEvents::CallEvent(4, SpawnContent("02_DR_battle", 2052, Array{1, MINE, 0, 0.0}), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "for owner 1 from actor 2, who does not run it"));
    // Actor 3 is not in the room, and 905 is a bot: the owner check must still let this one
    // through.
    RoomEvents::CallEvent(4, SpawnContent("02_DR_battle", 2053, Array{905, MINE, 0, 0.0}), 3);
    RoomEvents::CallEvent(4, SpawnContent("02_DR_battle", 2054, Array{2, MINE, 1, 0.0}), 2);
    // The good spawn is sent last, so by the time its view exists the earlier events have been
    // handed over too. The extra half second gives a wrongly accepted one time to appear before
    // its absence is checked.
    ASSERT_TRUE(t.TickUntil([&] { return device->views->Find(2054) != nullptr; }, 30)) << log.Text();
    t.TickSeconds(0.5);
    EXPECT_EQ(device->views->Find(2051), nullptr);
    EXPECT_EQ(device->views->Find(2052), nullptr);
    EXPECT_NE(device->views->Find(2053), nullptr)
        << "a bot's item replayed from a departed master's global cache";
}

}  // namespace
