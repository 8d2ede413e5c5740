/*
 * Pins down the exact texts and rules of the analytics records: how event texts are joined, how
 * enumeration names become words, which scene an error record keeps and when a timing record is
 * refused. The tests build records through the chained setters and compare whole output strings,
 * so a changed blank, key order or enumeration number shows up here. Only the error test needs a
 * running test engine, because its record reads the active scene; the timing test captures the log
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/debug/AnalyticsErrorParameters.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/debug/AnalyticsTimingParameters.h"
#include "game/core/json/Json.h"
#include "game/core/text/EnumExtensions.h"

namespace {

using namespace AnalyticsEnums;
using engine::LogType;
using engine::testing::LogCapture;

// Stands for an object that AnalyticsId takes through its ToString method, as it has no conversion
// to a format argument.
struct Named {
    std::string ToString() const { return "named thing"; }
};

// The array positions matter as well as the names, since the record's getters read by index. An
// untouched record still prints all four parts.
TEST(AnalyticsEventParametersTest, AFreshRecordHasThreeEmptyTextsInOrderAndValueZero) {
    AnalyticsEventParameters record;
    ASSERT_EQ(record.aEParameters.size(), 3u);
    EXPECT_EQ(record.aEParameters[0].name, "eventCategory");
    EXPECT_EQ(record.aEParameters[0].type, AnalyticsEventParameters::aECategoryKeysType);
    EXPECT_EQ(record.aEParameters[1].name, "eventAction");
    EXPECT_EQ(record.aEParameters[1].type, AnalyticsEventParameters::aEActionKeysType);
    EXPECT_EQ(record.aEParameters[2].name, "eventLabel");
    EXPECT_EQ(record.aEParameters[2].type, AnalyticsEventParameters::aELabelKeysType);
    EXPECT_EQ(record.valueName, "eventValue");
    EXPECT_EQ(record.ToString(), R"(eventCategory=""; eventAction=""; eventLabel=""; eventValue="0")");
}

// Each case fills one slot and names it, so the loop knows which getter to ask. The expected texts
// fix the blanks too: a head keeps its closing blank when nothing follows, as in "Leave Battle ",
// and an id without head or subject keeps its leading one, as in " map_1".
TEST(AnalyticsEventParametersTest, TextsJoinHeadWordsSubjectWordsAndId) {
    enum class Slot { Category, Action, Label };
    // The record is held by value because the setters return a reference to the temporary they
    // were called on; it is copied here before that temporary ends.
    struct Case {
        const char* name;
        AnalyticsEventParameters record;
        Slot slot;
        std::string expected;
    };
    const Case cases[] = {
        {"head, no subject, no id", AnalyticsEventParameters().SetCategory(Category::LeaveBattle, Subject::None),
         Slot::Category, "Leave Battle "},
        {"tutorials head", AnalyticsEventParameters().SetCategory(Category::Tutorials, Subject::None),
         Slot::Category, "Tutorials "},
        {"completed head", AnalyticsEventParameters().SetAction(Action::Completed, Subject::None), Slot::Action,
         "Completed "},
        {"head, subject, number", AnalyticsEventParameters().SetAction(Action::Bought, Subject::CamouflageID, 12),
         Slot::Action, "Bought Camouflage ID 12"},
        {"subject and number", AnalyticsEventParameters().SetLabel(Subject::PlayerLevel, 7), Slot::Label,
         "Player Level 7"},
        {"subject ID", AnalyticsEventParameters().SetAction(Subject::ConsumableID, 5), Slot::Action,
         "Consumable ID 5"},
        {"subject only", AnalyticsEventParameters().SetLabel(Subject::QualityLevel), Slot::Label, "Quality Level"},
        {"enumeration id keeps its plain name", AnalyticsEventParameters().SetLabel(Subject::GameMode, Action::LeftBattlePaused),
         Slot::Label, "Game Mode LeftBattlePaused"},
        {"no subject with id", AnalyticsEventParameters().SetCategory(Subject::None, std::string("map_1")),
         Slot::Category, " map_1"},
        {"nothing at all", AnalyticsEventParameters().SetLabel(Subject::None), Slot::Label, ""},
        {"label head and subject", AnalyticsEventParameters().SetLabel(Label::ForReward, Subject::VideoAds),
         Slot::Label, "For Reward Video Ads"},
        {"digits in subject", AnalyticsEventParameters().SetLabel(Subject::From1001To2000), Slot::Label,
         "From 1001 To 2000"},
        {"object by its text", AnalyticsEventParameters().SetAction(Subject::Reward, Named{}), Slot::Action,
         "Reward named thing"},
        {"negative number", AnalyticsEventParameters().SetCategory(Category::VIPAccountBuying, Subject::VIPOfferID, -3),
         Slot::Category, "VIP Account Buying VIP Offer ID -3"},
    };
    // The case name is printed on a mismatch, as the line number would be the same for all the
    // cases.
    for (const Case& c : cases) {
        const std::string& text = c.slot == Slot::Category ? c.record.GetCategory()
                                  : c.slot == Slot::Action ? c.record.GetAction()
                                                           : c.record.GetLabel();
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

// The second SetLabel turns "Accepted " into "Rejected " while category, action and value stay.
// The value -9000000000 does not fit in 32 bits, so it also shows that the number keeps its full
// width.
TEST(AnalyticsEventParametersTest, SettingATextAgainReplacesItAndLeavesTheOthers) {
    AnalyticsEventParameters record;
    record.SetCategory(Category::JoinBattle, Subject::MapName, std::string("reef"))
        .SetAction(Action::Succeed, Subject::None)
        .SetLabel(Label::Accepted, Subject::None)
        .SetValue(-9000000000LL);
    record.SetLabel(Label::Rejected, Subject::None);
    EXPECT_EQ(record.ToString(), R"(eventCategory="Join Battle Map Name reef"; eventAction="Succeed "; )"
                                 R"(eventLabel="Rejected "; eventValue="-9000000000")");
}

// Words break where a capital follows a small letter, before the last capital of a run when a
// small letter comes next, and around digits. So "VIPAccount" gives "VIP Account",
// "VKiOSInvitation" gives "V Ki OS Invitation" and "AABB" stays whole. Abbreviations take the
// first letter of each word.
TEST(AnalyticsEnumsTest, WordsAndInitialsOfTheVocabulary) {
    EXPECT_EQ(EnumExtensions::ToFriendlyString(Category::VIPAccountBoughtAfterVIPConsumableClicked),
              "VIP Account Bought After VIP Consumable Clicked");
    EXPECT_EQ(EnumExtensions::ToFriendlyString(Action::GotViaVKiOSInvitation), "Got Via V Ki OS Invitation");
    EXPECT_EQ(EnumExtensions::ToFriendlyString(Subject::From0To1), "From 0 To 1");
    EXPECT_EQ(EnumExtensions::ToFriendlyString(SocialPostCategory::Acheivement), "Acheivement");
    EXPECT_EQ(EnumExtensions::ToFriendlyString(AnalyticsErrorType::AABB), "AABB");
    EXPECT_EQ(EnumExtensions::ToAbbreviationString(Subject::BattleLesson), "BL");
    EXPECT_EQ(EnumExtensions::ToAbbreviationString(Subject::Tutorial), "T");
    EXPECT_EQ(engine::EnumName(Category::CrewUpgradeDeliveryBuying), "CrewUpgradeDeliveryBuying");
    // These numbers depend on the order of the enumerators: a value inserted before one of them
    // would shift it and fail here.
    EXPECT_EQ(static_cast<int>(Category::CrewUpgradeDeliveryBuying), 39);
    EXPECT_EQ(static_cast<int>(Action::Rolled), 27);
    EXPECT_EQ(static_cast<int>(Subject::QualityLevel), 38);
    EXPECT_EQ(static_cast<int>(Screens::RateThisGame), 3);
}

// The record is made while the first scene is active and written after the second has taken over,
// so it must hold a name taken at creation and not look the scene up later.
TEST(AnalyticsErrorParametersTest, DictionaryKeepsTheSceneOfCreationAndItsOrder) {
    engine::testing::TestEngine engine;
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnh_dr_standart"));
    AnalyticsErrorParameters record;
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_reef"));
    record.SetType(AnalyticsErrorType::Request).SetMethod("Load").SetMessage("timed out");
    EXPECT_EQ(core::WriteJson(record.ToDictionary()),
              R"({"ErrorType":"Request","ErrorScript":"","ErrorMethod":"Load","ErrorObject":"",)"
              R"("ErrorMessage":"timed out","ErrorScene":"scnh_dr_standart"})");
    // A missing scene keeps the captured name; only a given one replaces it.
    record.SetScene(std::nullopt);
    EXPECT_EQ(record.Scene(), "scnh_dr_standart");
    record.SetScene("scnb_reef");
    EXPECT_EQ(record.Scene(), "scnb_reef");
}

// Goes through the three outcomes of Validate in turn: refused without a category, accepted with a
// note at interval 0, and accepted silently at 1500. The log is cleared between them so that each
// check sees only its own lines.
TEST(AnalyticsTimingParametersTest, ValidateRefusesAMissingCategoryAndNotesAZeroInterval) {
    LogCapture log;
    AnalyticsTimingParameters timing;
    // The second call passes no text and must leave "load" in place, which is checked after the
    // refusal.
    timing.SetTimingName("load").SetTimingName(std::nullopt);
    EXPECT_EQ(timing.Validate(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "No timing category provided - Timing hit cannot be sent"));
    EXPECT_EQ(timing.GetTimingName(), "load");

    log.Clear();
    timing.SetTimingCategory("Loading");
    EXPECT_EQ(timing.Validate(), &timing);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(log.Contains(LogType::Log, "Interval in timing hit is 0."));

    log.Clear();
    // GetThis returns the record itself, so its address must equal the pointer Validate hands
    // back.
    EXPECT_EQ(timing.SetTimingInterval(1500).Validate(), &timing.GetThis());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
