/*
 * Drives BroadcastMessenger from both ends: options and profile JSON go in, and the checks read
 * the posted forms, the pending timers, the handler calls and the lookups. The link records posts
 * and timers instead of acting on them, so a test decides when a stored message ends. Each test
 * enables the messenger first, because a disabled one neither stores nor sends, and subscribes
 * before delivering when it wants to see the handler calls. The last test needs no messenger and
 * reads values straight from a BroadcastMessage.
 */
#include "game/data/BroadcastMessenger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BroadcastLinkForTests.h"

namespace HV::Broadcast {
namespace {

using core::JsonNode;

// Members are destroyed in reverse order, so the messenger goes before the text list its handlers
// write to and before the link that holds its pending timers.
class BroadcastMessengerTest : public ::testing::Test {
protected:
    // The section is pasted in as raw JSON text. The default covers three cases at once: battle is
    // filled in, hangar is present but empty, and account is missing.
    void Enable(const std::string& section = R"({"isEnabled": true,
            "battle": {"lifetime": 30, "country": true, "friends": false, "clan": true}, "hangar": {}})") {
        messenger.ParseBroadcastSettings(JsonPrefs(R"({"BroadcastMessenger": )" + section + "}"));
    }
    // A profile section with one message per (channel, uid, lifetime).
    void Deliver(const std::vector<std::tuple<std::string, std::string, double>>& messages) {
        // A payload travels as JSON text inside the JSON, hence its own dump(). The lifetime is
        // the moment the message ends on the server clock, not a duration.
        JsonNode section = JsonNode::object();
        for (const auto& [channel, uid, lifetime] : messages)
            section[channel].push_back(
                JsonNode{{"payload", JsonNode{{"uid", uid}, {"HelpCall", ""}, {"mapId", 4}}.dump()},
                         {"lifetime", lifetime}});
        messenger.ParseBroadcastMessages(JsonPrefs(JsonNode{{"BroadcastMessages", section}}.dump()));
    }
    void Watch(Channel channel) {
        // Each call is noted as channel and uid, such as "Country:m1", so one list shows the order
        // across channels as well as within one.
        messenger.Subscribe(BroadcastMessenger::Handler([this, channel](const BroadcastMessage& message) {
                                received.push_back(engine::EnumName(channel) + ":" + message.UId());
                            }),
                            {channel});
    }
    BroadcastLinkForTests link;
    // These references bind to the link's own lists, so the link has to be declared above them.
    std::vector<BroadcastLinkForTests::Timer>& timers = link.timers;
    std::vector<BroadcastLinkForTests::Posted>& posted = link.posted;
    std::vector<std::string> received;
    BroadcastMessenger messenger;
};

TEST_F(BroadcastMessengerTest, SettingsAreReadPerAreaWithTheirDefaults) {
    Enable();
    EXPECT_TRUE(messenger.IsEnabled());
    ASSERT_TRUE(messenger.ActionAreaSettings());
    ASSERT_EQ(messenger.ActionAreaSettings()->size(), 3U);
    // This refers into the messenger's own map, so the checks after a later parse fetch the area
    // again instead of reusing it.
    const auto& battle = messenger.ActionAreaSettings()->at(ActionArea::Battle);
    EXPECT_EQ(battle.LifeTime, 30);
    EXPECT_EQ(battle.GetActiveChannelsList(), (std::vector<Channel>{Channel::Country, Channel::Clan}));
    EXPECT_EQ(battle.ToString(),
              "BroadcastActionAreaSettings\nLifeTime : 30\nCountry : True\nFriends : False\n"
              "Clan : True");
    EXPECT_EQ(messenger.ActionAreaSettings()->at(ActionArea::Hangar).LifeTime, 55)
        << "an area without lifetime";
    EXPECT_EQ(messenger.ActionAreaSettings()->at(ActionArea::Account).LifeTime, 55) << "a missing area";
    EXPECT_TRUE(messenger.GetActiveActionAreaChannelsList(ActionArea::Account).empty());
    EXPECT_TRUE(messenger.IsChannelActive(ActionArea::Battle, Channel::Clan));
    EXPECT_FALSE(messenger.IsChannelActive(ActionArea::Battle, Channel::Friends));

    messenger.ParseBroadcastSettings(JsonPrefs(R"({"GameData": {}})"));
    EXPECT_TRUE(messenger.IsEnabled()) << "a document without the section changes nothing";

    // The options come from the server: a lifetime beyond int reads as missing rather than throwing.
    Enable(R"({"isEnabled": true, "battle": {"lifetime": 1e20, "country": true}})");
    // The default 55, not the 30 read earlier, shows that a new section builds the area afresh
    // rather than merging into the old values.
    EXPECT_EQ(messenger.ActionAreaSettings()->at(ActionArea::Battle).LifeTime, 55);
    EXPECT_TRUE(messenger.IsChannelActive(ActionArea::Battle, Channel::Country));
}

