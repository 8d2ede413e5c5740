/*
 * Shows a scrollable column of VK friends and sends an application request to the one tapped.
 * FriendInviteListController::Fill empties the column, adds an item per user and then has the list
 * place them; from then on LateUpdate moves the column with the scroll value and switches rows on
 * and off. Items are held through engine::Ref and tested before use, since one may be destroyed
 * while the list or a pending VK answer still refers to it. Rows get their places only in
 * Reposition, which therefore has to follow the last Add.
 */
#include "game/social/FriendInvitation.h"

#include <algorithm>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Widget.h"
#include "game/social/Avatar.h"
#include "game/social/Player.h"
#include "game/social/SocialInviteBonus.h"
#include "game/social/VkSdk.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(FriendToInvite, "FriendToInvite");
ENGINE_REGISTER_COMPONENT(FriendToInviteList, "FriendToInviteList");
ENGINE_REGISTER_COMPONENT(FriendInviteListController, "FriendInviteListController");

// The picture and the label are optional, but friend_ is set in any case, because Invite takes the
// receiver's id from it.
void FriendToInvite::Init(const VkUser& vkuser) {
    if (Avatar* picture = avatar.get()) {
        picture->Init(HV::Models::Player(SocialPlatform::Vkontakte, vkuser.Id));
        picture->DownloadAvatar();
    }
    friend_ = vkuser;
    if (engine::ui::Label* label = Name.get())
        label->SetText(vkuser.FirstName + " " + vkuser.LastName);
}

float FriendToInvite::ItemHeight() const {
    if (const engine::ui::Layout* bounds = layout.get())
        return bounds->boundsMax().y - bounds->boundsMin().y;
    const engine::ui::Widget* background = bgRenderer.get();
    return background ? background->Size().y : 0.0F;
}

void FriendToInvite::Invite() {
    // The answer comes through a callback, by which time Clear may have destroyed this item, so
    // the callback holds a Ref and tests it instead of using this.
    const engine::Ref<FriendToInvite> self(this);
    VKSdk::SendRequest(
        friend_.Id,
        [self] {
            if (FriendToInvite* item = self.get())
                item->GetFuelForInvite();
        },
        [](int errorCode) {
            if (errorCode == ACCESS_DENIED)
                MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("vkInviteDisallowed"));
            else if (errorCode == FLOOD_CONTROL)
                MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("vkFloodControl"));
        });
}

void FriendToInvite::GetFuelForInvite() {
    SocialInviteBonus::Grant(this, InviteAnalyticsAction::GotViaVKAndroidInvitation);
}

void FriendToInvite::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        clicked_ = button->clicked().Subscribe([this](engine::GameObject*) { Invite(); });
}

// The click handler captures this, so the connection must not outlive the item.
void FriendToInvite::OnDestroy() {
    clicked_.Disconnect();
}

void FriendToInvite::Fields(engine::FieldVisitor& f) {
    f("Name", Name);
    f("avatar", avatar);
    f("layout", layout);
    f("bgRenderer", bgRenderer);
}

// Items already gone are skipped, but the list is emptied in any case, so that no dead entry takes
// up a row in Reposition.
void FriendToInviteList::Clear() {
    for (const engine::Ref<FriendToInvite>& item : list)
        if (FriendToInvite* friendItem = item.get())
            engine::Object::Destroy(friendItem->gameObject());
    list.clear();
}

void FriendToInviteList::Add(const VkUser& user) {
    if (FriendToInvite* item = CreateItem())
        item->Init(user);
}

// Returns null if nothing was instantiated or the prefab has no FriendToInvite; only an item with
// that component enters the list. The position set here is provisional until Reposition.
FriendToInvite* FriendToInviteList::CreateItem() {
    engine::GameObject* object = engine::Instantiate(FriendPrefab.get(), transform());
    FriendToInvite* item = object ? object->GetComponent<FriendToInvite>() : nullptr;
    if (!item)
        return nullptr;
    list.emplace_back(item);
    object->transform()->SetLocalPosition({0, 0, 0});
    object->transform()->SetLocalScale({1, 1, 1});
    return item;
}

