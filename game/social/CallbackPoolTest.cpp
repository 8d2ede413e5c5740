#include "game/social/CallbackPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/PageScript.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/Json.h"

namespace {

using engine::LogType;
using engine::sdk::PageScript;

// Front to back, which is the order in which the pool hands callbacks out.
std::vector<int64_t> Ids(const std::deque<Callback*>& callbacks) {
    std::vector<int64_t> ids;
    for (const Callback* callback : callbacks)
        ids.push_back(callback->id());
    return ids;
}

// `object` is pasted in as raw JSON, so a string must bring its own quotes. Answer(0, "1") gives
// {"id":0,"object":1}, while Answer(0) leaves the "object" key out altogether.
std::string Answer(int64_t id, const std::string& object = {}) {
    return object.empty() ? R"({"id":)" + std::to_string(id) + "}"
                          : R"({"id":)" + std::to_string(id) + R"(,"object":)" + object + "}";
}

// A registry of its own client, its counter at 0, answered through the page stand-in.
class CallbackPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        PageScript::ResetForTests();
        pool = CallbackPool::instance();
        pool->initialize();
    }
    void TearDown() override { PageScript::ResetForTests(); }

    // Hands out a disposable callback whose answers are counted, the last one kept.
    Callback* Counted(CallbackType type = CallbackType::DISPOSABLE) {
        Callback* callback = pool->getCallback(type);
        // The id comes from the callback passed in, not from the pointer handed out, so an entry
        // such as "null@0" also proves which callback the pool answered with.
        callback->action = [this](const core::JsonNode& object, Callback& self) {
            answers.push_back(core::WriteJson(object) + "@" + std::to_string(self.id()));
        };
        return callback;
    }

    // The order of these members matters: the scope refers to `device`, and the engine and the log
    // are made inside that scope and destroyed before it closes.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.5};
    engine::testing::LogCapture log;
    CallbackPool* pool = nullptr;
    std::vector<std::string> answers;
};