TEST_F(BroadcastMessengerTest, ADisabledMessengerHoldsNoSettingsAndIgnoresEverything) {
    Enable(R"({"isEnabled": false, "battle": {"country": true}})");
    EXPECT_FALSE(messenger.IsEnabled());
    // Disabled settings are present but empty, which differs from the none held before any options
    // were parsed.
    ASSERT_TRUE(messenger.ActionAreaSettings());
    EXPECT_TRUE(messenger.ActionAreaSettings()->empty());
    Watch(Channel::Country);
    // The end lies well ahead of the clock, so being disabled is the only reason for the message
    // to be ignored.
    Deliver({{"country", "m1", 2000}});
    messenger.SendMessage({}, {}, JsonNode{{"a", 1}}, ActionArea::Battle, {Channel::Country});
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(messenger.GetMessagesWithKey(Channel::Country, "uid"));
    EXPECT_TRUE(posted.empty());
}

TEST_F(BroadcastMessengerTest, SendingKeepsOnlyTheAreasEnabledChannelsAndAddsTheUidLast) {
    Enable();
    const std::vector<std::pair<std::vector<Channel>, std::string>> cases{
        {{Channel::Country, Channel::Friends}, "[0]"},
        {{Channel::Friends}, "[]"},
        {{Channel::Clan, Channel::Country}, "[0,2]"},
    };
    // The channels go out as enum numbers in enum order, whatever the order asked for: Clan,
    // Country becomes [0,2]. With no permitted channel left the form is still posted, with an
    // empty list.
    for (const auto& [channels, expected] : cases) {
        posted.clear();
        messenger.SendMessage({}, {}, JsonNode{{"HelpCall", ""}, {"mapId", 3}}, ActionArea::Battle, channels);
        ASSERT_EQ(posted.size(), 1U);
        EXPECT_EQ(posted[0].path, "/messenger/broadcast");
        ASSERT_EQ(posted[0].fields.size(), 3U);
        EXPECT_EQ(posted[0].fields[0], (std::pair<std::string, std::string>{"actionArea", "0"}));
        EXPECT_EQ(posted[0].fields[1], (std::pair<std::string, std::string>{"channels", expected}));
        EXPECT_EQ(posted[0].fields[2].first, "payload");
        const JsonNode payload = JsonNode::parse(posted[0].fields[2].second);
        // The two keys given plus the uid that the messenger adds.
        ASSERT_EQ(payload.size(), 3U);
        EXPECT_EQ(payload.begin().key(), "HelpCall");
        EXPECT_EQ(std::prev(payload.end()).key(), "uid");
        EXPECT_EQ(payload["uid"].get<std::string>().size(), 36U);
    }
    posted.clear();
    messenger.SendMessage({}, {}, JsonNode::object(), ActionArea::Account, {Channel::Country});
    EXPECT_EQ(posted.at(0).fields[1].second, "[]") << "an area without settings enables nothing";
    posted.clear();
    // The byte 0xFF never occurs in valid UTF-8. Only the key is looked for afterwards, which
    // leaves open how the bad byte is written.
    messenger.SendMessage({}, {}, JsonNode{{"playerNickName", "bad\xff"}}, ActionArea::Battle, {Channel::Country});
    ASSERT_EQ(posted.size(), 1U) << "a text that is not UTF-8 is sent, not thrown";
    EXPECT_NE(posted[0].fields[2].second.find("playerNickName"), std::string::npos);
}

