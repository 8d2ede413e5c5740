/*
 * Runs the account linking page and its login, logout and group items against fake networks, and
 * checks what a player would see: active objects, label texts, sprite names, column order and
 * opened addresses. SetUp fills the static hooks and shared profile data that the game code reads,
 * and TearDown clears the hooks again. A test adds its networks to the owner object, starts the
 * owner, and then builds the page, in that order. After that it clicks buttons and lets the fake
 * network report answers, with a tick after most steps so that delayed work is done before the
 * checks.
 */
#include "game/social/LinkAccountPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/social/Avatar.h"
#include "game/social/Player.h"
#include "game/social/SocialButtons.h"
#include "game/social/SocialNetworkGroup.h"
#include "game/social/SocialService.h"
#include "game/social/SocialServiceForTests.h"
#include "game/social/SocialSettings.h"
#include "game/social/SocialUserInfoView.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

using social::testing::FakeNetwork;

// The page as the hangar holds it: its wrapper, two aligners, the game account button and the reward,
// with item templates that name their parts.
class LinkAccountPageTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The client states and their scope
    // therefore exist before the test engine and outlive it, while the templates further down go
    // before the engine does.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    GameObject* ownerObject = nullptr;
    std::unique_ptr<engine::Template> loginTemplate, logoutTemplate, groupTemplate;
    // Null until MakePage has run, so a test must not touch it earlier.
    LinkAccountPage* page = nullptr;

    void SetUp() override {
        engine::Application::ResetForTests();
        // English is the starting language for every test here. The first test depends on it,
        // since the language decides which networks are offered.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        // These hooks are static callables that outlive a test. They stand for the surroundings of
        // the page with fixed answers: no splash camera, an initialised hangar, and no hangar
        // controller.
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        testing_support::MakeMessageBox();
        HangarPage::isHangarControllerInitialized = [] { return true; };
        GUIPager::hangarControllerExists = [] { return false; };
        ownerObject = GameObject::Create("SocialSettings");
        // These ids mark the game's own groups. The join test uses 70001 and 90501 as the
        // configured groups and 70002 as one that is not configured.
        GameDataOptions::socialGroups = core::JsonNode::parse(R"({"vk": "70001", "fb": "90501"})");
        // The reward test looks for the digit 7 and for the sprite "gold", so amount and currency
        // here must agree with it.
        GameDataOptions::socialActivationReward = ProfileInfo::Price::Gold(7);
        ProfileInfo::isSocialActivated = false;
        // The count is worked out at each call, so it follows networks that a test adds after
        // SetUp.
        ProfileInfo::availableSocialServicesCount = [] {
            return static_cast<int32_t>(SocialSettings::AvailableSocialServices().size());
        };
        // The names join an icon type and a network, as in "linkPanel_facebook", and "gold" serves
        // the reward icon. The Sprite components in the templates below look their pictures up in
        // this collection by its name.
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Logos", {{"linkPanel_facebook", {48, 48}},
                                                   {"linkPanel_vkontakte", {48, 48}},
                                                   {"linkPanel_odnoklassniki", {48, 48}},
                                                   {"gold", {24, 24}}}));
        ProfileInfo::socialActivity->clear();
        // Fields refer to other objects by their path from the template's root, so renaming a
        // child means changing the paths too. The bounds give an item 180 wide and 60 high.
        loginTemplate = engine::Template::Parse("Login", R"({"name": "Login", "components": [
            {"type": "Layout", "fields": {"boundsMin": [-90, -30], "boundsMax": [90, 30]}},
            {"type": "LinkAccountPageLoginItem", "fields": {"loginGroup": "Login/group", "loginButton": "Login/group",
              "lblLoginSocial": "Login/group/label", "socialNetworkIcons": ["Login/group/icon"]}}],
            "children": [{"name": "group", "components": [{"type": "Button"}], "children": [
              {"name": "label", "components": [{"type": "Label"}, {"type": "LabelLocalizationAgent",
                                                                   "fields": {"key": "lblLoginSocial"}}]},
              {"name": "icon", "components": [{"type": "Sprite", "fields": {"collection": "Logos"}}]}]}]})");
        // The group object holds both the button and the user view, so switching it off hides
        // everything the item shows. The bounds make it 300 by 80.
        logoutTemplate = engine::Template::Parse("Logout", R"({"name": "Logout", "components": [
            {"type": "Layout", "fields": {"boundsMin": [-150, -40], "boundsMax": [150, 40]}},
            {"type": "LinkAccountPageLogoutItem", "fields": {"logoutGroup": "Logout/group",
              "logoutButton": "Logout/group/button", "socialUserInfoView": "Logout/group/user"}}],
            "children": [{"name": "group", "children": [
              {"name": "button", "components": [{"type": "Button"}]},
              {"name": "user", "components": [{"type": "SocialUserInfoView",
                                                "fields": {"nameLabel": "Logout/group/user/name"}}],
               "children": [{"name": "name", "components": [{"type": "Label"}]}]}]}]})");
        // Join and link are sibling roots with a button each. The item switches between them by
        // membership, while the name and icon lie outside both and stay visible.
        groupTemplate = engine::Template::Parse("Group", R"({"name": "Group", "components": [
            {"type": "Layout", "fields": {"boundsMin": [-150, -30], "boundsMax": [150, 30]}},
            {"type": "LinkAccountPageGroupItem", "fields": {"joinGroupButton": "Group/join/button",
              "joinGroupRoot": "Group/join", "linkGroupRoot": "Group/link", "linkButton": "Group/link/button",
              "nameLabels": ["Group/name"], "socialNetworkIcons": ["Group/icon"]}}],
            "children": [{"name": "name", "components": [{"type": "Label"}]},
                         {"name": "icon", "components": [{"type": "Sprite", "fields": {"collection": "Logos"}}]},
                         {"name": "join", "children": [{"name": "button", "components": [{"type": "Button"}]}]},
                         {"name": "link", "children": [{"name": "button", "components": [{"type": "Button"}]}]}]})");
    }
    // Everything reset here is static, so a value left behind would leak into the next test. The
    // automatic answer matters in particular: left at Yes, it would confirm questions in a test
    // that never asked for that.
    void TearDown() override {
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
        HangarPage::isHangarControllerInitialized = nullptr;
        ProfileInfo::availableSocialServicesCount = nullptr;
        GUIPager::hangarControllerExists = nullptr;
        engine::Application::ResetForTests();
        Dispatcher::ResetForTests();
    }

    // Networks are components of the one owner object, and the order of these calls is the owner's
    // order that the page keeps in its login column.
    FakeNetwork* AddNetwork(SocialPlatform platform) {
        auto* network = ownerObject->AddComponent<FakeNetwork>();
        network->platform = platform;
        network->initialized = true;
        return network;
    }
    // To be called after the networks are added. The tick gives the new component its start-up
    // before a page is built on top of it.
    void StartOwner() {
        ownerObject->AddComponent<SocialSettings>();
        t.Tick();
    }
    // Builds the page by hand where the game would load it. The object stays inactive until its
    // references are set, so the page does not wake with half of its parts missing.
    void MakePage() {
        GameObject* object = GameObject::Create(LinkAccountPage::PAGE_NAME);
        object->SetActive(false);
        GameObject* wrapper = GameObject::Create("Wrapper", object->transform());
        wrapper->AddComponent<StateActiveChangeNotifier>();
        page = object->AddComponent<LinkAccountPage>();
        auto* panel =
            GameObject::Create("Panel", wrapper->transform())->AddComponent<engine::ui::SlicedSprite>();
        // Both aligners align on this panel, so it needs a real size. The first test also checks
        // that no error about "alignOn" was logged.
        panel->SetDimensions({600, 400});
        // The fixture keeps ownership of the templates through its unique pointers, and the page
        // only refers to them.
        page->loginItemViewPrefab = loginTemplate.get();
        page->logoutItemViewPrefab = logoutTemplate.get();
        page->groupItemViewPrefab = groupTemplate.get();
        auto* buttons = GameObject::Create("Buttons", wrapper->transform())->AddComponent<UniAligner>();
        buttons->isVertical = true;
        buttons->alignOn = panel;
        page->socialButtonsAligner = buttons;
        auto* groups = GameObject::Create("Groups", wrapper->transform())->AddComponent<UniAligner>();
        groups->isVertical = true;
        groups->alignOn = panel;
        page->groupsAligner = groups;
        // The account button is created under the wrapper and not under the aligner. When the
        // first test finds it at the head of the aligner's list, it is the page that put it there.
        GameObject* account = GameObject::Create("btnOpenGameAccount", wrapper->transform());
        page->btnOpenGameAccount = account->AddComponent<engine::ui::SlicedSprite>();
        account->AddComponent<engine::ui::Button>();
        GameObject::Create("label", account->transform())->AddComponent<LabelLocalizationAgent>();
        page->goInstruction = GameObject::Create("Instruction", wrapper->transform());
        page->rewardMoneyValue =
            GameObject::Create("reward", page->goInstruction->transform())->AddComponent<engine::ui::Label>();
        page->rewardMoneyIcon = GameObject::Create("icon", page->goInstruction->transform())
                                    ->AddComponent<engine::ui::SlicedSprite>();
        page->rewardMoneyIcon->SetCollection("Logos");
        // Activation goes in two steps with a tick after each: first the object, so that its
        // start-up can run, then the page itself, which is what shows it.
        object->SetActive(true);
        t.Tick();
        page->SetActive(true);
        t.Tick();
    }
    // Gives the platforms in the order of the login items, so a comparison checks order as well as
    // content.
    std::vector<SocialPlatform> LoginPlatforms() const {
        std::vector<SocialPlatform> platforms;
        for (const auto& item : page->loginItemViews)
            platforms.push_back(item->socialService->Platform());
        return platforms;
    }
    // A failed ASSERT leaves only this helper and not the calling test, although the test is still
    // marked as failed. The tick lets the effects of the click settle before the caller checks
    // them.
    void Click(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click());
        t.Tick();
    }
};

