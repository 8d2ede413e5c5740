/*
 * Checks when and how often ThreadedJsonDecoder calls back, and what becomes of its single object
 * over scene loads and destruction. Each test starts a Decode, ticks a test engine and reads what
 * an Answer recorded. The call counter makes a missing or repeated callback visible.
 */
#include "game/net/ThreadedJsonDecoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"

namespace {

using Http::ThreadedJsonDecoder;

// The callback from Receiver holds `this`, so an Answer must stay in place until its decoding is
// over. A null value leaves `data` as it was, while `error` is replaced at each call.
struct Answer {
    int calls = 0;
    std::optional<core::JsonNode> data;
    std::optional<std::string> error;

    ThreadedJsonDecoder::Callback Receiver() {
        return [this](const core::JsonNode* value, const std::optional<std::string>& message) {
            ++calls;
            if (value)
                data = *value;
            error = message;
        };
    }
};

TEST(ThreadedJsonDecoderTest, AnswersOnTheMainThreadAtTheNextTenthOfASecond) {
    engine::testing::TestEngine t(0.02);
    Answer list;
    Answer broken;
    ThreadedJsonDecoder::Decode("[1, 2]", list.Receiver());
    ThreadedJsonDecoder::Decode("{\"a\": ", broken.Receiver());
    // Four frames of 0.02 s make 0.08 s, short of the tenth; three more reach 0.14 s and pass it.
    t.Tick(4);
    EXPECT_EQ(list.calls, 0);
    t.Tick(3);
    ASSERT_EQ(list.calls, 1);
    EXPECT_EQ(list.data, core::JsonNode::parse("[1, 2]"));
    EXPECT_EQ(list.error, std::nullopt);
    ASSERT_EQ(broken.calls, 1);
    EXPECT_EQ(broken.data, std::nullopt);
    ASSERT_TRUE(broken.error);
    EXPECT_FALSE(broken.error->empty());
    // More time must bring no second call.
    t.Tick(10);
    EXPECT_EQ(list.calls + broken.calls, 2);
}

TEST(ThreadedJsonDecoderTest, OneDecoderObjectSurvivesSceneLoads) {
    engine::testing::TestEngine t;
    ThreadedJsonDecoder* decoder = ThreadedJsonDecoder::Instance();
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->gameObject()->name(), "ThreadedJsonDecoder");
    EXPECT_EQ(ThreadedJsonDecoder::Instance(), decoder);
    Answer answer;
    ThreadedJsonDecoder::Decode("true", answer.Receiver());
    engine::SceneManager::LoadScene("Other");
    t.TickSeconds(0.5);
    EXPECT_EQ(ThreadedJsonDecoder::Instance(), decoder);
    EXPECT_EQ(answer.calls, 1);
}

TEST(ThreadedJsonDecoderTest, DestroyedDecoderNeverCallsBackAndIsMadeAnew) {
    engine::testing::TestEngine t;
    Answer answer;
    ThreadedJsonDecoder::Decode(std::string(100000, '['), answer.Receiver());
    // Destroyed before a single tick, so the decoding is still unanswered and its callback has to
    // be dropped.
    engine::Object::Destroy(ThreadedJsonDecoder::Instance()->gameObject());
    t.TickSeconds(0.5);
    EXPECT_EQ(answer.calls, 0);
    ThreadedJsonDecoder::Decode("1", answer.Receiver());
    t.TickSeconds(0.5);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.data, core::JsonNode(1));
}

}  // namespace
