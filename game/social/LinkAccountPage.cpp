/*
 * Builds the account page from the state of the social networks. With a network logged in, it
 * shows a logout item followed by that network's groups; otherwise it shows the game account
 * button and login items for the networks offered in the current language. A click goes from an
 * item to its service, the service's event comes back to the item, and the item's own event makes
 * the page rebuild itself through Initialize. A language change takes the same path. Listeners are
 * removed from a service before the pointer to it is replaced, since afterwards the old service
 * can no longer be reached.
 */
#include "game/social/LinkAccountPage.h"

#include <optional>

#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/social/SocialNetworkGroup.h"
#include "game/social/SocialSettings.h"
#include "game/social/SocialUserInfoView.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/TextCase.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(LinkAccountPage, "LinkAccountPage");
ENGINE_REGISTER_COMPONENT(LinkAccountPageLoginItem, "LinkAccountPageLoginItem");
ENGINE_REGISTER_COMPONENT(LinkAccountPageLogoutItem, "LinkAccountPageLogoutItem");
ENGINE_REGISTER_COMPONENT(LinkAccountPageGroupItem, "LinkAccountPageGroupItem");

namespace {

// The item's own layout gives its size in the line-up; without one, its own renderer does.
void AddToAligner(UniAlignerBase& aligner, engine::GameObject& item, float before, float after,
                  int position) {
    if (engine::ui::Layout* layout = item.GetComponent<engine::ui::Layout>())
        aligner.AddItem(layout, before, after, position);
    else
        aligner.AddItem(item.GetComponent<engine::ui::Widget>(), before, after, position);
}

// A missing object, or one without a layout, counts as zero height.
float LayoutHeight(const engine::GameObject* object) {
    const engine::ui::Layout* layout = object ? object->GetComponent<engine::ui::Layout>() : nullptr;
    return layout ? layout->Size().y : 0;
}

void SetIcons(const std::vector<engine::Ref<engine::ui::Sprite>>& icons, SocialPlatform platform,
              SocialNetworkIconType iconType) {
    // The logo depends only on the platform and icon type, so one lookup serves all the icons.
    const std::string logo = SocialSettings::GetSocialNetworkLogo(platform, iconType);
    for (const engine::Ref<engine::ui::Sprite>& icon : icons)
        if (engine::ui::Sprite* sprite = icon.get())
            sprite->SetSprite(logo);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get())
        target->SetActive(shown);
}

// Attaches or detaches one click handler; an unset button is passed over. The delegate is built
// anew on each call, so removal relies on delegates with the same item and method comparing equal.
// Awake and OnDestroy must therefore name the same handler.
template <class Item>
void ListenButton(const engine::Ref<engine::ui::Button>& button, Item* item,
                  void (Item::*handler)(engine::GameObject*), bool listen) {
    engine::ui::Button* target = button.get();
    if (!target)
        return;
    const auto delegate = engine::MakeDelegate(item, handler);
    if (listen)
        target->clicked().Add(delegate);
    else
        target->clicked().Remove(delegate);
}

}  // namespace

// ---- Login item

void LinkAccountPageLoginItem::Fields(engine::FieldVisitor& f) {
    f("loginGroup", loginGroup);
    f("loginButton", loginButton);
    f("lblLoginSocial", lblLoginSocial);
    f("socialNetworkIcons", socialNetworkIcons);
    f("iconType", iconType);
}

float LinkAccountPageLoginItem::LoginItemHeight() const {
    return LayoutHeight(gameObject());
}

// Measures the login group, unlike the height, which comes from the item's own object.
float LinkAccountPageLoginItem::LoginItemWidth() const {
    const engine::GameObject* group = loginGroup.get();
    const engine::ui::Layout* layout = group ? group->GetComponent<engine::ui::Layout>() : nullptr;
    return layout ? layout->Size().x : 0;
}

void LinkAccountPageLoginItem::Awake() {
    ListenButton(loginButton, this, &LinkAccountPageLoginItem::LoginButtonClick, true);
}

