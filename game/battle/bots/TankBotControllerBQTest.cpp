/*
 * Checks two rules of the animal bot: how the turret axis follows the brain's target, and how much
 * damage the battle tutorial lets through. The fixture builds bot and enemy by hand in a room run
 * by this client, and ReanimateBot supplies the brain without a spawn. The lesson hook is shared
 * beyond a single test, so it is saved in SetUp and put back in TearDown.
 */
#include "game/battle/bots/TankBotControllerBQ.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/TankBotAiBQ.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// An animal bot run by this client, the room's master, with a full brain, and an animal of the other side.
class TankBotControllerBQUnderBeastQuarrels : public battle::testing::TwoShipsInRoom<> {
protected:
    TankBotControllerBQ* bot = nullptr;
    TankControllerBQ* enemy = nullptr;
    std::function<std::optional<int>()> savedLesson;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        // A fatal assertion inside a helper leaves only that helper, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        savedLesson = VehicleLinks::battleTutorialLessonBQ.Get();
        GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        bot = Animal<TankBotControllerBQ>("Bot", Vector3(-40, 0, -40), 905);
        enemy = Animal<TankControllerBQ>("Enemy", Vector3(-40, 0, -30), 906);
        bot->ReanimateBot();
        // Init returning false would leave the bot without a brain, and the tests dereference it
        // unchecked.
        ASSERT_NE(bot->AnimalBrain(), nullptr);
    }
    void TearDown() override {
        VehicleLinks::battleTutorialLessonBQ = savedLesson;
        // The damage test marks the battle tutorial as not accomplished, in profile state that
        // other tests share.
        battle::testing::PastTheTutorial();
        TwoShipsInRoom::TearDown();
    }

    template <class Kind>
    static Kind* Animal(const char* name, Vector3 at, int playerId) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* animal = object->AddComponent<Kind>();
        animal->data = std::make_shared<TankData>();
        animal->data->playerId = playerId;
        return animal;
    }
};

TEST_F(TankBotControllerBQUnderBeastQuarrels,
       TheTurretPointsAtTheTargetCentresOnAnInvisibleOneAndKeepsItsWayUpClose) {
    TankBotAiBQ& brain = *bot->AnimalBrain();
    bot->TurretControl();
    EXPECT_EQ(bot->TurretAxis(), Vector2()) << "no target";
    brain.SetTarget(enemy);
    bot->TurretControl();
    EXPECT_EQ(bot->TurretAxis(), Vector2(0, 10)) << "the offset, not normalised";
    // The enemy is now half a unit away, so TurretControl returns before it writes the axis and
    // the earlier value remains.
    enemy->transform()->SetPosition(Vector3(-40, 0, -39.5F));
    bot->TurretControl();
    EXPECT_EQ(bot->TurretAxis(), Vector2(0, 10)) << "closer than a unit the axis stays";
    // The enemy is still half a unit away: the axis is cleared because invisibility is tested
    // before distance.
    enemy->SetInvisibilityEffect(true);
    bot->TurretControl();
    EXPECT_EQ(bot->TurretAxis(), Vector2()) << "an invisible target centres it";
    EXPECT_EQ(bot->XAxisControl(), brain.XAxisControl());
    EXPECT_EQ(bot->YAxisControl(), brain.YAxisControl());
}

TEST_F(TankBotControllerBQUnderBeastQuarrels,
       InTheBattleTutorialTheBotFallsToAFewHitsAndToNoneInTheSuperWeaponLesson) {
    bot->SetMaxArmor(1000);
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    ASSERT_TRUE(ProfileInfo::IsBattleTutorial());
    // The bound of 200 tells the rules apart: the tutorial's share of 1000 armor would be 600.
    EXPECT_LT(bot->CalcDamage(100, false), 200) << "without the tutorial's object the damage is the attack's";

    std::optional<int> lesson = TankBotAiBQ::LESSON_MOVE_TO_MAP_ZONE;
    // The lambda holds the local by reference, so assigning to it below changes the lesson without
    // a new hook.
    VehicleLinks::battleTutorialLessonBQ = [&] { return lesson; };
    EXPECT_EQ(bot->CalcDamage(100, true), 1000) << "a crit takes the whole armor";
    EXPECT_EQ(bot->CalcDamage(100, false), 600);
    lesson = TankBotAiBQ::LESSON_USE_SUPER_WEAPON;
    // A crit is used because it would otherwise take the whole armor, which shows that the lesson
    // wins.
    EXPECT_EQ(bot->CalcDamage(100, true), 0);
}

}  // namespace
