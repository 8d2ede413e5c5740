/*
 * Drives Lockstep with real engines and worker threads, checking when answers arrive, which
 * client's state an action touches, and which context is current after a lockstep ends. Seen is
 * the probe: Live<Seen>() gives the current client's own copy, so a write made as one client must
 * not show up in another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/testing/Lockstep.h"

namespace engine::testing {
namespace {

struct Seen {
    std::vector<int> answeredAtFrame;
};

TEST(LockstepTest, AnAnswerFromAnotherThreadArrivesOnTheNextFrameHoweverLateItIs) {
    Lockstep clients;
    const std::size_t slow = clients.Add();
    const std::size_t fast = clients.Add();
    std::vector<std::thread> workers;
    for (auto [client, delay] : {std::pair{slow, 50}, std::pair{fast, 0}}) {
        clients.As(client, [&, delay = delay] {
            Engine& engine = Engine::Current();
            // Announced on the test's thread before the worker starts, so the tick below finds the
            // work owed even if the worker has not run yet.
            engine.BeginBackgroundWork();
            workers.emplace_back([&engine, delay] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                engine.PostFinished([] { Live<Seen>().answeredAtFrame.push_back(Time::frameCount()); });
            });
        });
    }
    // One client's answer takes 50 ms and the other's none, yet both lists must hold just 1: each
    // callback ran once, in the first of the two frames.
    ASSERT_TRUE(clients.Tick(2));
    for (auto& worker : workers)
        worker.join();
    for (std::size_t client : {slow, fast})
        EXPECT_EQ(clients.As(client, [] { return Live<Seen>().answeredAtFrame; }), std::vector<int>{1})
            << "client " << client;
}

TEST(LockstepTest, AsRunsAsTheClientAndComesBack) {
    Lockstep clients;
    const std::size_t first = clients.Add();
    const std::size_t second = clients.Add();
    EXPECT_EQ(&Engine::Current(), &clients.EngineOf(second)) << "a new client is current";
    clients.As(first, [] { Live<Seen>().answeredAtFrame.push_back(1); });
    EXPECT_EQ(&Engine::Current(), &clients.EngineOf(second));
    EXPECT_TRUE(Live<Seen>().answeredAtFrame.empty());
    EXPECT_EQ(clients.As(first, [] { return Live<Seen>().answeredAtFrame.size(); }), 1u);
}

TEST(LockstepTest, EndingAfterTheLockstepItBeganUnderLeavesALivingContextCurrent) {
    ClientStates& outer = ClientStates::Current();
    auto first = std::make_unique<Lockstep>();
    first->Add();
    ASSERT_TRUE(first->Tick());
    // Begun under the first one's client, which a tick leaves current.
    auto second = std::make_unique<Lockstep>();
    second->Add();
    // Frees the states that the second lockstep remembers as its previous context, so its
    // destructor has to fall back on the process's own.
    first.reset();
    EXPECT_EQ(&ClientStates::Current(), &outer);
    second.reset();
    EXPECT_EQ(&ClientStates::Current(), &ClientStates::Own()) << "the process's own, for the ended client";
    EXPECT_TRUE(ClientStates::Lives(&outer));
    outer.MakeCurrent();
}

TEST(LockstepTest, AnAnswerThatNeverComesStopsTheFramesInsteadOfWaitingForEver) {
    // A wait of 0.05 s keeps the test short. The work begun below is never finished, so Tick gives
    // up before Frame and the frame count stays 0.
    Lockstep clients(1.0 / 60.0, 0.05);
    clients.Add();
    Engine::Current().BeginBackgroundWork();
    EXPECT_FALSE(clients.Tick());
    EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace engine::testing
