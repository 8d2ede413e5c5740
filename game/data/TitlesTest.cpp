/*
 * Checks GameData's title tables and lookups against one hand-written row per title. The current
 * title is fixed for a whole process, so the TitlesTest cases only read it, and those that depend
 * on it expect DeepReign. Tests that choose a title do so in the child process of a death test,
 * which leaves the parent's title alone. The last suite expects a process started as Velmora, so
 * it cannot pass in the same run as the DeepReign expectations.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/data/GameData.h"

namespace {

using engine::LogType;
using engine::testing::LogCapture;

// What GameData should answer for one title; an empty tutorialDecorations means that the title has
// none.
struct TitleRow {
    Game game;
    Interface interfaceIndex;
    const char* shortName;
    const char* projectFolder;
    const char* vehicleWord;
    int tutorialVehicleId;
    int tutorialCamoId;
    std::vector<int> tutorialDecorations;
};

// One row for each of the thirteen titles, built on the first call and shared by the tests. The
// values are literals rather than taken from GameData, so a changed table entry there makes a test
// fail. A new title needs a row here and a change to the counts checked below.
const std::vector<TitleRow>& ExpectedTitles() {
    static const std::vector<TitleRow> rows = {
        {Game::CinderVale, Interface::CinderVale, "CV", "01_CINDER_VALE", "tank", 15, 0, {}},
        {Game::NovaRidge, Interface::NovaRidge, "NR", "02_NOVA_RIDGE", "SFTank", 15, 0, {}},
        {Game::JollyGrove, Interface::JollyGrove, "JG", "03_JOLLY_GROVE", "tank", 15, 0, {}},
        {Game::OrbitLynx, Interface::OrbitLynx, "OL", "04_ORBIT_LYNX", "ship", 15, 0, {}},
        {Game::RumbleDash, Interface::RumbleDash, "RD", "10_RUMBLE_DASH", "KQ_car", 15, 0, {}},
        {Game::CloudDuelist, Interface::CloudDuelist, "CD", "05_AIRCRAFTS", "aircraft", 15, 0, {}},
        {Game::RotorQuarrel, Interface::RotorQuarrel, "RQ", "06_HELICOPTERS", "Helicopter", 15, 0, {}},
        {Game::Velmora, Interface::Velmora, "VM", "07_VELMORA", "Tank", 9, 0, {}},
        {Game::GrimHammer, Interface::GrimHammer, "GH", "08_GRIM_HAMMER", "Tank", 8, 14, {}},
        {Game::SkyLancer, Interface::SkyLancer, "SL", "09_SKY_LANCER", "aircraft", 15, 0, {}},
        {Game::DeepReign, Interface::DeepReign, "DR", "11_DEEP_REIGN", "Ship", 17, 0, {}},
        {Game::BeastQuarrels, Interface::BeastQuarrels, "BQ", "13_BEAST_QUARRELS", "Tank", 3, 0, {21, 599}},
        {Game::HoverLance, Interface::HoverLance, "HL", "14_HOVER_LANCE", "Helicopter", 15, 0, {}},
    };
    return rows;
}

// Makes values that no member names. Game has a fixed underlying type, so any 32-bit pattern is a
// valid value, even -1 with all its bits set.
Game Bits(int value) {
    return static_cast<Game>(value);
}

TEST(TitlesTest, EveryTitleAnswersItsRowAlsoAsStoreEdition) {
    LogCapture log;
    for (const TitleRow& row : ExpectedTitles()) {
        SCOPED_TRACE(engine::EnumName(row.game));
        // Namesakes must be spelled alike in both enumerations.
        EXPECT_EQ(engine::EnumName(row.game), engine::EnumName(row.interfaceIndex));
        EXPECT_EQ(GameData::GameToInterface(row.game), row.interfaceIndex);
        // The store bit is ignored: CinderVale | AmazonBuild (131073) gives the same index as
        // CinderVale (1).
        EXPECT_EQ(GameData::GameToInterface(row.game | Game::AmazonBuild), row.interfaceIndex);
        EXPECT_EQ(GameData::InterfaceToGame(row.interfaceIndex), row.game);
        EXPECT_EQ(GameData::GetInterface(row.game), row.interfaceIndex);
        EXPECT_EQ(GameData::GetInterface(row.game | Game::AmazonBuild), row.interfaceIndex);
        EXPECT_EQ(GameData::GetInterfaceShortName(row.interfaceIndex), row.shortName);
        const GameData::TitleInfo* title = GameData::FindTitle(row.interfaceIndex);
        // ASSERT leaves the test on null, because the next lines read through title.
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->game, row.game);
        EXPECT_EQ(title->assetsProjectFolder, row.projectFolder);
        EXPECT_EQ(title->vehicleTypeString, row.vehicleWord);
        EXPECT_EQ(GameData::GetTutorialVehicleId(row.game), row.tutorialVehicleId);
        EXPECT_EQ(GameData::GetTutorialCamoId(row.game), row.tutorialCamoId);
        EXPECT_EQ(GameData::GetTutorialVehicleDecorations(row.game), row.tutorialDecorations);
        EXPECT_EQ(GameData::freeVehicleIds.at(row.game), 6);
        EXPECT_EQ(GameData::freeVehicleCamos.at(row.game), 11);
    }
    // The loop found an entry for each of the thirteen titles, so this size leaves no room for an
    // entry under a group or store edition.
    EXPECT_EQ(GameData::freeVehicleIds.size(), 13u);
    EXPECT_EQ(GameData::freeVehicleCamos.size(), 13u);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(TitlesTest, CombinationsAreTheirMembersAndAllIsEveryTitle) {
    int all = 0;
    for (const TitleRow& row : ExpectedTitles())
        all |= static_cast<int>(row.game);
    // Joining the rows' bits gives 17896383. A title with a row but no bit in All fails here, and
    // so does a bit in All without a row.
    EXPECT_EQ(Bits(all), Game::All);
    EXPECT_EQ(Game::Tanks,
              Game::CinderVale | Game::Velmora | Game::NovaRidge | Game::BeastQuarrels | Game::JollyGrove);
    EXPECT_EQ(Game::Cars, Game::RumbleDash | Game::GrimHammer);
    EXPECT_EQ(Game::Aircrafts, Game::CloudDuelist | Game::SkyLancer);
    // 131072 + 262144. The pair has no name of its own, so it appears as a number in the log text
    // expected further down.
    EXPECT_EQ(static_cast<int>(Game::AmazonBuild | Game::ZevuraBuild), 393216);
}

TEST(TitlesTest, EveryEnumerationNameIsUniqueAndParsesBack) {
    std::set<std::string_view> names;
    // The argument's value is not used; its type selects the Game table.
    for (const auto& entry : EnumNameTable(Game{})) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(engine::EnumParse<Game>(entry.name), entry.value);
    }
    // The insertions above already rule out duplicates, so this fixes the number of table rows: a
    // member added with its row must raise it.
    EXPECT_EQ(names.size(), 34u);
    for (const auto& entry : EnumNameTable(Interface{}))
        EXPECT_NE(GameData::FindTitle(entry.value), nullptr) << entry.name;
}

TEST(TitlesTest, TitleMasksOfThisBuild) {
    struct Case {
        Game mask;
        bool expected;
    };
    // One bit shared with the running title, DeepReign (32), is enough. DeepReignAmazon therefore
    // matches although this process is not a store edition, while the two store bits alone do not.
    // 1114120 is 1048576 + 65536 + 8, three other titles, and -1 contains every bit.
    for (Case c : {Case{Game::Undefined, false}, Case{Game::All, true}, Case{Game::DeepReignAmazon, true},
                   Case{Game::Tanks, false}, Case{Game::Cars, false}, Case{Game::Aircrafts, false},
                   Case{Bits(1114120), false}, Case{Game::AmazonBuild | Game::ZevuraBuild, false},
                   Case{Game::CinderVale | Game::DeepReign, true}, Case{Bits(-1), true}}) {
        EXPECT_EQ(GameData::IsGame(c.mask), c.expected) << static_cast<int>(c.mask);
    }
    // With a second argument the comparison is with that value, not with the running title: 403
    // and 2 share bit 2. Store bits count as well, as the next line shows with 262144. Cars and
    // Aircrafts have no bit in common, and Undefined has none to share.
    EXPECT_TRUE(GameData::IsGame(Game::Tanks, Game::Velmora));
    EXPECT_TRUE(GameData::IsGame(Game::VelmoraZevura, Game::ZevuraBuild));
    EXPECT_FALSE(GameData::IsGame(Game::Cars, Game::Aircrafts));
    EXPECT_FALSE(GameData::IsGame(Game::All, Game::Undefined));
}

TEST(TitlesTest, StoreFlagsAreClearedAndDetected) {
    struct Case {
        Game value;
        Game cleared;
        bool withoutFlags;
    };
    // Only the two store bits are removed. A group stays a group, and -1 keeps even the bits that
    // belong to no title. A value counts as being without flags exactly when clearing leaves it
    // unchanged, as with All and Undefined.
    for (Case c :
         {Case{Game::DeepReignAmazon, Game::DeepReign, false},
          Case{Game::VelmoraZevura, Game::Velmora, false},
          Case{Game::AmazonBuild | Game::ZevuraBuild, Game::Undefined, false},
          Case{Game::Tanks | Game::AmazonBuild, Game::Tanks, false}, Case{Game::All, Game::All, true},
          Case{Game::Undefined, Game::Undefined, true}, Case{Bits(-1), Bits(~393216), false}}) {
        EXPECT_EQ(GameData::ClearGameFlags(c.value), c.cleared) << static_cast<int>(c.value);
        EXPECT_EQ(GameData::IsGameWithoutFlags(c.value), c.withoutFlags) << static_cast<int>(c.value);
    }
}

TEST(TitlesTest, PlatformIsAddedOnlyWhenItIsAStoreEdition) {
    struct Case {
        Game source;
        Game platform;
        Game expected;
        const char* error;
    };
    // The source loses its own store bit first, then the platform's is added: DeepReignAmazon for
    // ZevuraBuild is 32 + 262144 = 262176. Undefined as platform just gives the plain title,
    // without an error. Anything else that is not exactly one store bit, such as Cars or both
    // stores together, is refused with an error, and the result is the cleared source. The message
    // names that cleared title, hence Velmora rather than VelmoraZevura.
    for (Case c : {Case{Game::DeepReignAmazon, Game::ZevuraBuild, Bits(262176), nullptr},
                   Case{Game::DeepReignAmazon, Game::Undefined, Game::DeepReign, nullptr},
                   Case{Game::VelmoraZevura, Game::AmazonBuild, Game::VelmoraAmazon, nullptr},
                   Case{Game::DeepReign, Game::Cars, Game::DeepReign,
                        "CANT ADD Cars to DeepReign. RESULT WILL BE MEANINGLESS!"},
                   Case{Game::VelmoraZevura, Game::AmazonBuild | Game::ZevuraBuild, Game::Velmora,
                        "CANT ADD 393216 to Velmora. RESULT WILL BE MEANINGLESS!"}}) {
        // A new capture for each case, so that the counts below cover this call alone.
        LogCapture log;
        EXPECT_EQ(GameData::GetGameForPlatform(c.source, c.platform), c.expected);
        if (c.error) {
            EXPECT_EQ(log.Count(LogType::Error), 1);
            EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << log.Text();
        } else {
            EXPECT_EQ(log.Errors(), 0) << log.Text();
        }
    }
}

TEST(TitlesTest, SeveralTitlesTakeTheFirstBranchInTheFixedOrder) {
    struct Case {
        Game game;
        Interface interfaceIndex;
        int tutorialVehicleId;
        int tutorialCamoId;
        std::vector<int> decorations;
    };
    // For a mask of several titles each lookup has its own order, so the answers may come from
    // different titles. Tanks gives the index of NovaRidge, the vehicle of Velmora (9) and the
    // decorations of BeastQuarrels. Cars gives the index of RumbleDash but the vehicle and
    // camouflage of GrimHammer (8 and 14). Where two titles have a vehicle of their own the order
    // decides: DeepReign's 17 comes before BeastQuarrels' 3.
    const std::vector<Case> cases = {
        {Game::Tanks, Interface::NovaRidge, 9, 0, {21, 599}},
        {Game::Cars, Interface::RumbleDash, 8, 14, {}},
        {Game::Aircrafts, Interface::CloudDuelist, 15, 0, {}},
        {Game::All, Interface::NovaRidge, 9, 14, {21, 599}},
        {Game::SkyLancer | Game::RotorQuarrel, Interface::SkyLancer, 15, 0, {}},
        {Game::Velmora | Game::CinderVale, Interface::CinderVale, 9, 0, {}},
        {Game::DeepReign | Game::BeastQuarrels, Interface::DeepReign, 17, 0, {21, 599}},
        {Game::GrimHammer | Game::Velmora, Interface::Velmora, 9, 14, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.game));
        EXPECT_EQ(GameData::GetInterface(c.game), c.interfaceIndex);
        EXPECT_EQ(GameData::GetTutorialVehicleId(c.game), c.tutorialVehicleId);
        EXPECT_EQ(GameData::GetTutorialCamoId(c.game), c.tutorialCamoId);
        EXPECT_EQ(GameData::GetTutorialVehicleDecorations(c.game), c.decorations);
    }
}

TEST(TitlesTest, NoTitleBitIsAnUnknownInterface) {
    // Nothing here contains a title bit; 64 is the gap between DeepReign (32) and BeastQuarrels
    // (128). GetInterface still has to return an index, so it logs one error and falls back to
    // NovaRidge.
    for (Game game : {Game::Undefined, Game::AmazonBuild, Game::ZevuraBuild, Bits(64)}) {
        LogCapture log;
        EXPECT_EQ(GameData::GetInterface(game), Interface::NovaRidge);
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains(LogType::Error, "Unknown Interface!!!"));
    }
}

TEST(TitlesTest, ValuesWithoutANamesakeDoNotConvert) {
    // Unlike GetInterface, this conversion does not pick a title out of a mask. After the store
    // bits are set aside exactly one title must remain, otherwise the result is empty. 1024 is no
    // title's bit, so adding a store bit does not help it.
    for (Game game : {Game::Tanks, Game::Cars, Game::Aircrafts, Game::All, Game::Undefined, Game::AmazonBuild,
                      Game::CinderVale | Game::Velmora, Bits(64), Bits(1024) | Game::ZevuraBuild}) {
        EXPECT_EQ(GameData::GameToInterface(game), std::nullopt) << static_cast<int>(game);
    }
    // 11 and 12 are the gaps inside the enumeration, 15 and -1 lie just outside it. The short name
    // is then an empty string, and FindTitle gives null.
    for (int value : {11, 12, 15, -1}) {
        auto index = static_cast<Interface>(value);
        EXPECT_EQ(GameData::InterfaceToGame(index), std::nullopt) << value;
        EXPECT_EQ(GameData::GetInterfaceShortName(index), "") << value;
        EXPECT_EQ(GameData::FindTitle(index), nullptr) << value;
    }
}

TEST(TitlesTest, UnlessAnotherIsChosenTheProcessIsTheNavalTitle) {
    LogCapture log;
    // Nothing has chosen a title in this process, so the default answers, and the calls below must
    // agree with DeepReign's row.
    EXPECT_EQ(GameData::CurrentGame(), Game::DeepReign);
    EXPECT_EQ(GameData::CurInterface(), Interface::DeepReign);
    EXPECT_EQ(static_cast<int>(GameData::CurInterface()), 10);
    EXPECT_EQ(GameData::InterfaceShortName(), "DR");
    EXPECT_EQ(GameData::CurrentVehicleTypeString(), "Ship");
    EXPECT_EQ(GameData::CurGameFreeVehicleId(), 6);
    EXPECT_EQ(GameData::CurGameFreeVehicleCamoId(), 11);
    EXPECT_EQ(GameData::CurrentTutorialVehicleId(), 17);
    EXPECT_EQ(GameData::CurrentTutorialCamoId(), 0);
    EXPECT_TRUE(GameData::CurrentTutorialVehicleDecorations().empty());
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The title is one for the process's life. Each of these runs in a fresh process of its own (the threadsafe
// style starts the program again), where nothing has read the title yet.
TEST(CurrentGameDeathTest, AChosenTitleAnswersEveryQuestionOfTheTitle) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const TitleRow& row : ExpectedTitles()) {
        // A failed expectation in the child would not reach the parent, so the answers are joined
        // into one bool and handed back as the exit code, 0 when all are right. SetCurrentGame has
        // to come first, because any of the reads would fix the title. The comparison with
        // DeepReign makes sure that the default is gone once another title is chosen.
        EXPECT_EXIT(
            {
                GameData::SetCurrentGame(row.game);
                const bool asChosen = GameData::CurrentGame() == row.game && GameData::IsGame(row.game) &&
                                      GameData::IsGame(Game::DeepReign) == (row.game == Game::DeepReign) &&
                                      GameData::CurInterface() == row.interfaceIndex &&
                                      GameData::InterfaceShortName() == row.shortName &&
                                      GameData::CurrentVehicleTypeString() == row.vehicleWord &&
                                      GameData::CurrentTutorialVehicleId() == row.tutorialVehicleId;
                std::exit(asChosen ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << engine::EnumName(row.game);
    }
    // The value contains 32 and 131072, so both masks match. A title may be chosen together with a
    // store bit, though the store bit alone is refused in the next test.
    EXPECT_EXIT(
        {
            GameData::SetCurrentGame(Game::DeepReignAmazon);
            std::exit(GameData::IsGame(Game::DeepReign) && GameData::IsGame(Game::AmazonBuild) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "a store edition of a title";
}

TEST(CurrentGameDeathTest, ChoosingAfterAReadOrChoosingAnotherEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Allowed only because nothing reads the title between the two calls.
    EXPECT_EXIT(
        {
            GameData::SetCurrentGame(Game::CinderVale);
            GameData::SetCurrentGame(Game::CinderVale);
            std::exit(GameData::IsGame(Game::CinderVale) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "the same choice again changes nothing";
    // No read has happened here either, but the second choice differs from the first.
    EXPECT_DEATH(
        {
            GameData::SetCurrentGame(Game::CinderVale);
            GameData::SetCurrentGame(Game::NovaRidge);
        },
        "GameData::SetCurrentGame: the title is CinderVale already, not NovaRidge");
    // IsGame is a read too, even when its answer is false: it settles the title as DeepReign, and
    // a later choice ends the process.
    EXPECT_DEATH(
        {
            (void)GameData::IsGame(Game::Tanks);
            GameData::SetCurrentGame(Game::CinderVale);
        },
        "CinderVale is chosen after the title was read as DeepReign");
    EXPECT_DEATH(
        {
            (void)GameData::CurrentGame();
            GameData::SetCurrentGame(Game::DeepReign);
        },
        "DeepReign is chosen after the title was read as DeepReign")
        << "what ran before the choice may have taken another branch";
    // Choosing the same title again is harmless only before the first read; CurInterface in
    // between makes the repeat fatal.
    EXPECT_DEATH(
        {
            GameData::SetCurrentGame(Game::CinderVale);
            (void)GameData::CurInterface();
            GameData::SetCurrentGame(Game::CinderVale);
        },
        "CinderVale is chosen after the title was read as CinderVale");
    // A choice must contain exactly one title: groups, joined titles, nothing at all and a store
    // bit without a title are refused.
    for (Game notATitle :
         {Game::Tanks, Game::Undefined, Game::All, Game::AmazonBuild, Game::CinderVale | Game::Velmora})
        EXPECT_DEATH(GameData::SetCurrentGame(notATitle), "is not a title") << static_cast<int>(notATitle);
}

TEST(TitlesTest, EveryBuildHasItsOwnPackageId) {
    std::set<Game> keys;
    std::set<std::string> ids;
    for (const auto& [game, id] : GameData::androidBundleIds) {
        keys.insert(game);
        EXPECT_FALSE(id.empty()) << engine::EnumName(game);
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
    // Thirteen titles, each plain and as an Amazon edition, make 26 keys; VelmoraZevura is the one
    // entry for the other store, which makes 27.
    std::set<Game> expected = {Game::VelmoraZevura};
    for (const TitleRow& row : ExpectedTitles()) {
        expected.insert(row.game);
        expected.insert(row.game | Game::AmazonBuild);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(keys.size(), 27u);
}

}  // namespace

// Registered again under Velmora only: the program's start-up chose the title before the first test.
TEST(TitlesUnderVelmora, TheProcessRunsAsTheTitleItWasStartedAs) {
    EXPECT_TRUE(GameData::IsGame(Game::Velmora));
    // Tanks (403) contains Velmora's bit 2, so the group matches here, while it does not in the
    // DeepReign process.
    EXPECT_TRUE(GameData::IsGame(Game::Tanks));
    EXPECT_FALSE(GameData::IsGame(Game::DeepReign));
    EXPECT_EQ(GameData::CurInterface(), Interface::Velmora);
    EXPECT_EQ(GameData::InterfaceShortName(), "VM");
    // The reads above have settled the title, so the message is the one for a late choice, not the
    // one for two different choices.
    EXPECT_DEATH(GameData::SetCurrentGame(Game::DeepReign),
                 "DeepReign is chosen after the title was read as Velmora");
}
