/*
 * Checks that the registry stops handing out a host or reconnect pointer once the engine object
 * behind it is gone. Two do-nothing fakes supply addresses to compare, and plain game objects
 * stand in for the controller and the keeper. Each test expects null at first, then opens or
 * registers, closes and destroys, reading the getter along the way.
 */
#include "game/battle/base/BattleRegistry.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/object/GameObject.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleReconnect.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/data/MapId.h"

namespace {

// The tests compare only its address, so the overrides return the plainest values that compile;
// none of them is read.
class FakeHost final : public BattleHost {
public:
    std::int32_t TimeRemaining() const override { return 0; }
    float TimeInBattlePhoton() const override { return 0; }
    bool Finished() const override { return false; }
    void ProlongGameForFree(float) override {}
    void EndBattleForInactivity() override {}
    void OnPlayerPropertiesChanged(int, const engine::rooms::StringTable&) override {}
    void ScoreInto(VehicleController&, std::int32_t) override {}
    std::int32_t GoldRushStake() const override { return 0; }
    void PermitGoldRushAward() override {}
    bool BattleOptionsReceived() const override { return false; }
    std::optional<engine::Bounds> VehicleBounds(const std::string&) const override { return std::nullopt; }
    MapId CurrentMap() const override { return MapId::LoadingScene; }
    Matchmaking::IMatchMaker* MatchMaker() const override { return nullptr; }
    engine::Script* RoutineHost() override { return nullptr; }
    engine::Vector3 MapCenterPos() const override { return engine::Vector3::zero(); }
    std::optional<engine::Bounds> OutOfMapWarningBounds() const override { return std::nullopt; }
    std::optional<engine::Bounds> OutOfMapBounds() const override { return std::nullopt; }
    std::optional<engine::Bounds> OutOfMapRespawnBounds() const override { return std::nullopt; }
};

class FakeReconnect final : public BattleReconnect {
public:
    bool FirstConnect() const override { return true; }
    const std::optional<PlayerStat>& MyLastPlayerStat() const override { return row; }
    bool GetStoredValue(const std::string&, std::any&) const override { return false; }
    void StoreValue(const std::string&, std::any) override {}
    void ForcedDisconnect(std::function<void()>) override {}
    std::optional<Disconnect::PlayerDisconnectInfo> GetDisconnectInfoForPlayer(std::int32_t) const override {
        return std::nullopt;
    }

private:
    // A member rather than a temporary, because MyLastPlayerStat returns a reference to it.
    std::optional<PlayerStat> row;
};

// What stands below the controller reaches it only through these, so a destroyed controller or keeper must
// read as none rather than leave a pointer to a freed object.
TEST(BattleRegistryTest, TheHostIsTheOpenControllersUntilItClosesOrIsDestroyed) {
    FakeHost host;
    EXPECT_EQ(BattleRegistry::Host(), nullptr);

    engine::GameObject* closing = engine::GameObject::Create("BattleController");
    BattleRegistry::Open(closing, &host, 0);
    EXPECT_EQ(BattleRegistry::Host(), &host);
    // Close clears the registry but leaves the game object alive, which is why it is destroyed
    // separately at the end.
    BattleRegistry::Close();
    EXPECT_EQ(BattleRegistry::Host(), nullptr);

    engine::GameObject* destroyed = engine::GameObject::Create("BattleController");
    BattleRegistry::Open(destroyed, &host, 0);
    // There is no Close here: the host pointer is still stored, and the null result below comes
    // from the dead controller reference alone.
    engine::Object::DestroyImmediate(destroyed);
    EXPECT_EQ(BattleRegistry::Host(), nullptr);
    engine::Object::DestroyImmediate(closing);
}

TEST(BattleRegistryTest, TheReconnectIsNoneWithoutALiveKeeper) {
    FakeReconnect reconnect;
    // Holds only while no earlier test leaves a live keeper behind; the test above does not set
    // one.
    EXPECT_EQ(BattleRegistry::Reconnect(), nullptr);

    engine::GameObject* keeper = engine::GameObject::Create("BattleConnectManager");
    BattleRegistry::SetReconnect(keeper, &reconnect);
    EXPECT_EQ(BattleRegistry::Reconnect(), &reconnect);
    BattleRegistry::Close();
    EXPECT_EQ(BattleRegistry::Reconnect(), &reconnect) << "the keeper outlasts the battle's close";
    // This does not clear the stored reconnect pointer; Reconnect answers null because its keeper
    // reference no longer resolves.
    engine::Object::DestroyImmediate(keeper);
    EXPECT_EQ(BattleRegistry::Reconnect(), nullptr);
}

}  // namespace
