/*
 * Checks the sprite groups, the connected sprites, the line height of the bonus label and the
 * screen correction against real engine objects. The fixture loads a small atlas with two frames,
 * "cross" and "dot"; sprites start on "cross", so a switch to "dot" shows whether a call got
 * through. Components that read their references in Awake are added to an inactive object and
 * wired before it is activated.
 */
#include "game/ui/SpriteUtilities.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::ui::Sprite;

class SpriteUtilitiesTest : public ::testing::Test {
protected:
    SpriteUtilitiesTest() {
        engine::ui::SpriteCollections::LoadFromText(
            "SpriteUtilitiesTest/Atlas",
            R"({"sprites": [{"name": "cross", "size": [8, 8]}, {"name": "dot", "size": [4, 4]}]})");
    }
    Sprite* MakeSprite(const char* name, GameObject* parent) {
        auto* sprite =
            GameObject::Create(name, parent ? parent->transform() : nullptr)->AddComponent<Sprite>();
        // The collection comes first because the frame name on the next line is looked up in it.
        sprite->SetCollection("SpriteUtilitiesTest/Atlas");
        sprite->SetSprite("cross");
        return sprite;
    }

    engine::testing::TestEngine engine;
};

TEST_F(SpriteUtilitiesTest, GroupOfOneSpriteSwitchesFramesAndAGroupOfSeveralOnlyScales) {
    GameObject* single = GameObject::Create("Sight");
    Sprite* only = MakeSprite("Cross", single);
    SpriteGroup one(single->transform());
    EXPECT_TRUE(one.active());
    EXPECT_FALSE(one.multiSprite());
    EXPECT_EQ(one.GO(), single);
    one.SetSprite("dot");
    EXPECT_EQ(one.CurrentSpriteName(), "dot");
    EXPECT_EQ(only->spriteName(), "dot");

    GameObject* several = GameObject::Create("Sights");
    Sprite* a = MakeSprite("A", several);
    Sprite* b = MakeSprite("B", several);
    SpriteGroup group(several->transform());
    EXPECT_TRUE(group.multiSprite());
    // Ignored, because a group of several sprites refuses frame changes; both sprites stay on
    // "cross".
    group.SetSprite("dot");
    EXPECT_EQ(a->spriteName(), "cross");
    EXPECT_EQ(group.CurrentSpriteName(), "");
    group.SetSpriteScale(Vector3(2, 2, 1));
    EXPECT_EQ(b->scale(), Vector3(2, 2, 1));
    EXPECT_EQ(group.SpriteScale(), Vector3(2, 2, 1));
    group.SetSpriteColor(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(a->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(b->color(), engine::Color::white()) << "the colour is the first sprite's only";
}

TEST_F(SpriteUtilitiesTest, GroupWithoutSpritesStaysInactiveAndANullParentIsRefused) {
    // Has to exist before the group is built, since the error is logged in the constructor.
    engine::testing::LogCapture log;
    GameObject* empty = GameObject::Create("Empty");
    SpriteGroup group(empty->transform());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "There are no sprites for SpriteGroup"));
    EXPECT_FALSE(group.active());
    EXPECT_EQ(group.GO(), nullptr);
    group.SetScale(Vector3(3, 3, 3));
    // Reaches the early return for inactive groups; the list is empty, so there is no first sprite
    // to switch.
    group.SetSprite("dot");
    EXPECT_EQ(group.SpriteScale(), Vector3::zero());
    EXPECT_EQ(group.CurrentSpriteName(), "");
    EXPECT_THROW(SpriteGroup(nullptr), std::invalid_argument);
}

TEST_F(SpriteUtilitiesTest, ConnectedSpritesFollowTheMainSpritesFrame) {
    GameObject* object = GameObject::Create("Connected");
    object->SetActive(false);
    // Both sprites are made without a parent, so they outlive the destruction of the linking
    // object and can still be checked afterwards.
    Sprite* main = MakeSprite("Main", nullptr);
    Sprite* follower = MakeSprite("Follower", nullptr);
    auto* connected = object->AddComponent<ConnectedSprite>();
    connected->mainSprite = main;
    // The null entry checks that a missing sprite is skipped.
    connected->conectedSprites = {follower, nullptr};
    object->SetActive(true);
    main->SetSprite("dot");
    EXPECT_EQ(follower->spriteName(), "dot");
    GameObject::Destroy(object);
    // Lets the destruction take effect, with OnDestroy removing the subscription, before the main
    // sprite changes again.
    engine.Tick();
    main->SetSprite("cross");
    EXPECT_EQ(follower->spriteName(), "dot") << "a destroyed link no longer follows";
}

TEST_F(SpriteUtilitiesTest, BonusLabelMeasuresALineOfItsFontAgainOnALanguageChange) {
    GameObject* object = GameObject::Create("Bonus");
    object->SetActive(false);
    auto* label = object->AddComponent<engine::ui::Label>();
    auto* bonus = object->AddComponent<BonusStatsLabel>();
    bonus->lblBonusStats = label;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(bonus->GetStringHeight(), 20 + 5);
    // Scaling alone does not update the stored height; the event does. The measured 20 becomes 30
    // at a vertical scale of 1.5, and the fixed 5 comes on top.
    label->SetScale(Vector3(1, 1.5F, 1));
    Dispatcher::Send<EventId::OnLanguageChange>();
    EXPECT_FLOAT_EQ(bonus->GetStringHeight(), 30 + 5);
    label->SetScale(Vector3(1, 2, 1));
    bonus->OnEnabled();
    EXPECT_FLOAT_EQ(bonus->GetStringHeight(), 40 + 5);
    bonus->SetText("+5%");
    EXPECT_EQ(label->text(), "+5%");
}

TEST_F(SpriteUtilitiesTest, HelperMovesItsObjectsDownOnlyOnFiveByFourScreens) {
    struct Case {
        int width;
        int height;
        bool moved;
    };
    // The aspects are 1.25, 1.2 and about 1.33; only the first rounds up to 125 hundredths, so the
    // lady's y goes from 2 to -48 there and stays 2 in the others.
    for (const Case& c : {Case{1280, 1024, true}, Case{1200, 1000, false}, Case{1024, 768, false}}) {
        engine::Screen::SetResolution(c.width, c.height, true);
        GameObject* lady = GameObject::Create("Lady");
        lady->transform()->SetLocalPosition(Vector3(1, 2, 3));
        auto* helper = GameObject::Create("Helper")->AddComponent<SpriteHelper>();
        helper->ladies = {lady, nullptr};
        // Runs the helper's Start, so the resolution and the list must be set by now. Helpers from
        // earlier rounds have already started and do not move their ladies again.
        engine.Tick();
        EXPECT_EQ(lady->transform()->localPosition(), c.moved ? Vector3(1, -48, 3) : Vector3(1, 2, 3))
            << c.width;
    }
    // Keeps the last case's resolution from staying set after the test.
    engine::Screen::SetResolution(1136, 640, true);
}

}  // namespace