TEST_F(BroadcastMessengerTest, AUidReachesTheSubscriberOnceUntilItsRetentionEnds) {
    Enable();
    Watch(Channel::Country);
    Deliver({{"country", "m1", 1030}});
    ASSERT_EQ(timers.size(), 1U);
    // The clock stands at 1000, so an end at 1030 leaves 30 seconds, and the uid is remembered for
    // 2 * 30 = 60.
    EXPECT_DOUBLE_EQ(timers[0].due, 60.0) << "twice the time left to the message's end";
    Deliver({{"country", "m1", 1030}});
    EXPECT_EQ(received, (std::vector<std::string>{"Country:m1"})) << "a repeated delivery is dropped";
    EXPECT_EQ(timers.size(), 1U);

    // The limit is far beyond 60, so the pending end runs and removes m1 from the store.
    link.RunTimersDueBy(1e9);
    EXPECT_FALSE(messenger.GetMessagesWithKey(Channel::Country, "uid"));
    Deliver({{"country", "m1", 1030}});
    EXPECT_EQ(received, (std::vector<std::string>{"Country:m1", "Country:m1"})) << "new again once forgotten";
}

TEST_F(BroadcastMessengerTest, TheEndOfAForgottenDeliverySparesALaterOneOfTheSameUid) {
    Enable();
    Deliver({{"friends", "m1", 1030}});
    timers[0].action();
    Deliver({{"friends", "m1", 1100}});
    ASSERT_EQ(timers.size(), 2U);
    // Running the first end by hand left it in the list, so it can run again as a late one. It
    // belongs to the first delivery, so it must not remove the second, although both carry the uid
    // m1.
    timers[0].action();
    EXPECT_TRUE(messenger.GetFirstMessageWithKey(Channel::Friends, "uid")) << "the second delivery stays";
    timers[1].action();
    EXPECT_FALSE(messenger.GetFirstMessageWithKey(Channel::Friends, "uid"));
}

TEST_F(BroadcastMessengerTest, MessagesArriveByChannelThenListOrderAndPastLifetimesEndAtOnce) {
    Enable();
    for (Channel channel : allChannels)
        Watch(channel);
    Deliver({{"clan", "c1", 900}, {"friends", "f1", 1010}, {"country", "k1", 1010}, {"country", "k2", 1010}});
    // Channels are handled in enum order, not in the order of the profile, while k1 and k2 keep
    // their list order. c1 is handed out too, although its end at 900 has passed.
    EXPECT_EQ(received, (std::vector<std::string>{"Country:k1", "Country:k2", "Friends:f1", "Clan:c1"}));
    ASSERT_EQ(timers.size(), 4U);
    // Clan is handled last, so its timer is the last one: 2 * (900 - 1000) = -200.
    EXPECT_LE(timers.back().due, 0.0) << "the clan message's end lies in the past";

    // Malformed elements are skipped without harm.
    messenger.ParseBroadcastMessages(
        JsonPrefs(R"({"BroadcastMessages": {"country": [3, {"payload": "not json"},
        {"payload": "{\"uid\": 7}"}, {"payload": "[1]"}, {"lifetime": 5}]}})"));
    EXPECT_EQ(received.size(), 4U);
    // A payload nested past what the tree can copy and write.
    const std::string deep = R"({"uid": "deep", "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The brackets sit inside a text value, so the outer document stays shallow and only reading
    // the payload meets the nesting. The lifetime is valid, which leaves the depth as the sole
    // reason to skip the element.
    JsonNode section;
    section["BroadcastMessages"]["country"].push_back(JsonNode{{"payload", deep}, {"lifetime", 1100}});
    messenger.ParseBroadcastMessages(JsonPrefs(section.dump()));
    EXPECT_EQ(received.size(), 4U);
}

