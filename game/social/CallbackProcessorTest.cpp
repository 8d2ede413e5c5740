/*
 * Checks the hand-over by queueing actions, some from a real std::thread, and ticking the engine
 * on the test's own thread. Each action appends a marker to one list, which thus shows both the
 * order and the frame in which things ran. The last test covers the VK listeners, whose log lines
 * wait for a tick while their handlers run inside the call itself.
 */
#include "game/social/CallbackProcessor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/social/VKListeners.h"

namespace {

class CallbackProcessorTest : public ::testing::Test {
protected:
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::vector<std::string> ran;
};

TEST_F(CallbackProcessorTest, ActionsFromAnotherThreadRunInOrderOnTheNextFrame) {
    // Queued before any processor exists: they wait for the first one.
    CallbackProcessor::QueueCallback([this] { ran.push_back("early"); });
    auto* processor = engine::GameObject::Create("Social")->AddComponent<CallbackProcessor>();
    std::shared_ptr<CallbackProcessor::Queue> queue = CallbackProcessor::ClientQueue();
    const std::thread::id main = std::this_thread::get_id();
    bool onMain = true;
    std::thread other([&] {
        queue->QueueCallback([&] {
            ran.push_back("a");
            onMain = onMain && std::this_thread::get_id() == main;
            // Queued while the list runs: waits for the next frame.
            CallbackProcessor::QueueCallback([this] { ran.push_back("later"); });
        });
        queue->QueueCallback([this] { ran.push_back("b"); });
    });
    // After the join both actions are surely queued, so the empty list below shows that they wait
    // for a frame and not that the thread was slow. They refer to locals of this test and so have
    // to run before it ends.
    other.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs off the frame";
    t.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "a", "b"}));
    EXPECT_TRUE(onMain);
    t.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "a", "b", "later"}));
    EXPECT_EQ(processor->ExecutingCount(), 0u);
}

TEST_F(CallbackProcessorTest, AFailedActionStopsTheFrameAndTheRestRunFirstNextFrame) {
    auto* processor = engine::GameObject::Create("Social")->AddComponent<CallbackProcessor>();
    CallbackProcessor::QueueCallback([this] { ran.push_back("1"); });
    CallbackProcessor::QueueCallback([] { throw std::runtime_error("bridge gone"); });
    CallbackProcessor::QueueCallback([this] { ran.push_back("2"); });
    t.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"1"}));
    // Only "2" is left: the throwing action had already been taken off the list when it ran.
    EXPECT_EQ(processor->ExecutingCount(), 1u);
    EXPECT_TRUE(log.Contains("bridge gone")) << log.Text();
    // New work is appended behind the leftover, so "2" still runs before "3".
    CallbackProcessor::QueueCallback([this] { ran.push_back("3"); });
    t.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(CallbackProcessorTest, ASecondProcessorRemovesItself) {
    auto* first = engine::GameObject::Create("Social")->AddComponent<CallbackProcessor>();
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<CallbackProcessor>();
    t.Tick();
    EXPECT_EQ(CallbackProcessor::Instance(), first);
    EXPECT_EQ(other->GetComponent<CallbackProcessor>(), nullptr);
}

// The listeners answer on the layer's thread; only handlers that are set are called.
TEST_F(CallbackProcessorTest, TheVkListenersCallTheirHandlersWhenSet) {
    engine::GameObject::Create("Social")->AddComponent<CallbackProcessor>();
    VKRequestListener request;
    std::vector<int32_t> cancels;
    int completes = 0;
    std::thread layer([&] {
        // No handler is set yet, so these calls must do nothing but log.
        request.onError(7);
        request.attemptFailed(nullptr, 1, 3);
        request.onComplete(nullptr);
        request.onProgress(0, 10, 100);
    });
    layer.join();
    EXPECT_FALSE(log.Contains("onError listener")) << "the log is written on the main thread";
    t.Tick();
    for (const char* line :
         {"onError listener", "attemptFailed listener", "onComplete listener", "OnProgress listener"})
        EXPECT_TRUE(log.Contains(line)) << line;

    // These handlers write plain locals from the other thread; they are read only after the join.
    request.OnCancel = [&](int32_t code) { cancels.push_back(code); };
    request.OnComplete = [&] { ++completes; };
    std::thread([&] {
        request.onError(7);
        request.attemptFailed(nullptr, 1, 3);
        request.onComplete(nullptr);
    }).join();
    // No tick comes before this check, so the handlers ran on the calling thread. Three calls give
    // two cancels, the error's own code 7 and then a 0, and one completion that is counted apart.
    EXPECT_EQ(cancels, (std::vector<int32_t>{7, 0}));
    EXPECT_EQ(completes, 1);

    VKShareDialogListener share;
    // This first pair runs without handlers and must be harmless; the values checked below come
    // from the second pair alone.
    share.onVkShareComplete(5);
    share.onVkShareCancel();
    int32_t posted = 0;
    int cancelled = 0;
    share.OnComplete = [&](int32_t id) { posted = id; };
    share.OnCancel = [&] { ++cancelled; };
    share.onVkShareComplete(5);
    share.onVkShareCancel();
    EXPECT_EQ(posted, 5);
    EXPECT_EQ(cancelled, 1);

    VKListener login;
    int results = 0;
    int denied = 0;
    login.onReceiveNewToken(nullptr);
    login.OnResult = [&] { ++results; };
    login.OnAccessDenied = [&] { ++denied; };
    // With the handlers set, four calls raise each count by just one, so an expired token and a
    // captcha error add nothing to either.
    login.onReceiveNewToken(nullptr);
    login.onAccessDenied(nullptr);
    login.onTokenExpired(nullptr);
    login.onCaptchaError(nullptr);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(denied, 1);
}

}  // namespace