TEST_F(CallbackPoolTest, TheFirstPoolHoldsIdsZeroToFourAndASixthOpenRequestMakesFive) {
    EXPECT_EQ(Ids(pool->callbackQueue()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    std::vector<int64_t> handedOut;
    for (int i = 0; i < 6; ++i)
        handedOut.push_back(Counted()->id());
    // The first five ids come from the queue; the sixth request finds it empty and a callback with
    // the next id, 5, is made. currentPoolSize counts callbacks made, not free ones, so it is 6
    // while the queue is empty.
    EXPECT_EQ(handedOut, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(pool->currentPoolSize, 6);
    EXPECT_EQ(pool->disposableCallbacks().size(), 6U);
    EXPECT_TRUE(pool->callbackQueue().empty());
}

TEST_F(CallbackPoolTest, TheTenthCallbackAndEveryLaterOneWarnOfTheLimitUnlessTheCheckIsOff) {
    // Five come from the first pool, four more are made.
    for (int i = 0; i < 9; ++i)
        Counted(CallbackType::PERMANENT);
    // Nine are made by now, one below the default callbackLimit of 10. From the tenth on each new
    // callback warns, so the eleventh brings the count to 2.
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    Counted(CallbackType::PERMANENT);  // the tenth made
    EXPECT_TRUE(log.Contains(LogType::Warning, "total amount of callback is 10\n probably you forget")) << log.Text();
    Counted(CallbackType::PERMANENT);
    EXPECT_EQ(log.Count(LogType::Warning), 2);

    pool->warningOnCallbackExceedLimit = false;
    for (int i = 0; i < 3; ++i)
        Counted(CallbackType::PERMANENT);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(CallbackPoolTest, ASecondInitialisationContinuesTheIdsAndForgetsTheEarlierOnes) {
    Counted();
    pool->initCallbackQueue();
    // The first pool used ids 0 to 4 and the counter is not set back, so the new five are 5 to 9.
    // An answer still under way to an old id therefore cannot reach a new callback by mistake.
    EXPECT_EQ(Ids(pool->callbackQueue()), (std::vector<int64_t>{5, 6, 7, 8, 9}));
    EXPECT_TRUE(pool->disposableCallbacks().empty());
    pool->callbackHandler(Answer(0, "1"));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "no callback 0 is registered"));

    // A size of 0 is refused before anything is cleared, which is why the five callbacks of the
    // previous initialisation are still queued.
    pool->initPoolSize = 0;
    pool->initCallbackQueue();
    EXPECT_TRUE(log.Contains(LogType::Error, "pool size must be greater than 0"));
    EXPECT_EQ(pool->callbackQueue().size(), 5U) << "a refused initialisation keeps what there was";
}

TEST_F(CallbackPoolTest, ADisposableCallbackIsAnsweredOnceThenFreeAndReachesItsNextOwner) {
    Callback* first = Counted();
    PageScript::SetAnswer("echo", {.object = R"({"uid":"7"})"});
    PageScript::CallFunction("echo", "{}", first->id());
    t.Tick(2);
    EXPECT_EQ(answers, std::vector<std::string>{R"({"uid":"7"}@0)"});
    // Once served, callback 0 goes to the back of the queue, behind the four that were never used.
    EXPECT_EQ(Ids(pool->callbackQueue()), (std::vector<int64_t>{1, 2, 3, 4, 0}));

    // The id is still registered, but the callback has lost its action, so a repeated answer is
    // logged and runs nothing.
    pool->callbackHandler(Answer(0, "2"));
    EXPECT_TRUE(log.Contains("callback 0 is empty"));
    EXPECT_EQ(answers.size(), 1U);

    // Callbacks 1 to 4 are ahead in the queue and must be taken before 0 comes round again.
    for (int i = 0; i < 4; ++i)
        pool->getCallback(CallbackType::DISPOSABLE);
    Callback* again = Counted();
    ASSERT_EQ(again->id(), 0);
    pool->callbackHandler(Answer(0));
    EXPECT_EQ(answers.back(), "null@0") << "an answer without an object gives null";
}

TEST_F(CallbackPoolTest, APermanentCallbackStaysRegisteredForEveryLaterAnswer) {
    Callback* events = Counted(CallbackType::PERMANENT);
    for (const char* status : {R"("opened")", R"("closed")"})
        pool->callbackHandler(Answer(events->id(), status));
    EXPECT_EQ(answers, (std::vector<std::string>{R"("opened"@0)", R"("closed"@0)"}));
    EXPECT_EQ(pool->permanentCallback().size(), 1U);
    EXPECT_EQ(Ids(pool->callbackQueue()), (std::vector<int64_t>{1, 2, 3, 4}));

    // An UNKNOWN type is logged but still gets the next free callback, id 1. Answers are matched
    // by id, not through the two lists, so it can be answered too.
    Callback* odd = Counted(CallbackType::UNKNOWN);
    EXPECT_TRUE(log.Contains("Wrong callbackTypeUNKNOWN"));
    pool->callbackHandler(Answer(odd->id(), "3"));
    EXPECT_EQ(answers.back(), "3@1") << "a callback on no list is answered all the same";
}

TEST_F(CallbackPoolTest, MalformedAnswersAndMessagesAreDroppedWithAWarning) {
    Counted();
    // One warning per text: no JSON, not an object, an id that is a string, a fractional id, an
    // unknown id. Callback 0 is open, so "0" or 0.5 would reach it if ids were converted or
    // truncated instead of refused.
    for (const char* text : {"not json", "[1]", R"({"id":"0"})", R"({"id":0.5})", R"({"id":77})"})
        pool->callbackHandler(text);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(log.Count(LogType::Warning), 5) << log.Text();

    pool->setMailruEventId(R"({"callbackId":0,"mailruEventId":31})");
    EXPECT_EQ(pool->Find(0)->mailruEventId, 31);
    EXPECT_TRUE(log.Contains(R"(setMailruEventId params={"callbackId":0,"mailruEventId":31})"));
    // Without its "mailruEventId" the message changes nothing, and the 31 set before stays.
    pool->setMailruEventId(R"({"callbackId":0})");
    EXPECT_EQ(pool->Find(0)->mailruEventId, 31);
}

TEST_F(CallbackPoolTest, PageMessagesReachTheirRegisteredObjectAndAMissingOneIsLogged) {
    std::vector<std::string> received;
    pool->AddMessageTarget("Moimir", [&received](const std::string& operation, const std::string& text) {
        received.push_back(operation + ":" + text);
    });
    PageScript::Send("Moimir", "GetAppParametersCallback", "{}");
    PageScript::Send("Nobody", "GetAppParametersCallback", "{}");
    t.Tick(2);
    EXPECT_EQ(received, std::vector<std::string>{"GetAppParametersCallback:{}"});
    EXPECT_TRUE(log.Contains(LogType::Warning, "has no object Nobody"));
    // The handler refers to the local `received`, so it is taken out before that list goes away.
    pool->RemoveMessageTarget("Moimir");
    PageScript::Send("Moimir", "GetAppParametersCallback", "{}");
    t.Tick(2);
    EXPECT_EQ(received.size(), 1U);
}

TEST_F(CallbackPoolTest, AWaitForAnAnswerThatNeverComesEndsAndALateAnswerIsNotTaken) {
    auto answer = std::make_shared<CallbackPool::PendingAnswer>();
    Callback* callback = pool->getCallback(CallbackType::DISPOSABLE);
    callback->action = CallbackPool::Filling(answer);
    const int64_t id = callback->id();
    PageScript::SetAnswer("never", {.silent = true});
    PageScript::CallFunction("never", "{}", id);
    engine::Coroutine wait = pool->StartCoroutine(pool->Await(answer, id, "never"));
    // The wait is checked on both sides of the 30 s limit: still running after 28 s, ended after
    // 31 s.
    t.TickSeconds(CallbackPool::ANSWER_TIMEOUT_SECONDS - 2);
    EXPECT_TRUE(wait.IsRunning());
    t.TickSeconds(3);
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_TRUE(answer->timedOut);
    EXPECT_TRUE(log.Contains(LogType::Warning, "The page did not send an answer to never within 30 s"));

    // Giving up removes the id from the registry, so the late answer finds no callback and
    // `answer` stays unfinished.
    pool->callbackHandler(Answer(id, "1"));
    EXPECT_FALSE(answer->finished);
    EXPECT_EQ(pool->Find(id), nullptr);
    // Six requests go beyond the four callbacks left in the queue, so newly made ones are checked
    // as well.
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(pool->getCallback(CallbackType::DISPOSABLE)->id(), id) << "a given-up id is never handed out";
}

TEST_F(CallbackPoolTest, AnAnswerInTimeEndsTheWaitWithIt) {
    auto answer = std::make_shared<CallbackPool::PendingAnswer>();
    Callback* callback = pool->getCallback(CallbackType::DISPOSABLE);
    callback->action = CallbackPool::Filling(answer);
    PageScript::SetAnswer("late", {.object = "[1,2]", .delayFrames = 20});
    PageScript::CallFunction("late", "{}", callback->id());
    engine::Coroutine wait = pool->StartCoroutine(pool->Await(answer, callback->id(), "late", 0.1F));
    // The answer is due after 20 frames; the two extra ones leave room for its delivery and for
    // the next poll of the waiting routine.
    t.Tick(22);
    EXPECT_FALSE(wait.IsRunning());
    ASSERT_TRUE(answer->object);
    EXPECT_EQ(core::WriteJson(*answer->object), "[1,2]");
    EXPECT_FALSE(answer->timedOut);
}

}  // namespace