// Both the button and the service hold delegates to this item, so they are taken back before it
// goes; a later login event would otherwise call a destroyed item.
void LinkAccountPageLoginItem::OnDestroy() {
    ListenButton(loginButton, this, &LinkAccountPageLoginItem::LoginButtonClick, false);
    Listen(false);
}

void LinkAccountPageLoginItem::Listen(bool listen) {
    if (!socialService)
        return;
    const auto succeed = engine::MakeDelegate(this, &LinkAccountPageLoginItem::OnLoginSucceed);
    const auto fail = engine::MakeDelegate(this, &LinkAccountPageLoginItem::OnLoginFail);
    // Removing before adding keeps each handler in its event once, however often Listen(true) is
    // called.
    socialService->LoginSucceed -= succeed;
    socialService->LoginFail -= fail;
    if (listen) {
        socialService->LoginSucceed += succeed;
        socialService->LoginFail += fail;
    }
}

// Binds the item to a service, which must not be null because its platform is read unchecked. The
// item can be bound again to another service.
void LinkAccountPageLoginItem::Initialize(ISocialService* service) {
    // Has to run while socialService still names the previous service, or the handlers would stay
    // behind on it.
    Listen(false);
    socialService = service;
    loginRequestSended = false;
    if (LabelLocalizationAgent* label = lblLoginSocial.get())
        label->SetParameter(std::string(SocialSettings::PlatformName(service->Platform())));
    SetIcons(socialNetworkIcons, service->Platform(), iconType);
    Listen(true);
    Refresh();
}

// The group is hidden both without a service and once the player is logged in.
void LinkAccountPageLoginItem::Refresh() {
    SetShown(loginGroup, socialService && !socialService->IsLoggedIn());
}

// Starts a login unless one is already waiting for its answer. The flag is cleared by success, by
// failure or by a new Initialize, so a second click in between does nothing.
void LinkAccountPageLoginItem::LoginButtonClick(engine::GameObject*) {
    if (loginRequestSended || !socialService)
        return;
    // The indicator and the flag are set before Login, so a service that answers within the call
    // finds them set and clears them. Set afterwards, they would stay on with no answer left to
    // come.
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    loginRequestSended = true;
    socialService->Login();
}

void LinkAccountPageLoginItem::OnLoginSucceed(ISocialService*) {
    Refresh();
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    loginRequestSended = false;
    // Raised last: the page answers by rebuilding, which destroys this item's object, so the
    // item's own state is settled first.
    LoginSucceed();
}

// The login group stays as it is, so the player can press the button again.
void LinkAccountPageLoginItem::OnLoginFail() {
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    loginRequestSended = false;
}

// ---- Logout item

void LinkAccountPageLogoutItem::Fields(engine::FieldVisitor& f) {
    f("logoutGroup", logoutGroup);
    f("logoutButton", logoutButton);
    f("socialUserInfoView", socialUserInfoView);
}

float LinkAccountPageLogoutItem::LogoutItemHeight() const {
    return LayoutHeight(gameObject());
}

void LinkAccountPageLogoutItem::Awake() {
    ListenButton(logoutButton, this, &LinkAccountPageLogoutItem::LogoutButtonClick, true);
}

void LinkAccountPageLogoutItem::OnDestroy() {
    ListenButton(logoutButton, this, &LinkAccountPageLogoutItem::LogoutButtonClick, false);
    Listen(false);
}

// Does nothing before the first Initialize, which lets OnDestroy call it on an item that never got
// a service.
void LinkAccountPageLogoutItem::Listen(bool listen) {
    if (!socialService)
        return;
    const auto succeed = engine::MakeDelegate(this, &LinkAccountPageLogoutItem::OnLogoutSucceed);
    socialService->LogoutSucceed -= succeed;
    if (listen)
        socialService->LogoutSucceed += succeed;
}