// Measured on the prefab's prototype, not on a live row, so one height serves the whole column; it
// is 0 without a prefab or its component.
float FriendToInviteList::ItemHeight() const {
    const engine::Template* prefab = FriendPrefab.get();
    const engine::GameObject* prototype = prefab ? prefab->prototype() : nullptr;
    const FriendToInvite* item = prototype ? prototype->GetComponent<FriendToInvite>() : nullptr;
    return item ? item->ItemHeight() : 0.0F;
}

// Rows run downwards, so y is negative. With a height of 50, a gap of 8 and no start offset, the
// third row (k = 2) lies at -116, and five rows make a content length of 290, the gap after the
// last one included.
void FriendToInviteList::Reposition() {
    const float h = ItemHeight();
    for (std::size_t k = 0; k < list.size(); ++k)
        if (FriendToInvite* item = list[k].get())
            item->transform()->SetLocalPosition({0, -startOffset - (h + gap) * static_cast<float>(k), 0});
    if (engine::ui::ScrollArea* area = ScrollableArea.get())
        area->SetContentLength(startOffset + (h + gap) * static_cast<float>(list.size()));
    // Run at once, so that the new rows are scrolled and clipped without waiting for the next
    // LateUpdate.
    LateUpdate();
}

void FriendToInviteList::LateUpdate() {
    const engine::ui::ScrollArea* area = ScrollableArea.get();
    if (!area)
        return;
    const float visible = area->VisibleAreaLength();
    // With 290 of content, 100 visible and a scroll value of 0.5 the column moves up by 95.
    // Content shorter than the window gives 0, never a negative shift.
    const float offset = area->Value() * std::max(0.0F, area->ContentLength() - visible);
    const engine::Vector3 at = transform()->localPosition();
    if (at.y != offset)
        transform()->SetLocalPosition({at.x, offset, at.z});
    const float h = ItemHeight();
    for (const engine::Ref<FriendToInvite>& ref : list) {
        FriendToInvite* item = ref.get();
        if (!item)
            continue;
        const float top = item->transform()->localPosition().y + offset;
        // A row shows only if it lies wholly in the window, give or take half a unit for rounding.
        // In the example above the row at -116 has its top at -21 and its bottom at -71 and shows;
        // the one at -58 has its top at 37 and is hidden.
        const bool inWindow = top <= 0.5F && top - h >= -visible - 0.5F;
        if (item->gameObject()->activeSelf() != inWindow)
            item->gameObject()->SetActive(inWindow);
    }
}

void FriendToInviteList::Fields(engine::FieldVisitor& f) {
    f("FriendPrefab", FriendPrefab);
    f("ScrollableArea", ScrollableArea);
    f("startOffset", startOffset);
    f("gap", gap);
}

void FriendInviteListController::Fill() {
    FriendToInviteList* column = FriendsToInvite.get();
    if (!column)
        return;
    column->Clear();
    for (const VkUser& user : VkMobile::FriendsToInvite())
        column->Add(user);
    column->Reposition();
}

void FriendInviteListController::OnOkClick() {
    if (FriendToInviteList* column = FriendsToInvite.get())
        column->Clear();
    GUIPager::Back();
}

void FriendInviteListController::Awake() {
    _instance.Take(this);
    if (engine::ui::Button* button = btnOk.get())
        okClicked_ = button->clicked().Subscribe([this](engine::GameObject*) { OnOkClick(); });
}

void FriendInviteListController::OnDestroy() {
    okClicked_.Disconnect();
    _instance.Release(this);
}

void FriendInviteListController::Fields(engine::FieldVisitor& f) {
    f("FriendsToInvite", FriendsToInvite);
    f("btnOk", btnOk);
}
