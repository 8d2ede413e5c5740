/*
 * Checks which objects a PlayerStateVisualizer switches on, first from flags set directly and then
 * through ScoresItemPlayer rows built from JSON records. The fixture gives one visualizer four
 * entries, each pairing a list of states with one object. Shown reads the objects' active flags in
 * the order self, vip, both, online, and the expected vectors follow that order.
 */
#include "game/ui/PlayerStateVisualizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresItem.h"
#include "game/social/Player.h"

namespace {

using engine::GameObject;
using enum PlayerVisualState;

class PlayerStateVisualizerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    PlayerStateVisualizer* look = nullptr;
    GameObject* self = GameObject::Create("Self");
    GameObject* vip = GameObject::Create("Vip");
    GameObject* both = GameObject::Create("SelfVip");
    GameObject* online = GameObject::Create("Online");

    PlayerStateVisualizerTest() {
        ProfileInfo::ResetForTests();
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject* row = GameObject::Create("PlayerRow");
        look = row->AddComponent<PlayerStateVisualizer>();
        // The {Self, Vip} entry needs both flags: with Vip alone its object stays off, while the
        // plain Vip entry is on.
        look->States = {{{Self}, {self}}, {{Vip}, {vip}}, {{Self, Vip}, {both}}, {{Online}, {online}}};
    }
    ~PlayerStateVisualizerTest() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
    }
    std::vector<bool> Shown() const {
        return {self->activeSelf(), vip->activeSelf(), both->activeSelf(), online->activeSelf()};
    }
    // Adds the row to the object that already carries the visualizer. Row(8, true) is built from
    // {"id": 8, "nickName": "P", "isVip": true}.
    ScoresItemPlayer* Row(int32_t id, bool isVip) {
        auto* row = look->gameObject()->AddComponent<ScoresItemPlayer>();
        row->playerStateVisualizer = look;
        const std::string record = R"({"id": )" + std::to_string(id) + R"(, "nickName": "P", "isVip": )" +
                                   (isVip ? "true" : "false") + "}";
        row->Init(HV::Models::Player::Create(JsonPrefs(record)), 1, "DE");
        return row;
    }
};

TEST_F(PlayerStateVisualizerTest, SelfAndVipShowTheEntriesOfEitherAndOfBothButNotOnline) {
    look->SetState(static_cast<PlayerVisualState>(static_cast<int32_t>(Self) | static_cast<int32_t>(Vip)));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false}));
    look->SetState(Vip);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(PlayerStateVisualizerTest, TheOwnRowShowsSelfAndFollowsTheProfilesVipStatus) {
    ProfileInfo::profileId = 7;
    struct Case {
        int32_t id;
        bool recordVip;
        bool profileVip;
        std::vector<bool> shown;
    };
    // With profile id 7, row 8 follows its record's VIP flag and ignores the profile's, so {8,
    // false, true} shows nothing. Row 7 also shows Self.
    const std::vector<Case> cases{
        {8, true, false, {false, true, false, false}},
        {8, false, true, {false, false, false, false}},
        {7, false, false, {true, false, false, false}},
        {7, true, true, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        ProfileInfo::SetIsPlayerVIP(c.profileVip);
        ScoresItemPlayer* row = Row(c.id, c.recordVip);
        EXPECT_EQ(Shown(), c.shown) << "row " << c.id << ", record VIP " << c.recordVip;
        // Rows share one object, so the old one goes before the next is added.
        engine::Object::DestroyImmediate(row);
    }
    // The record says no VIP, and the row stays alive while the profile changes, so the last
    // expectation can only come from the profile.
    ScoresItemPlayer* own = Row(7, false);
    ProfileInfo::SetIsPlayerVIP(false);
    ASSERT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    ProfileInfo::SetIsPlayerVIP(true);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false}))
        << "a VIP status change is shown at once";
    (void)own;
}

}  // namespace
