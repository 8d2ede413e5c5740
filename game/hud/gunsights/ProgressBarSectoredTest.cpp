/*
 * Drives the ring through its public calls and the event bus, then reads back sprite alphas and
 * the circle's sprite name. One test follows the progress from a partial fill through the lock and
 * its pulse to the reset, the other the blink started by aiming events. Checks made before a tick
 * see only what a write does directly; those after it also see the state chosen in FixedUpdate.
 */
#include "game/hud/gunsights/ProgressBarSectored.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::GameObject;
using hud::testing::Child;
using hud::testing::ME;

// A ring of eight sectors round its circle, made while its object is off so its fields are in place when
// it wakes; its first frame has not run yet.
class ProgressBarSectoredTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Lock", {{"sight auto", {8, 8}}, {"sight auto red", {8, 8}}}));
        GameObject* object = GameObject::Create("Ring");
        object->SetActive(false);
        ring = object->AddComponent<ProgressBarSectored>();
        // Eight sectors make each share 0.125, which a float holds exactly, so 0.25 falls
        // precisely on the second sector.
        for (int i = 0; i < 8; ++i) {
            auto* sector = Child(object, "Sector" + std::to_string(i))->AddComponent<engine::ui::Sprite>();
            ring->sectors.emplace_back(sector);
        }
        circle = Child(object, "Circle")->AddComponent<engine::ui::Sprite>();
        circle->SetCollection("Lock");
        ring->externalCircle = circle;
        // An alpha of 0.5 differs from the 0 and 1 that the fill writes, which shows when the
        // colour was the last thing written.
        ring->normalColor = engine::Color(1, 1, 1, 0.5F);
        object->SetActive(true);
    }

    // The lit sectors, as a string of 1s and 0s in fill order.
    std::string Lit() const {
        std::string lit;
        // The comparison is strict, so a sector left at the normal colour's 0.5 reads as 0.
        for (const auto& sector : ring->sectors)
            lit += sector->alpha() > 0.5F ? '1' : '0';
        return lit;
    }
    void Aimed(int playerId, bool aimed) {
        EventInfo_IB info(playerId, aimed);
        Dispatcher::Send<EventId::SACLOSAimed>(info);
    }

    engine::testing::TestEngine t{0.02};
    ProgressBarSectored* ring = nullptr;
    engine::ui::Sprite* circle = nullptr;
};

TEST_F(ProgressBarSectoredTest, LightsASectorPerEighthAndTurnsRedOnceLockedAtTheNextStep) {
    ring->SetPercentage(0.25F);
    EXPECT_TRUE(ring->isInited) << "a write before the first frame initialises first";
    EXPECT_EQ(Lit(), "11000000");
    // 0.249 / 0.125 is 1.992, which rounds down to one sector.
    ring->SetPercentage(0.249F);
    EXPECT_EQ(Lit(), "10000000");
    // 1e-9 is finer than a float can resolve near 0.249, so the sum equals the stored value.
    ring->SetPercentage(0.249F + 1e-9F);
    EXPECT_EQ(ring->curStep, 1) << "a write within a millionth changes nothing";

    t.Tick();
    EXPECT_EQ(ring->State(), ProgressBarSectored::BarState::InProgress);
    EXPECT_FLOAT_EQ(ring->sectors[5]->alpha(), 0.5F) << "leaving Disabled shows the normal colour's alpha";
    ring->SetPercentage(0.5F);
    EXPECT_EQ(Lit(), "11110000") << "the next change follows the progress again";

    // Clamped to 1, which gives 1 / 0.125 = 8 sectors at once; the circle keeps its plain sprite
    // until the tick picks the new state.
    ring->SetPercentage(1.5F);
    EXPECT_FLOAT_EQ(ring->Percentage(), 1);
    EXPECT_EQ(Lit(), "11111111");
    EXPECT_EQ(circle->spriteName(), "sight auto");
    t.Tick();
    EXPECT_EQ(ring->State(), ProgressBarSectored::BarState::FullProgress);
    EXPECT_EQ(circle->spriteName(), "sight auto red");

    // The pulse falls from the top towards 0.2 at 3 a second, then rises again.
    float lowest = 1;
    // In steps of 0.06 the alpha goes up to 1.06, turns, and first passes 0.2 at about 0.16, hence
    // the tolerance of 0.07. Forty steps leave room to turn upwards again.
    for (int i = 0; i < 40; ++i) {
        t.Tick();
        lowest = std::min(lowest, ring->sectors[0]->alpha());
    }
    EXPECT_NEAR(lowest, 0.2F, 0.07F);
    EXPECT_GT(ring->sectors[0]->alpha(), lowest);

    ring->OnHideGunSight();
    EXPECT_EQ(ring->State(), ProgressBarSectored::BarState::Disabled);
    EXPECT_FLOAT_EQ(ring->Percentage(), 0);
    EXPECT_EQ(Lit(), "00000000");
    EXPECT_EQ(circle->spriteName(), "sight auto");
}

TEST_F(ProgressBarSectoredTest, BlinksOnlyForTheOwnVehiclesAimAndStopsOnTheNextWord) {
    BattleController* battle = battle::testing::AddController();
    battle->SetMainVehicle(battle::testing::OfflineVehicle(ME, true, {}));
    battle::testing::OfflineVehicle(2, false, {});
    t.Tick();
    ring->SetPercentage(0.5F);

    // Player 2 has a vehicle that is not the main one and 99 has none, so both halves of the
    // handler's guard are exercised.
    for (int stranger : {2, 99}) {
        Aimed(stranger, true);
        t.Tick();
        EXPECT_FLOAT_EQ(circle->alpha(), 1) << "player " << stranger << " starts no blink";
    }

    Aimed(ME, true);
    t.Tick();
    EXPECT_FLOAT_EQ(circle->alpha(), 0) << "the first phase hides the ring at once";
    // The extra 0.05 s moves the checks off the phase edges: they land near 0.45 s, 0.85 s and
    // 1.25 s, in the shown, hidden and shown phases.
    t.TickSeconds(ProgressBarSectored::BLINKING_FREQUENCY + 0.05);
    EXPECT_FLOAT_EQ(circle->alpha(), 1);
    t.TickSeconds(ProgressBarSectored::BLINKING_FREQUENCY);
    EXPECT_FLOAT_EQ(circle->alpha(), 0);

    Aimed(2, false);
    t.TickSeconds(ProgressBarSectored::BLINKING_FREQUENCY);
    EXPECT_FLOAT_EQ(circle->alpha(), 1) << "another's word does not stop the blink";

    Aimed(ME, false);
    EXPECT_FLOAT_EQ(circle->alpha(), 1);
    EXPECT_EQ(Lit(), "00000000");
    // A blink started by the false event would be in its third phase by now (1 / 0.4 = 2.5), which
    // is a hidden one.
    t.TickSeconds(1);
    EXPECT_FLOAT_EQ(circle->alpha(), 1) << "false starts nothing";
}

}  // namespace