// Three networks are present in both halves of the test and only the language changes, so a
// difference in the login items comes from the language alone.
TEST_F(LinkAccountPageTest, LoggedOutTheNetworksOfTheLanguageAndTheGameAccountAreOffered) {
    AddNetwork(SocialPlatform::Vkontakte);
    AddNetwork(SocialPlatform::Facebook);
    AddNetwork(SocialPlatform::Odnoklassniki);
    StartOwner();
    MakePage();
    EXPECT_EQ(LoginPlatforms(), std::vector<SocialPlatform>{SocialPlatform::Facebook})
        << "in English only the networks that are not Russian";
    EXPECT_EQ(page->logoutItemView.get(), nullptr);
    EXPECT_TRUE(page->groupItemViews.empty());
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "LinkAccountPage")) << log.Text();
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "alignOn")) << log.Text();
    ASSERT_TRUE(page->btnOpenGameAccount->gameObject()->activeSelf());
    // The column holds two entries, the account button and the single Facebook item. The size is
    // asserted because the next lines index into it.
    const std::vector<GameObject*> column = page->socialButtonsAligner->GetItemsList();
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0], page->btnOpenGameAccount->gameObject()) << "the game account comes first";
    EXPECT_EQ(column[1], page->loginItemViews[0]->gameObject());
    EXPECT_TRUE(page->loginItemViews[0]->loginGroup->activeSelf());
    EXPECT_EQ(page->loginItemViews[0]->socialNetworkIcons[0]->spriteName(), "linkPanel_facebook");
    EXPECT_EQ(*page->loginItemViews[0]->lblLoginSocial->parameter, "Facebook");

    // Initialize is called directly to build the items again for the new language.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Russian);
    page->Initialize();
    t.Tick();
    EXPECT_EQ(LoginPlatforms(),
              (std::vector<SocialPlatform>{SocialPlatform::Vkontakte, SocialPlatform::Facebook,
                                           SocialPlatform::Odnoklassniki}))
        << "in Russian every network, in the owner's order";
    // Four is the account button plus three networks. A Facebook item left over from the English
    // pass would make it five.
    EXPECT_EQ(page->socialButtonsAligner->GetItemsList().size(), 4u) << "the old items are gone";
}

