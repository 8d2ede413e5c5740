/*
 * Checks the messenger in two steps: what Judge accepts from a form, and how kept messages are
 * handed out and limited. Requests go through a local Judge with a fixed sender and a fixed time,
 * so the expected lifetimes are plain sums on 1000. Delivery times are passed in by hand, while
 * the sender's pace runs on the real clock.
 */
#include "tools/gameserver/Broadcasts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using gameserver::Broadcasts;
using Json = Broadcasts::Json;

// "battle" forbids the clan channel outright, "hangar" asks for a lifetime above the limit, and
// "account" is left out.
const Json options = Json::parse(R"({"BroadcastMessenger": {"isEnabled": true,
    "battle": {"lifetime": 55, "country": true, "friends": true, "clan": false},
    "hangar": {"lifetime": 99999, "country": true}}})");

// An empty optional becomes a null pointer, which is how a missing form field reaches the real
// Judge. The sender is always player 12, "Pike", at time 1000.
std::optional<Broadcasts::Send> Judge(const std::optional<std::string>& area,
                                      const std::optional<std::string>& channels,
                                      const std::optional<std::string>& payload, std::string& refusal,
                                      const Json& document = options) {
    return Broadcasts::Judge(area ? &*area : nullptr, channels ? &*channels : nullptr,
                             payload ? &*payload : nullptr, document, 12, "Pike", 1000, refusal);
}

TEST(BroadcastsTest, ASendIsTakenOnlyAsAnHonestClientWritesIt) {
    // "HelpCall" is a key the check does not know; such keys are let through.
    const std::string good = R"({"HelpCall": "", "playerId": 12, "playerNickName": "Pike", "uid": "u-1"})";
    std::string refusal;
    const std::optional<Broadcasts::Send> send = Judge("0", "[0,1]", good, refusal);
    ASSERT_TRUE(send) << refusal;
    EXPECT_EQ(send->channels, (std::vector<int>{0, 1}));
    EXPECT_EQ(send->uid, "u-1");
    // 1000 plus the 55 of the "battle" area.
    EXPECT_EQ(send->lifetimeEnd, 1055);
    // An empty channel list is valid. The 99999 of "hangar" is cut to 3600, so the message ends at
    // 4600.
    ASSERT_TRUE(Judge("1", "[]", good, refusal));
    EXPECT_EQ(Judge("1", "[]", good, refusal)->lifetimeEnd, 1000 + Broadcasts::maxLifetimeSeconds)
        << "the options' lifetime is bounded";

    // Each row spoils one field of a good request, and `reason` is a piece of the refusal it must
    // meet.
    const struct {
        const char* name;
        std::optional<std::string> area, channels, payload;
        const char* reason;
    } cases[] = {
        {"no area", std::nullopt, "[0]", good, "actionArea"},
        {"an area out of range", "3", "[0]", good, "actionArea"},
        {"channels no list", "0", "0", good, "channels"},
        {"a channel out of range", "0", "[5]", good, "channels"},
        {"a channel twice", "0", "[0,0]", good, "channels"},
        {"a channel the area may not use", "0", "[2]", good, "may not send on the clan channel"},
        {"no payload", "0", "[0]", std::nullopt, "payload"},
        {"a payload too long", "0", "[0]", std::string(Broadcasts::maxPayloadBytes + 1, ' '), "payload"},
        {"a payload no object", "0", "[0]", "[1]", "uid"},
        {"a payload without uid", "0", "[0]", R"({"a": 1})", "uid"},
        {"a uid too long", "0", "[0]", R"({"uid": ")" + std::string(65, 'x') + R"("})", "uid"},
        {"another player's id", "0", "[0]", R"({"playerId": 13, "uid": "u"})", "another player"},
        {"another nickname", "0", "[0]", R"({"playerNickName": "Sturgeon", "uid": "u"})", "another nickname"},
    };
    for (const auto& c : cases) {
        // Cleared so that a text left by the row before cannot satisfy the search.
        refusal.clear();
        EXPECT_FALSE(Judge(c.area, c.channels, c.payload, refusal)) << c.name;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.name << ": " << refusal;
    }
    EXPECT_FALSE(
        Judge("0", "[0]", good, refusal, Json::parse(R"({"BroadcastMessenger": {"isEnabled": false}})")));
    EXPECT_EQ(refusal, "the messenger is not enabled");
}

TEST(BroadcastsTest, MessagesReachEachRecipientOnceOnItsChannelsUntilTheyEnd) {
    Broadcasts broadcasts;
    std::string refusal;
    Broadcasts::Send send = *Judge("0", "[0,1]", R"({"uid": "u-1"})", refusal);
    ASSERT_TRUE(broadcasts.Keep(send, "sender", {"friend"}, 1000, refusal)) << refusal;
    // A uid is unique among all kept messages, not per sender: the other device is refused as
    // well.
    EXPECT_FALSE(broadcasts.Keep(send, "other", {}, 1000, refusal)) << "a uid kept already";

    EXPECT_TRUE(broadcasts.TakeFor("sender", 1000).is_null()) << "not to its sender";
    const Json toFriend = broadcasts.TakeFor("friend", 1001);
    // A friend belongs to both channels and finds the message once under each.
    ASSERT_EQ(toFriend["country"].size(), 1U);
    ASSERT_EQ(toFriend["friends"].size(), 1U);
    // "lifetime" carries the moment the message ends, not how long it lasts.
    EXPECT_EQ(toFriend["friends"][0], (Json{{"payload", R"({"uid": "u-1"})"}, {"lifetime", 1055}}));
    EXPECT_TRUE(broadcasts.TakeFor("friend", 1002).is_null()) << "handed once";
    const Json toStranger = broadcasts.TakeFor("stranger", 1003);
    EXPECT_EQ(toStranger.size(), 1U);
    EXPECT_TRUE(toStranger.contains("country")) << "a player who came later is of the country too";
    // A new device at exactly 1055 gets nothing, because the end itself no longer counts.
    EXPECT_TRUE(broadcasts.TakeFor("late", 1055).is_null()) << "ended";
    // The call above dropped the message; Count itself removes nothing.
    EXPECT_EQ(broadcasts.Count(), 0U);
}

TEST(BroadcastsTest, ASenderIsHeldToItsPaceAndItsShare) {
    Broadcasts broadcasts;
    std::string refusal;
    int kept = 0;
    // One send more than the burst, each with its own uid so that the duplicate check stays out of
    // it. Five messages are also below a sender's share of 20, which leaves the pace as the reason
    // for the refusal.
    for (int i = 0; i < Broadcasts::burst + 1; ++i) {
        Broadcasts::Send send = *Judge("0", "[0]", R"({"uid": "u-)" + std::to_string(i) + R"("})", refusal);
        kept += broadcasts.Keep(send, "sender", {}, 1000, refusal);
    }
    EXPECT_EQ(kept, Broadcasts::burst);
    // Left by the sixth send, as accepted ones do not touch the text.
    EXPECT_NE(refusal.find("faster"), std::string::npos) << refusal;
    Broadcasts::Send another = *Judge("0", "[0]", R"({"uid": "v"})", refusal);
    EXPECT_TRUE(broadcasts.Keep(another, "someone else", {}, 1000, refusal))
        << "each sender has its own pace";
}

}  // namespace