void LinkAccountPageLogoutItem::Initialize(ISocialService* service) {
    // As in the login item, the old service is left before the pointer changes.
    Listen(false);
    socialService = service;
    Listen(true);
    Refresh();
}

// Shows the group only for a logged-in service, the reverse of the login item, and hands the
// service to the user view each time, so the view is set up again after a logout too.
void LinkAccountPageLogoutItem::Refresh() {
    SetShown(logoutGroup, socialService && socialService->IsLoggedIn());
    if (SocialUserInfoView* view = socialUserInfoView.get())
        view->Initialize(socialService);
}

void LinkAccountPageLogoutItem::LogoutButtonClick(engine::GameObject*) {
    // The answer comes later, when a rebuild of the page may already have destroyed this item. The
    // callback therefore holds a Ref and checks it instead of capturing the bare pointer.
    const engine::Ref<LinkAccountPageLogoutItem> self(this);
    MessageBox::Show(MessageBox::Type::Question, Localizer::GetText("lblLogoutConfirmText"),
                     [self](MessageBox::Answer answer) {
                         LinkAccountPageLogoutItem* item = self.get();
                         if (answer == MessageBox::Answer::Yes && item && item->socialService)
                             item->socialService->Logout();
                     });
}

void LinkAccountPageLogoutItem::OnLogoutSucceed() {
    Refresh();
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    // Comes after the item's own work because the page's handler destroys this item while
    // rebuilding.
    LogoutSucceed();
}

// ---- Group item

void LinkAccountPageGroupItem::Fields(engine::FieldVisitor& f) {
    f("joinGroupButton", joinGroupButton);
    f("joinGroupRoot", joinGroupRoot);
    f("linkGroupRoot", linkGroupRoot);
    f("linkButton", linkButton);
    f("nameLabels", nameLabels);
    f("socialNetworkIcons", socialNetworkIcons);
    f("iconType", iconType);
}

void LinkAccountPageGroupItem::Awake() {
    ListenButton(joinGroupButton, this, &LinkAccountPageGroupItem::JoinGroupClick, true);
    ListenButton(linkButton, this, &LinkAccountPageGroupItem::LinkClick, true);
}

void LinkAccountPageGroupItem::OnDestroy() {
    ListenButton(joinGroupButton, this, &LinkAccountPageGroupItem::JoinGroupClick, false);
    ListenButton(linkButton, this, &LinkAccountPageGroupItem::LinkClick, false);
    ListenJoined(false);
}

// Binds the item to a group and shares its ownership. With a null group it only lets go of the old
// one; the labels, icons and membership display stay as they were.
void LinkAccountPageGroupItem::Initialize(std::shared_ptr<SocialNetworkGroup> group) {
    // Runs before the move, while the old group can still be reached to remove the handler.
    ListenJoined(false);
    socialNetworkGroup = std::move(group);
    if (!socialNetworkGroup)
        return;
    // Membership is copied here and afterwards changed only by OnJoined, so a change made
    // elsewhere shows after the next Initialize.
    isMember = socialNetworkGroup->IsMember();
    ShowMembership();
    for (const engine::Ref<engine::ui::Label>& name : nameLabels)
        if (engine::ui::Label* label = name.get())
            label->SetText(socialNetworkGroup->Info().Name());
    SetIcons(socialNetworkIcons, socialNetworkGroup->Info().Platform(), iconType);
}

// Exactly one of the two roots is shown: the join offer for others, the link for members.
void LinkAccountPageGroupItem::ShowMembership() {
    SetShown(joinGroupRoot, !isMember);
    SetShown(linkGroupRoot, isMember);
}

// listeningJoined_ records whether the handler is attached. Two clicks before an answer thus add
// it once: the second call finds true equal to true and returns. The flag must change together
// with the subscription, or a later removal would be skipped.
void LinkAccountPageGroupItem::ListenJoined(bool listen) {
    if (!socialNetworkGroup || listeningJoined_ == listen)
        return;
    listeningJoined_ = listen;
    const auto joined = engine::MakeDelegate(this, &LinkAccountPageGroupItem::OnJoined);
    if (listen)
        socialNetworkGroup->Joined += joined;
    else
        socialNetworkGroup->Joined -= joined;
}

