/*
 * Wakes a mine with two clips and checks, over simulated time, that the clips play in turn on
 * every enable and that a tilted mine turns upright at a steady rate.
 */
#include "game/battle/vehicles/weapons/AirMineCDL.h"

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Vector3;

engine::AnimationClip Clip(const char* name, float length) {
    return {name, length, false, {}};
}

// A mine with two animations of 1 s and 2 s, in frames of 0.02 s; it wakes when `Wake` is called.
class AirMineCDLTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    engine::GameObject* object = engine::GameObject::Create("AirMine");
    engine::Animation* animation = nullptr;
    AirMineCDL* mine = nullptr;

    // The object is switched off while it is put together, so `Awake` and `OnEnable` run only at
    // the last line. Otherwise the mine would come on before its clips and its tilt were set.
    void Wake(engine::Quaternion tilt = engine::Quaternion::identity()) {
        object->SetActive(false);
        object->transform()->SetRotation(tilt);
        animation = object->AddComponent<engine::Animation>();
        animation->clip = Clip("rise", 1);
        animation->clips = {Clip("spin", 2)};
        mine = object->AddComponent<AirMineCDL>();
        object->SetActive(true);
    }
};

TEST_F(AirMineCDLTest, EachEnablePlaysEveryAnimationInTurnFromAListRebuiltAfresh) {
    Wake();
    ASSERT_EQ(mine->clips.size(), 2u);
    EXPECT_EQ(animation->current()->name, "rise");
    t.TickSeconds(1.1);
    EXPECT_EQ(animation->current()->name, "spin");
    t.TickSeconds(2);
    EXPECT_FALSE(animation->isPlaying());

    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(mine->clips.size(), 2u) << "not the clips of both enables";
    // One round lasts 1 + 2 = 3 s. If the clips had been queued twice, something would still be
    // playing at 3.1 s.
    t.TickSeconds(3.1);
    EXPECT_FALSE(animation->isPlaying()) << "each clip played once more, not twice";
}

TEST_F(AirMineCDLTest, ATiltedMineRightsItselfAtOneRadianASecondAndASlightTiltIsLeftAlone) {
    const engine::Quaternion slight = engine::Quaternion::AngleAxis(0.005F, Vector3::forward());
    Wake(slight);
    t.Tick(10);
    EXPECT_EQ(object->transform()->rotation(), slight);

    // One radian is about 57.3 degrees, so 90 degrees take 1.57 s. After 1.4 s about 80 are done
    // and 10 remain; after 1.7 s the mine is upright.
    object->transform()->SetRotation(engine::Quaternion::AngleAxis(90, Vector3::forward()));
    t.TickSeconds(1.4);
    EXPECT_GT(Vector3::Angle(object->transform()->up(), Vector3::up()), 5);
    t.TickSeconds(0.3);
    EXPECT_LT(Vector3::Angle(object->transform()->up(), Vector3::up()), 0.05F);
}

}  // namespace
