/*
 * Checks the deathmatch layout of the table and its refusal of rows of a foreign kind. The fixture
 * builds a table with both layouts wired to different objects and numbers, so that a value taken
 * from the wrong layout shows up as a failure. One test goes through Show and reads the finished
 * rows back; the other calls InitStatTableRow directly.
 */
#include "game/hud/panels/StatTableBQ.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/base/Debug.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/panels/StatTableRowBQ.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

// The three colours differ from each other and from white, the default of the table's colour
// fields, so a colour that was never passed on cannot go unnoticed.
const engine::Color RANKED{1, 0.8F, 0, 1};
const engine::Color PLAIN{0.7F, 0.7F, 0.7F, 1};
const engine::Color VIP{1, 0.5F, 0, 1};

engine::ui::Label* LabelChild(GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::ui::Label>();
}

// The animal title's table with rows of its kind, for the deathmatch and the team layouts, over the own
// player's vehicle.
class StatTableBQUnderBeastQuarrels : public ::testing::Test {
protected:
    // Static game state outlives a single test, so it is reset before anything is set. The table
    // object stays inactive until its references are wired; the amounts are also set before
    // activation, because the labels are filled in OnEnable.
    void SetUp() override {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        battle::testing::PastTheTutorial();
        GameDataOptions::maxPlayers = 6;
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Deathmatch);
        VehicleController* mine = hud::testing::OwnShip(1);
        mine->data->teamId = 0;
        ProfileInfo::gold = 12;
        ProfileInfo::silver = 3400;

        GameObject* object = GameObject::Create("StatTable");
        object->SetActive(false);
        table = object->AddComponent<StatTableBQ>();
        for (auto* part :
             {&table->afterDeathPart, &table->quitPart, &table->waitingExitPart, &table->battleEndPart})
            *part = Child(object, "Part");
        table->lblHardCurrency = LabelChild(object, "Gold");
        table->lblSoftCurrency = LabelChild(object, "Silver");
        table->tableBody = Child(object, "TeamBody")->transform();
        table->deathmatchTableBody = Child(object, "DeathmatchBody")->transform();
        // These templates hang under the table itself, not under a body, so RowOf does not mistake
        // a template for a filled row.
        table->ownRowPrefab = Row(object, "TeamOwnRow");
        table->otherRowPrefab = Row(object, "TeamOtherRow");
        table->deathmatchOwnRowPrefab = Row(object, "OwnRow");
        table->deathmatchOtherRowPrefab = Row(object, "OtherRow");
        // Two unequal spacings let the test tell which one was used: 40 belongs to deathmatch, 30
        // to team mode.
        table->rowSpacing = 40;
        table->rowSpacingTeamMode = 30;
        table->deathmatchModeRankedColor = RANKED;
        table->deathmatchModeDefaultColor = PLAIN;
        object->SetActive(true);
        for (int id = 1; id <= 5; ++id) {
            PlayerStat stat;
            stat.playerId = id;
            // Scores fall from 90 for id 1 to 50 for id 5, so there are no ties and each player's
            // place equals the id. Only id 2 is a VIP.
            stat.score = 100 - 10 * id;
            stat.playerName = "P" + std::to_string(id);
            stat.vip = id == 2;
            statistics.try_emplace(id, std::make_shared<PlayerStat>(stat));
        }
    }

    // The template gets no kills or deaths label; the row's number setters skip a label that is
    // absent.
    StatTableRowBQ* Row(GameObject* parent, const std::string& name) {
        GameObject* object = Child(parent, name);
        object->SetActive(false);
        auto* row = object->AddComponent<StatTableRowBQ>();
        row->lblRank = LabelChild(object, "Rank");
        row->lblPlayerName = LabelChild(object, "Name");
        row->lblScore = LabelChild(object, "Score");
        row->substrateSprite = Child(object, "Substrate")->AddComponent<engine::ui::Sprite>();
        row->substrateColorForVipPlayer = VIP;
        row->vipAvatarBackground = Child(object, "VipBackground");
        return row;
    }
    // Searches the deathmatch body alone, so a row built under the team body comes back as null
    // and fails the caller's assertion. Names must be unique, as the first match wins.
    StatTableRowBQ* RowOf(const std::string& name) const {
        for (StatTableRowBQ* row :
             table->deathmatchTableBody->gameObject()->GetComponentsInChildren<StatTableRowBQ>())
            if (row->PlayerName() == name)
                return row;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the log
    // capture and the statistics.
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    StatTableBQ* table = nullptr;
    StatTable::Statistics statistics;
};

TEST_F(StatTableBQUnderBeastQuarrels, TheDeathmatchTableMarksTheFirstThreePlacesAndSetsTheOthersApart) {
    StatTable::Show(statistics, 1, StatTable::TableState::Quit);
    EXPECT_EQ(table->lblHardCurrency->text(), "12");
    EXPECT_EQ(table->lblSoftCurrency->text(), "3400");
    EXPECT_EQ(table->RowHeight(), 40) << "the deathmatch spacing";
    for (int place = 1; place <= 5; ++place) {
        SCOPED_TRACE(place);
        const StatTableRowBQ* row = RowOf("P" + std::to_string(place));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->lblRank->text(), std::to_string(place));
        EXPECT_EQ(row->lblRank->color(), place <= 3 ? RANKED : PLAIN);
        // The 14 and the 3 are written out instead of using the table's constants, so changing
        // those constants fails here. Place 3 is expected at -80, place 4 at -120 - 14 = -134 and
        // place 5 at -174: the gap opens once and does not grow.
        const float expected = -40.0F * static_cast<float>(place - 1) - (place > 3 ? 14.0F : 0.0F);
        EXPECT_FLOAT_EQ(row->transform()->localPosition().y, expected);
        EXPECT_EQ(row->vipAvatarBackground->activeSelf(), place == 2);
        EXPECT_EQ(row->substrateSprite->color(), place == 2 ? VIP : engine::Color(1, 1, 1, 1));
    }
}

TEST_F(StatTableBQUnderBeastQuarrels, ARowOfAnotherKindIsSkippedWithAnError) {
    GameObject* object = Child(table->gameObject(), "PlainRow");
    auto* plain = object->AddComponent<StatTableRow>();
    plain->lblPlayerName = LabelChild(object, "Name");
    // The arguments are valid for place 3 (count 5, rank 3, row number 2), which leaves the kind
    // of the row as the sole reason for the refusal.
    table->InitStatTableRow(*plain, *statistics.at(3), 5, 3, 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "StatTableBQ.InitStatTableRow: row is not StatTableRowBQ"));
    EXPECT_EQ(plain->PlayerName(), "") << "nothing written into it";
}

}  // namespace