void LinkAccountPageGroupItem::JoinGroupClick(engine::GameObject*) {
    if (!socialNetworkGroup)
        return;
    // Listening starts before Join, so an answer raised within the call is not missed.
    ListenJoined(true);
    socialNetworkGroup->Join();
}

void LinkAccountPageGroupItem::LinkClick(engine::GameObject*) {
    if (socialNetworkGroup)
        HelpTools::OpenURL(socialNetworkGroup->Info().Url());
}

// One answer is enough, so the item stops listening at once. The id is not needed, as the event
// belongs to this item's own group.
void LinkAccountPageGroupItem::OnJoined(std::string) {
    ListenJoined(false);
    isMember = true;
    ShowMembership();
}

// ---- Page

void LinkAccountPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("wrapper", wrapper);
    f("loginItemViewPrefab", loginItemViewPrefab);
    f("logoutItemViewPrefab", logoutItemViewPrefab);
    f("groupItemViewPrefab", groupItemViewPrefab);
    f("socialButtonsAligner", socialButtonsAligner);
    f("groupsAligner", groupsAligner);
    f("btnOpenGameAccount", btnOpenGameAccount);
    f("goInstruction", goInstruction);
    f("rewardMoneyValue", rewardMoneyValue);
    f("rewardMoneyIcon", rewardMoneyIcon);
    f("spaceBetweenLoginItems", spaceBetweenLoginItems);
    f("spaceBetweenItems", spaceBetweenItems);
    f("loginStateSpecificObjects", loginStateSpecificObjects);
}

void LinkAccountPage::OpenPageStatic() {
    GUIPager::SetActivePage(PAGE_NAME, false, -1);
}

void LinkAccountPage::OpenPage(engine::GameObject*) {
    OpenPageStatic();
}

void LinkAccountPage::OnBtnOpenGameAccountPageClick(engine::GameObject*) {
    GUIPager::SetActivePage(GAME_ACCOUNT_PAGE, true, -1);
}

// Gives the resource path of a network's own group template for the current title. For a platform
// named Vkontakte and a short name "ab", the last part is "LinkAccountPageVkontakteGroupItemAB".
// MakeGroupItem falls back to the common template if nothing loads from this path.
std::string LinkAccountPage::CustomGroupItemPath(SocialPlatform platform) {
    // The title's resources folder, as the battle's templates are found under it.
    return std::string(engine::EnumName(GameData::CurInterface())) + "/GUIPrefabs/Hangar/Socials/" +
           core::Format("LinkAccountPage{0}GroupItem{1}", engine::EnumName(platform),
                        TextCase::ToUpper(GameData::InterfaceShortName()));
}

void LinkAccountPage::Start() {
    HangarPage::Start();
    if (engine::ui::Widget* account = btnOpenGameAccount.get())
        if (engine::ui::Button* button = account->GetComponent<engine::ui::Button>())
            button->clicked().Add(
                engine::MakeDelegate(this, &LinkAccountPage::OnBtnOpenGameAccountPageClick));
    Initialize();
    // The flag prevents a second subscription if Start runs again, and tells Destroy whether there
    // is one to remove.
    if (!languageListened_) {
        languageListened_ = true;
        Dispatcher::Subscribe<EventId::OnLanguageChange, &LinkAccountPage::OnLanguageChange>(this, 3);
    }
}