// The same profile flag drives two separate places, the page's instruction block and the social
// login button, so both are checked before and after it changes.
TEST_F(LinkAccountPageTest, TheRewardShowsOnlyWhileLinkingStillEarnsOne) {
    AddNetwork(SocialPlatform::Facebook);
    StartOwner();
    MakePage();
    EXPECT_TRUE(page->goInstruction->activeSelf());
    // Only the digit is searched for, because the label also carries the colour of the currency
    // and its full text is not just the number.
    EXPECT_NE(page->rewardMoneyValue->text().find('7'), std::string::npos) << page->rewardMoneyValue->text();
    EXPECT_EQ(page->rewardMoneyIcon->spriteName(), "gold");

    GameObject* buttonObject = GameObject::Create("btnSocial");
    buttonObject->AddComponent<engine::ui::Button>();
    auto* button = buttonObject->AddComponent<SocialLoginButton>();
    // The button shows one of two objects: the activation one while the reward can still be
    // earned, and the plain login one afterwards.
    button->activateGO = GameObject::Create("activate", buttonObject->transform());
    button->loginGO = GameObject::Create("login", buttonObject->transform());
    t.Tick();
    EXPECT_TRUE(button->activateGO->activeSelf());
    EXPECT_FALSE(button->loginGO->activeSelf());

    // The flag is a plain static that tells nobody when it changes. The page and the button are
    // therefore each asked to read it again.
    ProfileInfo::isSocialActivated = true;
    page->ProfileChanged();
    button->ApplyMode();
    EXPECT_FALSE(page->goInstruction->activeSelf());
    EXPECT_FALSE(button->activateGO->activeSelf());
    EXPECT_TRUE(button->loginGO->activeSelf());
}

