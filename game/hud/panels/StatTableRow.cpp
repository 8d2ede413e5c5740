/*
 * Writes one player's figures into the widgets of a table row and runs its button for friend
 * requests. Most widgets are optional, and the setters skip those that are absent. The name must
 * be set before the clan, since the clan may be appended to it, and profileId must be known before
 * the row is enabled, because OnEnable decides about the button from it.
 */
#include "game/hud/panels/StatTableRow.h"

#include <cstdlib>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/InlineText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/panels/StatTable.h"
#include "game/social/FriendsManager.h"
#include "game/social/Player.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(StatTableRow, "StatTableRow");

namespace {

// Switches the whole game object, not just the component, and accepts null for an optional widget.
void ShowObject(engine::Component* component, bool shown) {
    if (component)
        component->gameObject()->SetActive(shown);
}

}  // namespace

void StatTableRow::Fields(engine::FieldVisitor& f) {
    f("lblRank", lblRank);
    f("lblPlayerName", lblPlayerName);
    f("lblScore", lblScore);
    f("lblKills", lblKills);
    f("lblDeaths", lblDeaths);
    f("sprPremiumIcon", sprPremiumIcon);
    f("sprFlag", sprFlag);
    f("sprKiller", sprKiller);
    f("lblPlayerNameMaxWidth", lblPlayerNameMaxWidth);
    f("btnAddToFriends", btnAddToFriends);
    f("clanNameColor", clanNameColor);
    f("clanNameFormatString", clanNameFormatString);
    f("lblClanName", lblClanName);
    f("lblClanNameMaxWidth", lblClanNameMaxWidth);
    f("interlacedBackgrounds", interlacedBackgrounds);
    f("hideThisBgInTeamMode", hideThisBgInTeamMode);
    f("sprGoldRushLeader", sprGoldRushLeader);
}

void StatTableRow::Awake() {
    // These four labels are required. If one is absent, setUp is not set here and the optional
    // widgets below are left as they were.
    if (!lblPlayerName || !lblScore || !lblKills || !lblDeaths) {
        engine::Debug::LogError("Not enough data in StatTableRow. Disabled. (" + gameObject()->name() + ")");
        return;
    }
    setUp = true;
    if (engine::ui::Label* clan = lblClanName.get())
        clan->SetText("");
    ShowObject(sprKiller.get(), false);
    if (engine::GameObject* background = hideThisBgInTeamMode.get()) {
        // The mode is looked up once, here; with no battle controller yet, the background stays as
        // it is.
        const BattleController* battle = BattleController::Instance();
        if (battle && battle->IsTeamMode())
            background->SetActive(false);
    }
    // Starts hidden; OnEnable brings it back when the conditions hold.
    if (engine::GameObject* button = btnAddToFriends.get())
        button->SetActive(false);
}

void StatTableRow::OnEnable() {
    engine::GameObject* button = btnAddToFriends.get();
    const FriendsManager* friends = FriendsManager::Instance();
    // The button belongs to the result screen only, outside the tutorials, and only for a profile
    // the friends manager accepts. A press is bound only when the button is shown.
    if (!button || StatTable::GetState() != StatTable::TableState::BattleEnd ||
        ProfileInfo::TutorialIndex() == 1 || ProfileInfo::IsBattleTutorial() || !friends ||
        !friends->CanShowAddToFriendsButton(profileId))
        return;
    button->SetActive(true);
    BindAddToFriends(true);
}

void StatTableRow::OnDisable() {
    BindAddToFriends(false);
}

void StatTableRow::BindAddToFriends(bool bind) {
    // The delegate is built anew on each call, so taking it off relies on delegates with the same
    // object and method comparing equal.
    const auto press = engine::MakeDelegate(this, &StatTableRow::OnAddToFriendsPress);
    // Taken off first, so that a row enabled again holds one binding.
    engine::ui::BindClick(btnAddToFriends.get(), press, false);
    if (bind)
        engine::ui::BindClick(btnAddToFriends.get(), press, true);
}