// Detaches the page from whatever could still call it: the account button, the items, the
// logged-in service and the dispatcher. It does not destroy the items' objects; Clear does that
// during a rebuild.
void LinkAccountPage::Destroy() {
    HangarPage::Destroy();
    if (engine::ui::Widget* account = btnOpenGameAccount.get())
        if (engine::ui::Button* button = account->GetComponent<engine::ui::Button>())
            button->clicked().Remove(
                engine::MakeDelegate(this, &LinkAccountPage::OnBtnOpenGameAccountPageClick));
    for (const engine::Ref<LinkAccountPageLoginItem>& item : loginItemViews)
        if (LinkAccountPageLoginItem* login = item.get())
            login->LoginSucceed -= engine::MakeDelegate(this, &LinkAccountPage::OnItemChanged);
    if (LinkAccountPageLogoutItem* logout = logoutItemView.get())
        logout->LogoutSucceed -= engine::MakeDelegate(this, &LinkAccountPage::OnItemChanged);
    ListenLoggedInService(false);
    if (languageListened_) {
        languageListened_ = false;
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &LinkAccountPage::OnLanguageChange>(this);
    }
}

void LinkAccountPage::Show() {
    HangarPage::Show();
    // The update does nothing while the page is inactive, so one made by an earlier Initialize may
    // have been skipped; this call catches up.
    UpdateRewardAndInstructions(false);
}

void LinkAccountPage::ProfileChanged() {
    UpdateRewardAndInstructions(false);
}

void LinkAccountPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    Initialize();
}

// Called from within an item's own event, so the rebuild destroys the very item that is raising
// it. The items therefore raise these events as their last step.
void LinkAccountPage::OnItemChanged() {
    Initialize();
}

void LinkAccountPage::ListenLoggedInService(bool listen) {
    if (!alreadyLoggedInService)
        return;
    const auto joined = engine::MakeDelegate(this, &LinkAccountPage::OnGroupJoined);
    // Removed first, so that repeated calls leave a single handler.
    alreadyLoggedInService->GroupJoined -= joined;
    if (listen)
        alreadyLoggedInService->GroupJoined += joined;
}

// Takes down all that the last Initialize made. The aligners are emptied first, so they keep no
// entries for items about to be destroyed. The game account button loses its place too, but it
// belongs to the page and is not destroyed; Initialize adds it again when it is needed.
void LinkAccountPage::Clear() {
    if (UniAlignerBase* aligner = socialButtonsAligner.get())
        aligner->Clear();
    if (UniAlignerBase* aligner = groupsAligner.get())
        aligner->Clear();
    for (const engine::Ref<LinkAccountPageLoginItem>& item : loginItemViews)
        if (LinkAccountPageLoginItem* login = item.get()) {
            // Once detached, an item on its way out can no longer start another rebuild.
            login->LoginSucceed -= engine::MakeDelegate(this, &LinkAccountPage::OnItemChanged);
            engine::Object::Destroy(login->gameObject());
        }
    loginItemViews.clear();
    for (const engine::Ref<LinkAccountPageGroupItem>& item : groupItemViews)
        if (LinkAccountPageGroupItem* group = item.get())
            engine::Object::Destroy(group->gameObject());
    groupItemViews.clear();
    if (LinkAccountPageLogoutItem* logout = logoutItemView.get()) {
        logout->LogoutSucceed -= engine::MakeDelegate(this, &LinkAccountPage::OnItemChanged);
        engine::Object::Destroy(logout->gameObject());
    }
    logoutItemView = nullptr;
}

