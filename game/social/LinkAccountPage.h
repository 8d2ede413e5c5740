#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/social/ISocialService.h"
#include "game/ui/HangarPage.h"
#include "game/ui/fwd.h"

class SocialNetworkGroup;
class SocialUserInfoView;
class UniAlignerBase;

// A network the player is not logged into: its logo and a button that logs in.
class LinkAccountPageLoginItem : public engine::Script {
public:
    engine::Event<> LoginSucceed;
    engine::Ref<engine::GameObject> loginGroup;
    engine::Ref<engine::ui::Button> loginButton;
    engine::Ref<LabelLocalizationAgent> lblLoginSocial;
    std::vector<engine::Ref<engine::ui::Sprite>> socialNetworkIcons;
    SocialNetworkIconType iconType = SocialNetworkIconType::linkPanel;
    ISocialService* socialService = nullptr;
    // From a tap until the network answers, so a second tap sends no second login.
    bool loginRequestSended = false;

    float LoginItemHeight() const;
    float LoginItemWidth() const;
    void Initialize(ISocialService* service);
    void LoginButtonClick(engine::GameObject* pressed = nullptr);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Refresh();
    void Listen(bool listen);
    void OnLoginSucceed(ISocialService* service);
    void OnLoginFail();
};

// The logged-in network: who is logged in and a button that logs out.
class LinkAccountPageLogoutItem : public engine::Script {
public:
    engine::Event<> LogoutSucceed;
    engine::Ref<engine::GameObject> logoutGroup;
    engine::Ref<engine::ui::Button> logoutButton;
    engine::Ref<SocialUserInfoView> socialUserInfoView;
    ISocialService* socialService = nullptr;

    float LogoutItemHeight() const;
    void Initialize(ISocialService* service);
    void Refresh();
    void LogoutButtonClick(engine::GameObject* pressed = nullptr);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Listen(bool listen);
    void OnLogoutSucceed();
};

// One of the game's groups on the logged-in network: join it, or open it once the player is a member.
class LinkAccountPageGroupItem : public engine::Script {
public:
    engine::Ref<engine::ui::Button> joinGroupButton;
    engine::Ref<engine::GameObject> joinGroupRoot;
    engine::Ref<engine::GameObject> linkGroupRoot;
    engine::Ref<engine::ui::Button> linkButton;
    std::vector<engine::Ref<engine::ui::Label>> nameLabels;
    std::vector<engine::Ref<engine::ui::Sprite>> socialNetworkIcons;
    SocialNetworkIconType iconType = SocialNetworkIconType::linkPanel;
    std::shared_ptr<SocialNetworkGroup> socialNetworkGroup;
    bool isMember = false;

    void Initialize(std::shared_ptr<SocialNetworkGroup> group);
    void JoinGroupClick(engine::GameObject* pressed = nullptr);
    void LinkClick(engine::GameObject* pressed = nullptr);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ShowMembership();
    void ListenJoined(bool listen);
    void OnJoined(std::string id);

    bool listeningJoined_ = false;
};

// The hangar page "LinkAccountPage": one login item per network the build offers, or the logged-in
// network's user with a logout and the game's groups there; the game account page while none is logged
// in; and the reward that linking still earns.
class LinkAccountPage : public HangarPage {
public:
    static constexpr const char* PAGE_NAME = "LinkAccountPage";
    static constexpr const char* GAME_ACCOUNT_PAGE = "GameAccount";

    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::Template> loginItemViewPrefab;
    engine::Ref<engine::Template> logoutItemViewPrefab;
    engine::Ref<engine::Template> groupItemViewPrefab;
    engine::Ref<UniAlignerBase> socialButtonsAligner;
    engine::Ref<UniAlignerBase> groupsAligner;
    engine::Ref<engine::ui::Widget> btnOpenGameAccount;
    engine::Ref<engine::GameObject> goInstruction;
    engine::Ref<engine::ui::Label> rewardMoneyValue;
    engine::Ref<engine::ui::SlicedSprite> rewardMoneyIcon;
    float spaceBetweenLoginItems = 100;
    float spaceBetweenItems = 20;
    engine::Ref<ActivatedUpDownButton> loginStateSpecificObjects;
    std::vector<engine::Ref<LinkAccountPageLoginItem>> loginItemViews;
    std::vector<engine::Ref<LinkAccountPageGroupItem>> groupItemViews;
    engine::Ref<LinkAccountPageLogoutItem> logoutItemView;
    ISocialService* alreadyLoggedInService = nullptr;

    static void OpenPageStatic();
    void OpenPage(engine::GameObject* pressed = nullptr);
    void OnBtnOpenGameAccountPageClick(engine::GameObject* pressed = nullptr);
    void Initialize();
    void UpdateRewardAndInstructions(bool forceHide);
    // The reward that linking earns, in its currency's colour, and the currency's icon; either may be null.
    static void ShowLinkReward(engine::ui::Label* value, engine::ui::SlicedSprite* icon);
    // The resource a network may give its group items in place of the default template.
    static std::string CustomGroupItemPath(SocialPlatform platform);

    void Start() override;
    void Destroy() override;
    void Show() override;
    void ProfileChanged() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Clear();
    void ListenLoggedInService(bool listen);
    void MakeLoginItem(ISocialService* service);
    void MakeLogoutItem(ISocialService* service);
    void MakeGroupItem(const std::shared_ptr<SocialNetworkGroup>& group);
    // Places an item of the groups column under its aligner, after a gap when others are there.
    void AppendToGroups(engine::GameObject* item);
    void OnItemChanged();
    void OnGroupJoined(std::string id);
    void OnLanguageChange(EventInfo_SimpleEvent& info);

    bool languageListened_ = false;
};