TEST_F(LinkAccountPageTest, ADoubleTapLogsInOnceAndALoginRebuildsThePageIntoTheNetworksView) {
    FakeNetwork* fb = AddNetwork(SocialPlatform::Facebook);
    // This player has an id but no name, which is what makes the user label fall back to the
    // network's name further down.
    fb->player = HV::Models::Player(SocialPlatform::Facebook, "9001");
    // The group starts as not joined and points back to its network.
    fb->groups.push_back(std::make_shared<SocialNetworkGroup>(
        SocialNetworkGroupInfo(SocialPlatform::Facebook, "90501", "Deep Reign",
                               "https://fb.example/deepreign"),
        false, fb));
    StartOwner();
    MakePage();
    // A raw pointer that is good only until the login below rebuilds the page, so it is not used
    // after that.
    LinkAccountPageLoginItem* item = page->loginItemViews.at(0).get();
    Click(item->loginButton);
    Click(item->loginButton);
    EXPECT_EQ(fb->logins, 1) << "a second tap while the first is pending sends nothing";
    // A failure has to clear the pending mark, or the item would stay dead. The count of logins
    // goes from 1 to 2 only because of that.
    fb->LoginFail();
    EXPECT_FALSE(item->loginRequestSended);
    Click(item->loginButton);
    EXPECT_EQ(fb->logins, 2) << "after a failure the item can be tapped again";

    // The network reports success by itself and the page reacts to it. The tick lets the rebuild
    // finish before the new items are read.
    fb->ReportLogin();
    t.Tick();
    EXPECT_TRUE(page->loginItemViews.empty());
    EXPECT_FALSE(page->btnOpenGameAccount->gameObject()->activeSelf());
    ASSERT_NE(page->logoutItemView.get(), nullptr);
    EXPECT_TRUE(page->logoutItemView->logoutGroup->activeSelf());
    EXPECT_EQ(page->logoutItemView->socialUserInfoView->nameLabel->text(), "Facebook")
        << "a user without a name shows the network's";
    ASSERT_EQ(page->groupItemViews.size(), 1u);
    // The groups column starts with the logout item and the group follows. The gap belongs to the
    // later entry, so it is index 1 that carries the padding.
    const std::vector<GameObject*> column = page->groupsAligner->GetItemsList();
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0], page->logoutItemView->gameObject());
    EXPECT_EQ(page->groupsAligner.get()->GetComponent<UniAligner>()->objectsToAlign[1].paddingBefore,
              page->spaceBetweenItems);

    // The answer must be set before the click, because the message box replies to the question
    // without a player. The extra ticks leave time for that reply to reach the network.
    MessageBox::automaticAnswer = MessageBox::Answer::Yes;
    Click(page->logoutItemView->logoutButton);
    t.Tick(2);
    EXPECT_EQ(fb->logouts, 1) << "the logout asks first";
    // Sending the logout and hearing its result are separate steps. The page goes back to login
    // items only on the report.
    fb->ReportLogout();
    t.Tick();
    EXPECT_EQ(page->logoutItemView.get(), nullptr);
    EXPECT_EQ(LoginPlatforms(), std::vector<SocialPlatform>{SocialPlatform::Facebook});
}

