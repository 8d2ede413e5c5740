/*
 * Keeps the chat tabs' captions, flags and request badges up to date. RequestsTab subscribes on
 * waking to the count event its subclass names and passes each text to its indicator until it is
 * destroyed. Captions are put together from localized texts and the clan, friend or room at hand,
 * then written to every label of the tab. A country tab needs its room model before its caption
 * can be made, so Create stores the model first.
 */
#include "game/chat/ChatTabs.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Indicator.h"
#include "game/ui/Localizer.h"
#include "game/ui/TextCase.h"

ENGINE_REGISTER_COMPONENT(ClanTab, "ClanTab");
ENGINE_REGISTER_COMPONENT(CountryTab, "CountryTab");
ENGINE_REGISTER_COMPONENT(FriendsTab, "FriendsTab");

namespace {

void ShowOnLabels(const std::vector<engine::Ref<engine::ui::Label>>& labels, const std::string& text) {
    for (const engine::Ref<engine::ui::Label>& label : labels)
        if (engine::ui::Label* shown = label.get())
            shown->SetText(text);
}

}  // namespace

// With "0" the indicator gets an empty text; "2" or "!" would pass unchanged.
void RequestsTab::OnIndicatorTextUpdated(const std::string& text) {
    if (Indicator* marker = requestsIndicator.get())
        marker->SetValue(text == "0" ? std::string() : text);
}

void RequestsTab::Awake() {
    Tab::Awake();
    // The callback holds `this`, so OnDestroy must cut the connection before the tab is gone.
    // CountUpdated is virtual, which is why this cannot move into the constructor.
    indicatorText_ =
        CountUpdated().Subscribe([this](const std::string& text) { OnIndicatorTextUpdated(text); });
}

void RequestsTab::OnDestroy() {
    indicatorText_.Disconnect();
    Tab::OnDestroy();
}

void RequestsTab::Fields(engine::FieldVisitor& f) {
    Tab::Fields(f);
    f("requestsIndicator", requestsIndicator);
}

std::string ClanTab::LabelText() {
    const HV::Models::Clan* clan = ProfileInfo::Clan();
    // No clan and a clan without a name give the same plain caption, so no dangling ": " is shown.
    if (clan == nullptr || clan->name.empty())
        return Localizer::GetText("lblClan");
    return core::Format("{0}: {1}", Localizer::GetText("lblClan"), clan->name);
}

void ClanTab::UpdateLabels() {
    ShowOnLabels(labels, LabelText());
}

engine::Event<std::string>& ClanTab::CountUpdated() {
    return ChatManager::ClanTabIndicatorUpdated();
}

FriendsTab::FriendsTab() {
    room = TabKey::Of(HV::Models::ChatRoom::Friends);
}

void FriendsTab::ChangeLabelToFriendName(const std::string& friendName) {
    ShowOnLabels(labels, friendName.empty() ? Localizer::GetText("lblStatsFriends") : friendName);
}

engine::Event<std::string>& FriendsTab::CountUpdated() {
    return ChatManager::FriendsTabIndicatorUpdated();
}

CountryTab* CountryTab::Create(HV::Models::ChatRoom room, const engine::Template* prefab,
                               const HV::Models::Room& roomModel) {
    CountryTab* tab = Tab::Create<CountryTab>(room, prefab);
    // The base may give no tab; the caller gets that null and must check it.
    if (tab == nullptr)
        return nullptr;
    tab->roomModel_ = roomModel;
    tab->UpdateLabels();
    // Two sprites are asked for in turn: a room with code "DE" asks for "xx" and then for "de".
    tab->SetFlag("xx");
    tab->SetFlag(TextCase::ToLower(roomModel.Code));
    return tab;
}

void CountryTab::SetFlag(const std::string& spriteName) {
    for (const engine::Ref<engine::ui::Sprite>& flag : flags)
        if (engine::ui::Sprite* shown = flag.get())
            shown->SetSprite(spriteName);
}

void CountryTab::UpdateLabels() {
    // Without a room key or a model the labels keep the text they have.
    if (!roomModel_ || !room)
        return;
    ShowOnLabels(labels, Localizer::GetText("lblStats" + room->name, roomModel_->Name));
}

void CountryTab::Fields(engine::FieldVisitor& f) {
    Tab::Fields(f);
    f("flags", flags);
}
