#include "game/audio/DamageTakenVoiceHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using Audio::VoiceEventHandlers::DamageTakenVoiceHandler;
using namespace std::chrono_literals;

// Counts the damage voices asked for; the cool-downs wait until the test lets them end.
class DamageTakenVoiceHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { Dispatcher::Subscribe<EventId::TankTakeDamageNeedVoice>(counter); }
    void TearDown() override { Dispatcher::Unsubscribe<EventId::TankTakeDamageNeedVoice>(counter); }

    struct Pending {
        std::chrono::milliseconds delay;
        std::stop_token token;
        std::function<void()> done;
    };
    // Takes the place of the waiting thread: it keeps the callback with its delay and token, and
    // nothing runs until a test calls done().
    DamageTakenVoiceHandler::Cooldown Held() {
        return [this](std::chrono::milliseconds delay, std::stop_token token, std::function<void()> done) {
            pending.push_back({delay, std::move(token), std::move(done)});
        };
    }

    engine::testing::TestEngine t;
    int asked = 0;
    Dispatcher::Handler<EventId::TankTakeDamageNeedVoice> counter{
        [this](EventInfo_SimpleEvent&) { ++asked; }};
    std::vector<Pending> pending;
};

TEST_F(DamageTakenVoiceHandlerTest, HitsDuringTheCooldownAskNothingAndTheFirstHitAfterItAsksAgain) {
    DamageTakenVoiceHandler handler(Held());
    handler.HandleEvent();
    // The flag is already down, so this hit returns before it sends the event or starts a
    // cool-down.
    handler.HandleEvent();
    EXPECT_EQ(asked, 1) << "the second hit, 3 seconds later, is inside the cool-down";
    ASSERT_EQ(pending.size(), 1U) << "one waiting task however many hits";
    EXPECT_EQ(pending[0].delay, std::chrono::milliseconds(DamageTakenVoiceHandler::COOLDOWN_MS_DELAY));

    pending[0].done();
    EXPECT_TRUE(handler.IsHandlingAvailable());
    handler.HandleEvent();
    EXPECT_EQ(asked, 2);
}

TEST_F(DamageTakenVoiceHandlerTest, StoppingCancelsTheCooldownUnderWayAndStartingFreesTheNextHit) {
    DamageTakenVoiceHandler handler(Held());
    handler.HandleEvent();
    handler.StopHandling();
    EXPECT_TRUE(pending[0].token.stop_requested());
    // Runs the callback late on purpose, as a thread woken by the cancellation would; its token is
    // stopped, so it leaves the flag down.
    pending[0].done();
    EXPECT_FALSE(handler.IsHandlingAvailable()) << "a cancelled cool-down frees nothing";
    handler.HandleEvent();
    EXPECT_EQ(asked, 1);

    handler.StartHandling();
    // StartHandling raised the flag itself, so this hit asks at once though the first cool-down
    // freed nothing.
    handler.HandleEvent();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(pending.size(), 2U);
    EXPECT_FALSE(pending[1].token.stop_requested()) << "cool-downs after a restart run again";
    pending[1].done();
    EXPECT_TRUE(handler.IsHandlingAvailable());
}

TEST_F(DamageTakenVoiceHandlerTest, TheCooldownEndsOnAThreadOfItsOwn) {
    DamageTakenVoiceHandler handler(&DamageTakenVoiceHandler::WaitOnThread, 20ms);
    handler.HandleEvent();
    EXPECT_FALSE(handler.IsHandlingAvailable());
    // The 10 second limit only bounds a failing run. The loop normally leaves about 20 ms after
    // the hit, as soon as the thread has raised the flag.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!handler.IsHandlingAvailable() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(handler.IsHandlingAvailable());
    handler.HandleEvent();
    EXPECT_EQ(asked, 2);
}

}  // namespace
