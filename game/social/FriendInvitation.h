#pragma once

#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/social/VkMobile.h"

class Avatar;

// One VK friend who may be invited: a tap sends the VK application request, and a sent one earns the
// invitation's fuel while the profile offers it.
class FriendToInvite : public engine::Script {
public:
    // The VK answers that the player is told of.
    static constexpr int ACCESS_DENIED = 15;
    static constexpr int FLOOD_CONTROL = 9;

    engine::Ref<engine::ui::Label> Name;
    engine::Ref<Avatar> avatar;
    engine::Ref<engine::ui::Layout> layout;
    engine::Ref<engine::ui::Widget> bgRenderer;

    void Init(const VkUser& vkuser);
    const VkUser& Friend() const { return friend_; }
    // The layout's height, else the background's.
    float ItemHeight() const;
    void Invite();
    void GetFuelForInvite();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    VkUser friend_;
    engine::Connection clicked_;
};

// The column of friends on the invitation page.
class FriendToInviteList : public engine::Script {
public:
    engine::Ref<engine::Template> FriendPrefab;
    engine::Ref<engine::ui::ScrollArea> ScrollableArea;
    float startOffset = 0;
    float gap = 8;

    const std::vector<engine::Ref<FriendToInvite>>& List() const { return list; }
    void Clear();
    void Add(const VkUser& user);
    void Reposition();
    FriendToInvite* CreateItem();

    // The column moves by the scroll value, and a friend outside the window is not drawn.
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    float ItemHeight() const;

    std::vector<engine::Ref<FriendToInvite>> list;
};

// The page "VkFriendInvitation": the friends VK offers for an invitation.
class FriendInviteListController : public engine::Script {
public:
    static constexpr char PAGE_NAME[] = "VkFriendInvitation";

    engine::Ref<FriendToInviteList> FriendsToInvite;
    engine::Ref<engine::ui::Button> btnOk;

    static FriendInviteListController* Instance() { return _instance; }
    // The list again from VkMobile::FriendsToInvite, in its order.
    void Fill();
    void OnOkClick();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Connection okClicked_;

    static constexpr core::InstanceSlot<FriendInviteListController> _instance{};
};