TEST_F(BroadcastMessengerTest, LookupsAnswerNoneRatherThanEmpty) {
    Enable();
    Deliver({{"country", "a", 1100}, {"country", "b", 1100}});
    EXPECT_FALSE(messenger.GetMessagesWithKey(Channel::Country, "platoon"));
    EXPECT_FALSE(messenger.GetMessagesWithKey(Channel::Clan, "uid"));
    // The value of HelpCall is an empty text, yet both messages count: the key's presence decides.
    EXPECT_EQ(messenger.GetMessagesWithKey(Channel::Country, "HelpCall")->size(), 2U);
    // The value is wrapped in std::string because its type is also the type GetValue converts to,
    // and a bare literal would deduce a char array.
    EXPECT_EQ(messenger.GetFirstMessageWithValue(Channel::Country, "uid", std::string("b"))->UId(), "b");
    // Both messages hold mapId 4, so the inner search gives an empty list, which the single lookup
    // turns into none.
    EXPECT_FALSE(messenger.GetFirstMessageWithValue(Channel::Country, "mapId", 5));
    EXPECT_EQ(messenger.GetMessagesWithValue(Channel::Country, "mapId", 4)->size(), 2U);
    // With position 0, rfind can match only at the very start, so this says the text does not open
    // with Message1. Numbering counts from 0, and b, stored second, is Message1.
    EXPECT_EQ(messenger.GetChannelMessagesString(Channel::Country).rfind("Message1:", 0), std::string::npos);
    EXPECT_NE(messenger.GetChannelMessagesString(Channel::Country).find("Message1:\nb "), std::string::npos);
}

TEST_F(BroadcastMessengerTest, TypedReadersConvertOrLogTwoErrorsAndAnswerTheDefault) {
    const BroadcastMessage message(JsonNode::parse(
        R"({"uid": "u", "n": 3, "d": 2.5, "t": "x", "b": true, "l": [1, 2], "m": {"1": 5}, "big": 1e12})"));
    EXPECT_EQ(message.UId(), "u");
    EXPECT_EQ(message.GetValue<int>("n"), 3);
    EXPECT_DOUBLE_EQ(message.GetValue<double>("n"), 3.0);
    EXPECT_EQ(message.GetValue<int>("d"), 2) << "floating point converts to whole";
    EXPECT_EQ(message.GetValue<std::string>("t"), "x");
    EXPECT_TRUE(message.GetValue<bool>("b"));
    EXPECT_EQ(*message.GetList<int>("l"), (std::vector<int>{1, 2}));
    // JSON object keys are text, so "1" is converted to the int 1. The extra parentheses keep the
    // macro from splitting at the comma between the template arguments.
    EXPECT_EQ((message.GetDict<int, int>("m")->at(1)), 5);
    EXPECT_TRUE(message.HasKeyWithValue("t", std::string("x")));
    // HasKey is asked first; without it the default 0 of a failed read would equal the 0 looked
    // for.
    EXPECT_FALSE(message.HasKeyWithValue("missing", 0));

    // Capture starts after the successful reads, so the count below covers just the five failing
    // ones.
    engine::testing::LogCapture log;
    EXPECT_EQ(message.GetValue<int>("missing"), 0);
    EXPECT_EQ(message.GetValue<int>("big"), 0) << "out of range";
    EXPECT_EQ(message.GetValue<std::string>("n"), "");
    // One element that does not convert refuses the whole list; no partial list comes back.
    EXPECT_FALSE(message.GetList<std::string>("l"));
    // A key nested past what the tree can copy and write is refused, not converted.
    const BroadcastMessage deepKey(JsonNode{{"m", {{std::string(100000, '[') + std::string(100000, ']'), 5}}}});
    EXPECT_FALSE((deepKey.GetDict<int, int>("m")));
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.type == engine::LogType::Error)
            errors.push_back(line.message);
    // Five failed reads with two errors each. Index 6 is therefore the first error of the fourth
    // read, the list.
    ASSERT_EQ(errors.size(), 10U);
    EXPECT_EQ(errors[0], "Cannot convert value of missing to Int32");
    EXPECT_EQ(errors[6], "Cannot convert value of l to List of String");

    const BroadcastMessage fresh(JsonNode::object());
    EXPECT_EQ(fresh.UId().size(), 36U);
    EXPECT_NE(fresh.UId(), BroadcastMessage(JsonNode::object()).UId());
    // The payloads differ, but the second message was given the first one's uid, and equality
    // looks at nothing else.
    EXPECT_EQ(fresh, BroadcastMessage(JsonNode{{"other", 1}}, fresh.UId())) << "equal by uid";
}

}  // namespace
}  // namespace HV::Broadcast
