/*
 * Runs one invitation row through its life: enabled with an offer, told that the offer ended,
 * clicked without and with a network, then disabled. The row reads static settings, so the fixture
 * sets them up and clears them again around the test.
 */
#include "game/social/InviteItem.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/data/ProfileInfo.h"
#include "game/social/SocialService.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"

namespace {

using engine::GameObject;

// Stands in for a real network and records how often an invitation was asked for.
class CountingService : public SocialService {
public:
    int invites = 0;
    void InviteFriend() override { ++invites; }
};

class InviteItemTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    CountingService network;

    void SetUp() override {
        engine::Application::ResetForTests();
        GUIPager::hangarControllerExists = [] { return true; };
    }
    void TearDown() override {
        // The pointer may name this fixture's own member, so it must not outlive the fixture.
        SocialSettings::service = nullptr;
        GUIPager::hangarControllerExists = nullptr;
        ProfileInfo::isFuelForInviteAvailable = false;
        engine::Application::ResetForTests();
    }
};

// The bonus shows with the profile's offer and hides as soon as the offer's change is announced; a click asks
// the active network to invite, and does nothing without one.
TEST_F(InviteItemTest, TheBonusFollowsTheOfferAndAClickInvitesThroughTheNetwork) {
    ProfileInfo::isFuelForInviteAvailable = true;
    GameObject* object = GameObject::Create("InviteRow");
    // Kept inactive while the references are filled in, so that OnEnable finds the label and the
    // bonus object.
    object->SetActive(false);
    object->AddComponent<engine::ui::Button>();
    auto* row = object->AddComponent<InviteItem>();
    GameObject* bonus = GameObject::Create("lblBonus", object->transform());
    row->bonusValue = bonus->AddComponent<engine::ui::Label>();
    row->bonusObjects = {bonus};
    object->SetActive(true);
    EXPECT_TRUE(bonus->activeSelf());
    EXPECT_EQ(row->bonusValue->text(), "+" + std::to_string(ProfileInfo::MaxFuel()));

    // The flag alone tells the row nothing; the announcement on the next line makes it read the
    // flag again.
    ProfileInfo::isFuelForInviteAvailable = false;
    SocialSettings::OnLastInviteChanged().Invoke();
    EXPECT_FALSE(bonus->activeSelf()) << "hidden as soon as the change is announced";

    ASSERT_TRUE(object->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(network.invites, 0) << "no network";
    SocialSettings::service = &network;
    ASSERT_TRUE(object->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(network.invites, 1);

    object->SetActive(false);
    // The offer is on again, so a row that still listened would show the bonus here.
    ProfileInfo::isFuelForInviteAvailable = true;
    SocialSettings::OnLastInviteChanged().Invoke();
    EXPECT_FALSE(bonus->activeSelf()) << "a disabled row follows nothing";
}

}  // namespace