// Rebuilds the page from nothing, so it may be called at any time and as often as needed. The
// choice between the two layouts is made anew from the services' present login state.
void LinkAccountPage::Initialize() {
    Clear();
    UpdateRewardAndInstructions(false);
    // Must come before the pointer is cleared, because without a service the call returns at once
    // and the handler would stay attached.
    ListenLoggedInService(false);
    alreadyLoggedInService = nullptr;
    // The first logged-in service in the list decides the page. If two are logged in, only the
    // earlier one gets a logout item and groups.
    for (ISocialService* service : SocialSettings::AvailableSocialServices())
        if (service->IsLoggedIn()) {
            alreadyLoggedInService = service;
            break;
        }
    // Hidden up front and shown again only in the branch without a login.
    if (engine::ui::Widget* button = btnOpenGameAccount.get())
        button->gameObject()->SetActive(false);
    if (ActivatedUpDownButton* objects = loginStateSpecificObjects.get())
        objects->SetActivated(alreadyLoggedInService != nullptr);

    if (alreadyLoggedInService) {
        // Made before the groups because both go into groupsAligner in order of creation, which
        // puts the logout item at the top.
        MakeLogoutItem(alreadyLoggedInService);
        // The list is null until the network's groups were read; the page then shows the logout
        // item alone.
        if (const auto* groups = alreadyLoggedInService->AllSocialGroups())
            for (const std::shared_ptr<SocialNetworkGroup>& group : *groups)
                MakeGroupItem(group);
        ListenLoggedInService(true);
    } else {
        if (engine::ui::Widget* button = btnOpenGameAccount.get()) {
            // The parameter is itself localized text, so it is set again on each rebuild,
            // including the one after a language change.
            for (LabelLocalizationAgent* agent :
                 button->GetComponentsInChildren<LabelLocalizationAgent>(true))
                agent->SetParameter(Localizer::GetText("lblEmail"));
            button->gameObject()->SetActive(true);
            if (UniAlignerBase* aligner = socialButtonsAligner.get())
                AddToAligner(*aligner, *button->gameObject(), 100, 100, 0);
        }
        // Vkontakte and Odnoklassniki are offered for login only when the game runs in Russian. In
        // English, a list of Vkontakte and one other network gives a single login item. The search
        // for a logged-in service above ignores the language, so a player already logged in there
        // can still log out.
        const bool russian = Localizer::Language() == Localizer::LocalizationLanguage::Russian;
        for (ISocialService* service : SocialSettings::AvailableSocialServices()) {
            const SocialPlatform platform = service->Platform();
            const bool russianNetwork =
                platform == SocialPlatform::Vkontakte || platform == SocialPlatform::Odnoklassniki;
            if (!russianNetwork || russian)
                MakeLoginItem(service);
        }
    }

    // Both layouts share this step: the one that was not built left its list empty or its item
    // null, so nothing is attached for it.
    const auto changed = engine::MakeDelegate(this, &LinkAccountPage::OnItemChanged);
    for (const engine::Ref<LinkAccountPageLoginItem>& item : loginItemViews)
        if (LinkAccountPageLoginItem* login = item.get()) {
            login->LoginSucceed -= changed;
            login->LoginSucceed += changed;
        }
    if (LinkAccountPageLogoutItem* logout = logoutItemView.get()) {
        logout->LogoutSucceed -= changed;
        logout->LogoutSucceed += changed;
    }
    // Aligned once at the end, when all items have been added.
    if (UniAlignerBase* aligner = socialButtonsAligner.get())
        aligner->Align();
    if (UniAlignerBase* aligner = groupsAligner.get())
        aligner->Align();
}

// Adds one network's login item. A template that yields no such item is logged and skipped, so the
// other networks still get theirs.
void LinkAccountPage::MakeLoginItem(ISocialService* service) {
    UniAlignerBase* aligner = socialButtonsAligner.get();
    // Without an aligner the item goes directly under the page and is not lined up.
    engine::GameObject* object =
        engine::Instantiate(loginItemViewPrefab.get(), aligner ? aligner->transform() : transform());
    LinkAccountPageLoginItem* item = object ? object->GetComponent<LinkAccountPageLoginItem>() : nullptr;
    if (!item) {
        engine::Debug::LogError("[LinkAccountPage] the login item's template makes no login item");
        return;
    }
    object->transform()->SetLocalPosition(engine::Vector3::zero());
    item->Initialize(service);
    loginItemViews.emplace_back(item);
    if (aligner)
        AddToAligner(*aligner, *object, spaceBetweenLoginItems, spaceBetweenLoginItems, -1);
}