// The game's VK group hides the reward at once and is reported once; the Facebook page is reported every
// time; a refused question joins nothing.
TEST_F(LinkAccountPageTest, JoiningAGroupShowsItsLinkAndReportsTheGamesGroup) {
    // The rows differ in platform, group id and earlier joining. VK 70001 is reported the first
    // time and not the second, but hides the reward in both. Facebook 90501 is reported in spite
    // of the earlier join and leaves the reward showing. VK 70002 is not a configured group, so
    // neither happens.
    const struct Case {
        SocialPlatform platform;
        std::string id;
        bool joinedBefore;
        bool reported;
        bool rewardHidden;
    } cases[] = {{SocialPlatform::Vkontakte, "70001", false, true, true},
                 {SocialPlatform::Vkontakte, "70001", true, false, true},
                 {SocialPlatform::Facebook, "90501", true, true, false},
                 {SocialPlatform::Vkontakte, "70002", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + (c.joinedBefore ? " joined before" : ""));
        FakeNetwork* network = AddNetwork(c.platform);
        // Already logged in before the owner starts, so the page opens straight into the network's
        // view and no login has to be reported.
        network->loggedIn = true;
        network->player = HV::Models::Player(c.platform, "1001", "Lena", "", "");
        network->groups.push_back(std::make_shared<SocialNetworkGroup>(
            SocialNetworkGroupInfo(c.platform, c.id, "Deep Reign", "https://example.org/" + c.id), false,
            network));
        // Puts an earlier join into the profile, which is what separates the second row from the
        // first.
        if (c.joinedBefore)
            ProfileInfo::socialActivity->push_back(SocialAction::joined);
        StartOwner();
        MakePage();
        EXPECT_EQ(page->logoutItemView->socialUserInfoView->nameLabel->text(), "Lena");
        LinkAccountPageGroupItem* item = page->groupItemViews.at(0).get();
        EXPECT_EQ(item->nameLabels[0]->text(), "Deep Reign");
        EXPECT_TRUE(item->joinGroupRoot->activeSelf());
        EXPECT_FALSE(item->linkGroupRoot->activeSelf());

        // The refused question comes first and must leave the item usable, since the same button
        // is clicked again right after it.
        MessageBox::automaticAnswer = MessageBox::Answer::No;
        Click(item->joinGroupButton);
        t.Tick(2);
        EXPECT_TRUE(network->joins.empty());
        MessageBox::automaticAnswer = MessageBox::Answer::Yes;
        Click(item->joinGroupButton);
        t.Tick(2);
        // Exactly one join with this id proves that the refused click sent nothing late either.
        ASSERT_EQ(network->joins, std::vector<std::string>{c.id});
        // The network announces joins by id to all who listen, so an item has to compare the id
        // and ignore an answer meant for another group.
        network->GroupJoined("another");
        EXPECT_TRUE(item->joinGroupRoot->activeSelf()) << "another group's answer";
        // The matching id changes both sides: the item swaps join for link, and the group object
        // itself now counts as joined.
        network->GroupJoined(c.id);
        t.Tick();
        EXPECT_FALSE(item->joinGroupRoot->activeSelf());
        EXPECT_TRUE(item->linkGroupRoot->activeSelf());
        EXPECT_TRUE(network->groups[0]->IsMember());
        // The log is cleared at the end of each case, so a hit here belongs to this case and not
        // to an earlier row.
        EXPECT_EQ(log.Contains("reporting the social action joined"), c.reported);
        EXPECT_EQ(page->goInstruction->activeSelf(), !c.rewardHidden);
        Click(item->linkButton);
        EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://example.org/" + c.id);

        // The page goes first because it holds plain pointers to the network on the owner.
        // Destroying at once, and making a new owner, keeps this case's network out of the next
        // one.
        engine::Object::DestroyImmediate(page->gameObject());
        engine::Object::DestroyImmediate(ownerObject);
        ownerObject = GameObject::Create("SocialSettings");
        ProfileInfo::socialActivity->clear();
        log.Clear();
    }
}