void StatTableRow::OnAddToFriends() {
    // Hidden before anything else, so one showing of the button yields at most one request.
    if (engine::GameObject* button = btnAddToFriends.get())
        button->SetActive(false);
    // No request is made for a bot: the player just gets a message with its name and a time formed
    // from the friends update interval.
    if (isBot) {
        MessageBox::Show(
            MessageBox::Type::Info,
            Localizer::GetText(
                "ChatSentRequestToAddAsFriend", PlayerName(),
                Clock::GetTimerString(static_cast<int64_t>(FriendsManager::friendsUpdateInterval), true)));
        return;
    }
    if (FriendsManager* friends = FriendsManager::Instance())
        friends->AddToFriends(HV::Models::Player(profileId, PlayerName()));
}

// Reads the name back from the label, so a clan appended by SetClanName is part of the result.
std::string StatTableRow::PlayerName() const {
    const engine::ui::Label* label = lblPlayerName.get();
    return label ? label->text() : std::string();
}

void StatTableRow::SetPlayerName(const std::string& value) {
    engine::ui::Label* label = lblPlayerName.get();
    if (!label)
        return;
    // The text goes in first because the clamp works on the label's content. This replaces the
    // whole text, including an appended clan.
    label->SetText(value);
    HelpTools::ClampLabelText(label, lblPlayerNameMaxWidth);
}

// With a clan label, the clan goes there without a colour prefix, and an empty one clears it.
// Without that label, the coloured clan is added to the name and the two together are clamped to
// the name's width. Appending is not idempotent: a second call adds the clan again unless
// SetPlayerName runs in between.
void StatTableRow::SetClanName(const std::string& value) {
    const std::string clan = WithoutColorCodes(value);
    if (engine::ui::Label* label = lblClanName.get()) {
        label->SetText(clan.empty() ? std::string()
                                    : core::Format(clanNameFormatString, std::string(), clan));
        if (!clan.empty())
            HelpTools::ClampLabelText(label, lblClanNameMaxWidth);
        return;
    }
    if (clan.empty())
        return;
    SetPlayerName(PlayerName() + core::Format(clanNameFormatString,
                                              HelpTools::To2DToolKitColorFormatString(clanNameColor, "^C"),
                                              clan));
}

// The null check matters for the rank above all, as Awake does not require lblRank.
void StatTableRow::ShowNumber(engine::ui::Label* label, int32_t value) {
    if (label)
        label->SetText(std::to_string(value));
}

void StatTableRow::SetScore(int32_t value) {
    ShowNumber(lblScore.get(), value);
}

void StatTableRow::SetKills(int32_t value) {
    ShowNumber(lblKills.get(), value);
}

void StatTableRow::SetDeaths(int32_t value) {
    ShowNumber(lblDeaths.get(), value);
}

void StatTableRow::SetRank(int32_t value) {
    ShowNumber(lblRank.get(), value);
}

void StatTableRow::SetPremium(bool value) {
    ShowObject(sprPremiumIcon.get(), value);
}

void StatTableRow::SetFlag(const std::string& value) {
    // An empty code falls back to the sprite "xx", so SetSprite is not given an empty name.
    if (engine::ui::Sprite* flag = sprFlag.get())
        flag->SetSprite(value.empty() ? std::string("xx") : value);
}

void StatTableRow::SetFlag(PlayerStat* stat) {
    // The picture is changed before the sprite is shown, so the flag of an earlier player does not
    // appear. With no stat, or a player hiding the flag, only the visibility changes.
    if (stat && !stat->IsHidingFlag()) {
        SetFlag(stat->CountryCode());
        ShowObject(sprFlag.get(), true);
    } else {
        ShowObject(sprFlag.get(), false);
    }
}

void StatTableRow::SetIsOffender(bool value) {
    // Skipping an equal value is right only while the sprite agrees with isOffender, so later
    // changes to its visibility should go through this method.
    if (value == isOffender)
        return;
    isOffender = value;
    ShowObject(sprKiller.get(), value);
}

void StatTableRow::SetupInterlacedBackgrounds(int num) {
    // Even numbers, 0 included, activate the background and odd ones do not, which makes
    // neighbouring rows alternate; the sign has no effect.
    if (ActivatedUpDownButton* background = interlacedBackgrounds.get())
        background->SetActivated(std::abs(num) % 2 == 0);
}
