/*
 * Shows a chat entry announcing a created platoon, with the map's localized name filled into its
 * label. Init stores the platoon and writes the text, and a language change writes it again from
 * that stored copy. OnCreated makes the click and language subscriptions and OnDestroy undoes
 * them. The friends page form adds a second click target, subscribing after the base and
 * disconnecting before it.
 */
#include "game/chat/ChatItemPlatoonCreated.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(ChatItemPlatoonCreated, "ChatItemPlatoonCreated");
ENGINE_REGISTER_COMPONENT(ChatItemPlatoonCreatedFriendsPage, "ChatItemPlatoonCreatedFriendsPage");

namespace {
constexpr int EVENT_PRIORITY = 3;
}  // namespace

void ChatItemPlatoonCreated::OnCreated() {
    ChatItem::OnCreated();
    // The creator item is optional: without it the entry still shows its text but has no player
    // menu.
    if (engine::ui::UIItem* creator = platoonCreatorUiItem.get())
        creatorClick_ = creator->onClick().Subscribe([this] { ShowPlayerMenu(platoonCreatorUiItem.get()); });
    Dispatcher::Subscribe<EventId::OnLanguageChange, &ChatItemPlatoonCreated::OnLanguageChange>(
        this, EVENT_PRIORITY);
}

void ChatItemPlatoonCreated::OnDestroy() {
    // The click handler captures this, so the connection must not outlive the entry.
    creatorClick_.Disconnect();
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &ChatItemPlatoonCreated::OnLanguageChange>(this);
}

ChatItemPlatoonCreated* ChatItemPlatoonCreated::Init(const HV::Platoons::Models::Platoon& platoon) {
    // Stored before UpdateText, which reads the map name from the member rather than from the
    // argument.
    createdPlatoon_ = platoon;
    ChatItem::Init(platoon.Player);
    UpdateText();
    return this;
}

void ChatItemPlatoonCreated::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateText();
}

// A map without a name in this language leaves the label's previous parameter.
void ChatItemPlatoonCreated::UpdateText() {
    const std::string map = Localizer::GetText(createdPlatoon_.MapName);
    if (LabelLocalizationAgent* label = platoonCreatedLabel.get(); label && !map.empty())
        label->SetParameter(map);
}

// The label's text as it shows once its page is: a hidden page's labels are filled when they wake.
std::string ChatItemPlatoonCreated::Text() const {
    // Without a label the result is the nickname followed by a single space.
    return player_.NickName() + " " + (platoonCreatedLabel ? platoonCreatedLabel->locString : std::string());
}

void ChatItemPlatoonCreated::Fields(engine::FieldVisitor& f) {
    ChatItem::Fields(f);
    f("platoonCreatedLabel", platoonCreatedLabel);
    f("platoonCreatorUiItem", platoonCreatorUiItem);
}

void ChatItemPlatoonCreatedFriendsPage::OnCreated() {
    ChatItemPlatoonCreated::OnCreated();
    if (engine::ui::UIItem* entry = friendLastMessageUiItem.get())
        friendClick_ = entry->onClick().Subscribe([this] { OpenChatWithPlayer(); });
}

void ChatItemPlatoonCreatedFriendsPage::OnDestroy() {
    friendClick_.Disconnect();
    ChatItemPlatoonCreated::OnDestroy();
}

void ChatItemPlatoonCreatedFriendsPage::Fields(engine::FieldVisitor& f) {
    ChatItemPlatoonCreated::Fields(f);
    // The base has already visited its own two fields, so only the added one is named here.
    f("friendLastMessageUiItem", friendLastMessageUiItem);
}