TEST_F(LinkAccountPageTest, AGroupJoinErrorLeavesTheItemAsItWas) {
    FakeNetwork* vk = AddNetwork(SocialPlatform::Vkontakte);
    vk->loggedIn = true;
    auto group = std::make_shared<SocialNetworkGroup>(
        SocialNetworkGroupInfo(SocialPlatform::Vkontakte, "70001", "Deep Reign",
                               "https://vk.example/deepreign"),
        false, vk);
    vk->groups.push_back(group);
    // The text form is compared as a whole, so a change in its order or separators shows up here.
    EXPECT_EQ(group->Info().ToString(),
              "SocialNetworkGroupInfo: {platform:Vkontakte; id:70001; name:Deep Reign; "
              "url:https://vk.example/deepreign}");
    StartOwner();
    MakePage();
    int failures = 0;
    // Counts the failures the group announces. The check for exactly 1 also rules out a second
    // announcement by the late answer.
    group->JoinFailed += engine::Delegate<void()>([&failures] { ++failures; });
    MessageBox::automaticAnswer = MessageBox::Answer::Yes;
    Click(page->groupItemViews.at(0)->joinGroupButton);
    t.Tick(2);
    // The order is the point here. The error ends the group's wait, so the success that follows
    // for the same id finds nobody listening and membership stays false.
    vk->GroupJoinErrorOccured();
    vk->GroupJoined("70001");
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(group->IsMember()) << "a late answer after the failure is not heard";
    EXPECT_TRUE(page->groupItemViews[0]->joinGroupRoot->activeSelf());
}