// Moves an item into the groups' line-up; the item must not be null. Without an aligner it stays
// under the page, where it was created.
void LinkAccountPage::AppendToGroups(engine::GameObject* item) {
    UniAlignerBase* aligner = groupsAligner.get();
    if (!aligner)
        return;
    item->transform()->SetParent(aligner->transform(), false);
    item->transform()->SetLocalPosition(engine::Vector3::zero());
    // Space is added only between items: with spaceBetweenItems at 20, three items get 0, 20 and
    // 20 before them and nothing after.
    const float before = aligner->GetItemsList().empty() ? 0 : spaceBetweenItems;
    AddToAligner(*aligner, *item, before, 0, -1);
}

void LinkAccountPage::MakeLogoutItem(ISocialService* service) {
    engine::GameObject* object = engine::Instantiate(logoutItemViewPrefab.get(), transform());
    LinkAccountPageLogoutItem* item = object ? object->GetComponent<LinkAccountPageLogoutItem>() : nullptr;
    if (!item) {
        engine::Debug::LogError("[LinkAccountPage] the logout item's template makes no logout item");
        return;
    }
    AppendToGroups(object);
    item->Initialize(service);
    // Set only on success, so after a failed template it keeps the null that Clear left, and the
    // null checks elsewhere pass over it.
    logoutItemView = item;
}

// Adds one group's item; a null entry in the network's list is skipped.
void LinkAccountPage::MakeGroupItem(const std::shared_ptr<SocialNetworkGroup>& group) {
    if (!group)
        return;
    // The common template is the default. It is replaced only when the group's service asks for
    // its own and that one can be loaded.
    const engine::Template* prefab = groupItemViewPrefab.get();
    if (ISocialService* service = group->SocialService();
        service && service->CustomLinkAccountPageGroupItemPrefab())
        if (const engine::Template* custom =
                engine::Resources::LoadTemplate(CustomGroupItemPath(service->Platform())))
            prefab = custom;
    engine::GameObject* object = engine::Instantiate(prefab, transform());
    LinkAccountPageGroupItem* item = object ? object->GetComponent<LinkAccountPageGroupItem>() : nullptr;
    if (!item) {
        engine::Debug::LogError("[LinkAccountPage] the group item's template makes no group item");
        return;
    }
    AppendToGroups(object);
    item->Initialize(group);
    groupItemViews.emplace_back(item);
}

// Shows the reward hint while the profile calls for it, unless forceHide overrides that. The
// override is not stored: the next call with false goes by the profile again.
void LinkAccountPage::UpdateRewardAndInstructions(bool forceHide) {
    if (!IsActive())
        return;
    const bool shown = ProfileInfo::IsNeededToShowRewardForLinkSocial() && !forceHide;
    SetShown(goInstruction, shown);
    // The amount and icon are filled in only when they will be seen.
    if (!shown)
        return;
    ShowLinkReward(rewardMoneyValue.get(), rewardMoneyIcon.get());
}

// Either target may be null and is then passed over. When no reward is configured, both keep what
// they showed before.
void LinkAccountPage::ShowLinkReward(engine::ui::Label* value, engine::ui::SlicedSprite* icon) {
    const std::optional<ProfileInfo::Price>& reward = GameDataOptions::socialActivationReward;
    if (!reward)
        return;
    if (value) {
        value->SetText(reward->LocalizedValue());
        MiscTools::SetMoneySpecificColorIfCan(value, &*reward, -1);
    }
    if (icon)
        icon->SetSprite(reward->SpriteName());
}

void LinkAccountPage::OnGroupJoined(std::string id) {
    // The event carries only an id, so it is tested against the game's groups of both networks.
    // Joining one of them hides the hint at once, even if the profile still asks for it; joining
    // any other group changes nothing.
    if (SocialNetworkGroup::IsGameGroup("vk", id) || SocialNetworkGroup::IsGameGroup("ok", id))
        UpdateRewardAndInstructions(true);
}
