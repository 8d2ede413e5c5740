/*
 * Checks which profile objects the bank kit factory turns into kits and what the finished kits
 * hold. JSON texts are parsed and handed to Factory::Get with a type and an entity key. The tests
 * then look at the kit and, through a log capture, at the lines written on the way. They keep two
 * refusals apart: a known kit whose object does not validate is logged, while an unknown pair is
 * passed over in silence.
 */
#include "game/data/BankKit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"

namespace {

using BankKits::Content;
using BankKits::Factory;
using BankKits::Type;
using core::JsonNode;

JsonNode Parse(const std::string& text) {
    return JsonNode::parse(text);
}

std::optional<BankKits::Kit> Get(Type type, const char* entity, const std::string& text) {
    return Factory::Get(type, entity, Parse(text));
}

// Has no braces of its own, so that a case can set it among other members; the caller adds the
// braces and the commas.
constexpr const char* window = R"("needToShow": true, "availableFrom": 10, "availableTo": 20)";

TEST(BankKitTest, AKitWithoutAMemberItsKindRequiresOrWithOneOfAWrongTypeIsSkippedWithALogLine) {
    // The three members a currency kit needs on top of the window; a later case leaves out the
    // duration to show that two of them are not enough.
    const std::string currency = R"("displayedAmount": 5, "dailyReward": 1, "duration": 3)";
    struct Case {
        Type type;
        const char* entity;
        std::string kit;
        bool made;
    };
    for (const Case& c : {
             // The rows cover a complete kit, a missing flag, nulls that count as present, wrong
             // types for the flag and the window, a number where the optional "itemId" wants a
             // text, currency amounts whole and incomplete, and vehicle kits without content, with
             // a list as content and without a window.
             Case{Type::Newbie, "halvo.vip_kit", std::string("{") + window + "}", true},
             Case{Type::Newbie, "halvo.vip_kit", R"({"availableFrom": 10, "availableTo": 20})", false},
             Case{Type::Newbie, "halvo.vip_kit",
                  R"({"needToShow": null, "availableFrom": 1, "availableTo": null})", true},
             Case{Type::Newbie, "halvo.vip_kit",
                  R"({"needToShow": "yes", "availableFrom": 1, "availableTo": 2})", false},
             Case{Type::Newbie, "halvo.vip_kit",
                  R"({"needToShow": true, "availableFrom": "1", "availableTo": 2})", false},
             Case{Type::Newbie, "halvo.vip_kit", std::string(R"({"itemId": 7, )") + window + "}", false},
             Case{Type::Pro, "halvo.gold_kit", std::string("{") + window + ", " + currency + "}", true},
             Case{Type::Pro, "halvo.gold_kit",
                  std::string("{") + window + R"(, "displayedAmount": 5, "dailyReward": 1})", false},
             Case{Type::Newbie, "halvo.vehicle_kit", std::string("{") + window + "}", true},
             Case{Type::Newbie, "halvo.vehicle_kit", std::string("{") + window + R"(, "content": [1]})",
                  false},
             Case{Type::Newbie, "halvo.vehicle_kit", R"({"needToShow": true, "content": {}})", false},
         }) {
        // A new capture for each row keeps the line of one refused kit from counting for the next.
        engine::testing::LogCapture log;
        EXPECT_EQ(Factory::Get(c.type, c.entity, Parse(c.kit)).has_value(), c.made)
            << c.entity << " " << c.kit;
        EXPECT_EQ(log.Contains("[Kits] The kit"), !c.made) << c.kit;
    }
}

// The type and the entity are matched together: the silver kit exists for Pro but not for Newbie.
// The capital V shows that the entity is compared with its case.
TEST(BankKitTest, AnUnknownPairMakesNoKitAndNoLine) {
    engine::testing::LogCapture log;
    EXPECT_FALSE(Get(Type::Newbie, "halvo.silver_kit", std::string("{") + window + "}"));
    EXPECT_FALSE(Get(Type::Pro, "halvo.Vehicle_next_kit", std::string("{") + window + "}"));
    // Type has a fixed underlying type, so the cast is well defined although no enumerator has the
    // value 2.
    EXPECT_FALSE(Get(static_cast<Type>(2), "halvo.vip_kit", std::string("{") + window + "}"));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST(BankKitTest, AKitReadsItsWindowAmountsAndContent) {
    auto gold = Get(Type::Pro, "halvo.silver_kit",
                    std::string(R"({"itemId": "kit.silver", "displayedAmount": 5000, "dailyReward": 500,
                                    "duration": 10, )") +
                        window + "}");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->ID, "kit.silver");
    EXPECT_EQ(gold->DisplayedAmount, 5000);
    EXPECT_EQ(gold->DailyReward, 500);
    EXPECT_EQ(gold->Duration, 10);
    EXPECT_EQ(gold->Currency, ProfileInfo::PriceCurrency::Silver);
    EXPECT_FALSE(gold->IsAvailableAt(9));
    EXPECT_TRUE(gold->IsAvailableAt(10)) << "a window is open from its start";
    EXPECT_FALSE(gold->IsAvailableAt(20)) << "and closed at its end";

    // Content keys keep their case: "vehicle" is ignored, and "Vehicle" gives 12 from its text. Of
    // the decorations 3 and "5" are kept; "x" and 2.5 are dropped without spoiling the rest.
    auto vehicle =
        Get(Type::Pro, "halvo.vehicle_after_next_kit",
            std::string("{") + window + R"(, "content": {"vehicle": 3, "Vehicle": "12", "Pattern": "x",
                                                    "Decal": 4, "Decorations": [3, "x", "5", 2.5]}})");
    ASSERT_TRUE(vehicle);
    ASSERT_TRUE(vehicle->content);
    EXPECT_EQ(vehicle->content->Id(Content::Vehicle), 12);
    EXPECT_FALSE(vehicle->content->Has(Content::Pattern)) << "a text that is no number is ignored";
    EXPECT_EQ(vehicle->content->Id(Content::Decal), 4);
    EXPECT_EQ(vehicle->content->Decorations, (std::vector<int32_t>{3, 5}));
    // The page uses the entity without its "halvo." prefix, whereas the prefab path keeps the
    // whole key.
    EXPECT_EQ(vehicle->Page(), "Pro.vehicle_after_next_kit_details");
    EXPECT_EQ(vehicle->PrefabPath("DeepReign"),
              "DeepReign/GUIPrefabs/Hangar/BankKits/Pro/halvo.vehicle_after_next_kit");
    EXPECT_TRUE(vehicle->IsVehicleKit());

    // The lower-case "crew" matches no member, so the content is none, yet the kit is still made
    // and its kind still says crew kit.
    auto empty =
        Get(Type::Newbie, "halvo.crew_kit", std::string("{") + window + R"(, "content": {"crew": 1}})");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->content) << "content without an entry is none";
    EXPECT_TRUE(empty->IsCrewKit());
}

}  // namespace