// The title's own item templates: every part they name is there, and the items fill them.
TEST_F(LinkAccountPageTest, TheTitlesItemTemplatesMakeWholeItems) {
    FakeNetwork* fb = AddNetwork(SocialPlatform::Facebook);
    fb->player = HV::Models::Player(SocialPlatform::Facebook, "9001", "Nora", "Quill", "");
    // Created as a member, so the item has to open with its link showing and without a join
    // button.
    fb->groups.push_back(std::make_shared<SocialNetworkGroup>(
        SocialNetworkGroupInfo(SocialPlatform::Facebook, "90501", "Deep Reign",
                               "https://fb.example/deepreign"),
        true, fb));
    StartOwner();
    const std::string folder = "DeepReign/GUIPrefabs/Hangar/";
    // Loads each template on its own first, so a missing resource is reported by name and does not
    // surface later as an empty item.
    for (const char* name :
         {"LinkAccountPageLoginItem", "LinkAccountPageLogoutItem", "LinkAccountPageGroupItem"})
        ASSERT_NE(engine::Resources::LoadTemplate(folder + name), nullptr) << name;
    MakePage();
    // The page was built with the small templates of the fixture. After the swap Initialize has to
    // run again, because existing items keep the template they were made from.
    page->loginItemViewPrefab = engine::Resources::LoadTemplate(folder + "LinkAccountPageLoginItem");
    page->logoutItemViewPrefab = engine::Resources::LoadTemplate(folder + "LinkAccountPageLogoutItem");
    page->groupItemViewPrefab = engine::Resources::LoadTemplate(folder + "LinkAccountPageGroupItem");
    page->Initialize();
    t.Tick();
    LinkAccountPageLoginItem* login = page->loginItemViews.at(0).get();
    ASSERT_TRUE(login->loginGroup && login->loginButton && login->lblLoginSocial);
    ASSERT_EQ(login->socialNetworkIcons.size(), 1u);
    EXPECT_EQ(login->socialNetworkIcons[0]->spriteName(), "linkPanel_facebook");
    // These are the measures of the title's template. The fixture's login item is 180 by 60, so a
    // page still using the old template would fail here.
    EXPECT_EQ(login->LoginItemHeight(), 110);
    EXPECT_EQ(login->LoginItemWidth(), 140);

    fb->ReportLogin();
    t.Tick();
    const LinkAccountPageLogoutItem* logout = page->logoutItemView.get();
    ASSERT_NE(logout, nullptr);
    ASSERT_TRUE(logout->logoutGroup && logout->logoutButton && logout->socialUserInfoView);
    // First and last name are joined with one space, and the empty last argument adds nothing.
    EXPECT_EQ(logout->socialUserInfoView->nameLabel->text(), "Nora Quill");
    EXPECT_NE(logout->socialUserInfoView->avatar.get(), nullptr);
    const LinkAccountPageGroupItem* group = page->groupItemViews.at(0).get();
    ASSERT_TRUE(group->joinGroupButton && group->joinGroupRoot && group->linkGroupRoot && group->linkButton);
    EXPECT_EQ(group->nameLabels.at(0)->text(), "Deep Reign");
    EXPECT_FALSE(group->joinGroupRoot->activeSelf()) << "a member opens the group";
    EXPECT_TRUE(group->linkGroupRoot->activeSelf());
    // Checked at the very end so that it covers the login, logout and group items alike.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Missing")) << log.Text();
}

TEST_F(LinkAccountPageTest, SocialButtonsOutsideTheHangarNeedALoggedInNetwork) {
    // Of the three platforms only Odnoklassniki keeps its button. Undefined means no network at
    // all, and Mail loses the button too although it is a named platform.
    for (const auto& [platform, stays] : {std::pair{SocialPlatform::Undefined, false},
                                          {SocialPlatform::Mail, false},
                                          {SocialPlatform::Odnoklassniki, true}}) {
        SocialSettings::platform = platform;
        GameObject* object = GameObject::Create("btnInvite");
        // The reference turns false once its component is destroyed, so after the tick its truth
        // tells whether the button removed itself.
        engine::Ref<SocialButton> button(object->AddComponent<SocialButton>());
        t.Tick();
        EXPECT_EQ(static_cast<bool>(button), stays) << engine::EnumName(platform);
    }
    // The platform is static. Left at Odnoklassniki, it would make later tests start as if a
    // network were in use.
    SocialSettings::platform = SocialPlatform::Undefined;
}

}  // namespace
