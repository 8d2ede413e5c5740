#pragma once

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/chat/ChatPage.h"
#include "game/chat/Platoon.h"
#include "game/core/bus/fwd.h"

class LabelLocalizationAgent;

// Tells that a player set up a platoon on a map; the creator's name opens the player menu.
class ChatItemPlatoonCreated : public ChatItem {
public:
    // Its text names the map through its one parameter.
    engine::Ref<LabelLocalizationAgent> platoonCreatedLabel;
    engine::Ref<engine::ui::UIItem> platoonCreatorUiItem;

    const HV::Platoons::Models::Platoon& CreatedPlatoon() const { return createdPlatoon_; }
    ChatItemPlatoonCreated* Init(const HV::Platoons::Models::Platoon& platoon);
    // The announcement as a person reads it: the creator's name and the label's text.
    std::string Text() const;

    void OnCreated() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void UpdateText();
    void OnLanguageChange(EventInfo_SimpleEvent&);

    HV::Platoons::Models::Platoon createdPlatoon_;
    engine::Connection creatorClick_;
};

// The friends page's form: the entry also opens the private chat with the creator.
class ChatItemPlatoonCreatedFriendsPage : public ChatItemPlatoonCreated {
public:
    engine::Ref<engine::ui::UIItem> friendLastMessageUiItem;

    void OnCreated() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Connection friendClick_;
};
