/*
 * Fills the rows of a leaderboard page and handles clicks on them. A row's Init stores its record,
 * then sets place, score, name and look through the same setters that later changes use. The base
 * class listens to the row's click item and forwards to the virtual Clicked, which opens a menu or
 * page depending on the kind of row. Names pass through PlainName before they reach a label,
 * because labels read colour codes inside their text. Labels, sprites and menus are optional
 * references, and each is tested before use.
 */
#include "game/scores/ScoresItem.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/chat/ClansManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresMenuBehaviour.h"
#include "game/social/Avatar.h"
#include "game/social/SocialSettings.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(ScoresItem, "ScoresItem");
ENGINE_REGISTER_COMPONENT(ScoresItemPlayer, "ScoresItemPlayer");
ENGINE_REGISTER_COMPONENT(ScoresItemClan, "ScoresItemClan");
ENGINE_REGISTER_COMPONENT(ScoresItemLeagueHeader, "ScoresItemLeagueHeader");
ENGINE_REGISTER_COMPONENT(ScoresItemCreateClan, "ScoresItemCreateClan");

namespace {

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could begin only overlong forms, so
    // all of these fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    // Lead bytes above 0xF4 would encode values beyond U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Accepts null, and calls SetActive only when the state really changes.
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr && component->gameObject()->activeSelf() != shown)
        component->gameObject()->SetActive(shown);
}

std::string Grouped(int32_t number) {
    return MiscTools::GetCultureSpecificFormatOfNumber(number);
}

}  // namespace

// Copies whole characters and counts them rather than bytes, so 14 two-byte letters fit as 28
// bytes. For "^CFF0000FFAnna" the first ten bytes are skipped and "Anna" remains.
std::string ScoresItem::PlainName(std::string_view name) {
    std::string plain;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size() && characters < maxNameLength;) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A colour code of the labels: "^C" and eight hexadecimal digits.
        if (byte == '^' && i + 1 < name.size() && (name[i + 1] == 'C' || name[i + 1] == 'c')) {
            // The minimum keeps the index inside the name when a code is cut short: a trailing
            // "^CFF" moves it exactly to the end. Skipped bytes do not count towards the length
            // limit.
            i += std::min<std::size_t>(10, name.size() - i);
            continue;
        }
        const std::size_t length = SequenceLength(byte);
        // The bounds test comes first, so the loop below never reads past the end. Each following
        // byte must have the form 10xxxxxx.
        bool whole = length != 0 && i + length <= name.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        // Drops one byte, not the length its lead byte promised, so a good character after a
        // broken sequence survives: the bytes E2 41 give "A".
        if (!whole || byte < 0x20 || byte == 0x7F) {
            ++i;
            continue;
        }
        plain.append(name.substr(i, length));
        i += length;
        ++characters;
    }
    return plain;
}

std::string ScoresItem::ColorCode(engine::Color color) {
    return HelpTools::To2DToolKitColorFormatString(color, "^C");
}

// The stored value may lie outside the scroll range, for instance for rows near an end of the
// list; 1.2 is read as 1.
float ScoresItem::ScrollPosition() const {
    return std::clamp(scrollPosition, 0.0f, 1.0f);
}

// Both components are optional. One subscription serves every kind of row, because the handler
// calls the virtual Clicked.
void ScoresItem::Awake() {
    layout_ = gameObject()->GetComponent<engine::ui::Layout>();
    uiItem_ = gameObject()->GetComponent<engine::ui::UIItem>();
    if (engine::ui::UIItem* item = uiItem_.get())
        item->onClick().Add(engine::MakeDelegate(this, &ScoresItem::OnUiItemClicked));
}

engine::ui::UIItem* ScoresItem::UiItem() const {
    return uiItem_.get();
}

// Removes the delegate added in Awake, which has to name the same object and method to match. An
// override must call this, or the click item keeps a delegate to a destroyed row.
void ScoresItem::OnDestroy() {
    if (engine::ui::UIItem* item = uiItem_.get())
        item->onClick().Remove(engine::MakeDelegate(this, &ScoresItem::OnUiItemClicked));
}

void ScoresItem::Fields(engine::FieldVisitor& f) {
    f("place", place);
    f("colorNamePlace", colorNamePlace);
    f("colorName", colorName);
    f("deltaParent", deltaParent);
    f("lblDelta", lblDelta);
}

// The record is stored first, because the setters below read it to build the name and to tell
// whether this is the own row. By the time the avatar is loaded, UpdateNameLabel has replaced the
// stored nickname with its plain form.
ScoresItemPlayer* ScoresItemPlayer::Init(HV::Models::Player player, int32_t value, const std::string& code,
                                         ScoresMenuBehaviourPlayer* menu) {
    player_ = std::move(player);
    if (engine::GameObject* delta = deltaParent.get())
        delta->SetActive(false);
    SetPlace(value);
    SetScore(player_.Score());
    SetCountryCode(code);
    UpdateNameLabel(player_.NickName());
    ShowPlayerState();
    LoadAvatar(player_);
    scoresMenuBehaviourPlayer = menu;
    return this;
}

// Takes over three values of a newer record and leaves name, score and place as Init set them.
void ScoresItemPlayer::UpdateData(const HV::Models::Player& player) {
    player_.SetLastActivityTimestamp(player.LastActivityTimestamp());
    player_.SetIsVip(player.IsVip());
    player_.SetSocial(player.Social());
    ShowPlayerState();
    // Other players' rows reload their picture on each update; the own row does so only while a
    // social login is active, and otherwise keeps the one it has.
    if (!IsHighlightedItem() || SocialSettings::IsLoggedIn())
        LoadAvatar(player);
}

void ScoresItemPlayer::LoadAvatar(const HV::Models::Player& player) {
    if (Avatar* picture = avatar.get()) {
        picture->Init(player);
        picture->DownloadAvatar();
    }
}

void ScoresItemPlayer::Clicked() {
    if (ScoresMenuBehaviourPlayer* menu = scoresMenuBehaviourPlayer.get())
        menu->ShowContextMenu(UiItem(), RowLayout(), player_);
}

// Runs on Init, on UpdateData and on each VIP event, so the subscription is guarded by a flag and
// made once. A row without a visualizer returns before that and never subscribes.
void ScoresItemPlayer::ShowPlayerState() {
    PlayerStateVisualizer* look = playerStateVisualizer.get();
    if (look == nullptr)
        return;
    look->SetState(static_cast<PlayerVisualState>(GetPlayerState()));
    if (IsHighlightedItem() && !vipSubscribed_) {
        vipSubscribed_ = true;
        Dispatcher::Subscribe<EventId::VipStatusUpdated, &ScoresItemPlayer::OnVipStatusUpdated>(this, 3);
    }
}

void ScoresItemPlayer::OnVipStatusUpdated(EventInfo_B&) {
    ShowPlayerState();
}

// The dispatcher holds a handler bound to this row, so it must be removed before the row goes
// away. Rows that never subscribed skip this.
void ScoresItemPlayer::OnDestroy() {
    ScoresItem::OnDestroy();
    if (vipSubscribed_)
        Dispatcher::Unsubscribe<EventId::VipStatusUpdated, &ScoresItemPlayer::OnVipStatusUpdated>(this);
    vipSubscribed_ = false;
}

// Keeps the code as given for CountryCode, while the flag uses the lowered sprite name. An empty
// code hides the flag, and a later code shows it again.
void ScoresItemPlayer::SetCountryCode(const std::string& code) {
    countryCode_ = code;
    if (engine::ui::Sprite* flag = sprFlag.get()) {
        const std::optional<std::string> sprite = FlagSpriteName(code);
        SetShown(flag, sprite.has_value());
        if (sprite)
            flag->SetSprite(*sprite);
    }
}

std::optional<std::string> ScoresItemPlayer::FlagSpriteName(const std::string& code) {
    if (code.empty())
        return std::nullopt;
    std::string lower = code;
    // Lowers ASCII letters by hand, so the result does not depend on the locale: "DE" becomes
    // "de", and "UNKNOWN" ends as "xx".
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower == "unknown" ? std::string("xx") : lower;
}

// Self and Vip are combined as bits. The own row asks the live profile instead of its record,
// which is why a VIP event is enough to refresh it.
int32_t ScoresItemPlayer::GetPlayerState() const {
    if (IsHighlightedItem()) {
        return static_cast<int32_t>(PlayerVisualState::Self) |
               (ProfileInfo::IsPlayerVIP() ? static_cast<int32_t>(PlayerVisualState::Vip) : 0);
    }
    return static_cast<int32_t>(player_.IsVip() ? PlayerVisualState::Vip : PlayerVisualState::None);
}

// The place is stored before the label is built, because UpdateNameLabel reads it from the field.
void ScoresItemPlayer::SetPlace(int32_t value) {
    ScoresItem::SetPlace(value);
    if (placeLabelIsInNameLabel)
        UpdateNameLabel(player_.NickName());
    else if (engine::ui::Label* label = placeLabel.get())
        label->SetText(ColorCode(colorNamePlace) + Grouped(value));
}

// Id 0 never counts as the own row, even when the profile's id is 0 as well. The flag set by
// SetIsHighlightedItem has no effect on player rows.
bool ScoresItemPlayer::IsHighlightedItem() const {
    return player_.Id() != 0 && player_.Id() == ProfileInfo::profileId;
}

// Writes the plain name back into the record even without a label, so the context menu receives it
// too.
void ScoresItemPlayer::UpdateNameLabel(const std::string& nickName) {
    const std::string name = PlainName(nickName);
    player_.SetNickName(name);
    engine::ui::Label* label = nameLabel.get();
    if (label == nullptr)
        return;
    // Place 3 and "Anna" show as "3. Anna". The number has the place colour; the dot already has
    // the name colour, since the second code stands before it.
    if (placeLabelIsInNameLabel) {
        label->SetText(core::Format("{0}{1}{2}. {3}", ColorCode(colorNamePlace), Grouped(place),
                                    ColorCode(colorName), name));
    } else {
        label->SetText(ColorCode(colorName) + name);
    }
}

// A missing score is stored as missing but leaves the label's text untouched.
void ScoresItemPlayer::SetScore(std::optional<int32_t> value) {
    score_ = value;
    if (engine::ui::Label* label = scoreLabel.get(); label != nullptr && value)
        label->SetText(Grouped(*value));
}

void ScoresItemPlayer::Fields(engine::FieldVisitor& f) {
    ScoresItem::Fields(f);
    f("placeLabelIsInNameLabel", placeLabelIsInNameLabel);
    f("placeLabel", placeLabel);
    f("nameLabel", nameLabel);
    f("sprFlag", sprFlag);
    f("scoreLabel", scoreLabel);
    f("playerStateVisualizer", playerStateVisualizer);
    f("avatar", avatar);
}

// The row keeps its own copy of the clan. Its name is cleaned before SetPlace, which may already
// build the label from it.
ScoresItemClan* ScoresItemClan::Init(const HV::Models::Clan& clan, int32_t value,
                                     ScoresMenuBehaviourClan* menu) {
    clan_ = clan;
    scoresMenuBehaviourClan = menu;
    clan_.name = PlainName(clan.name);
    SetPlace(value);
    SetScore(clan_.score);
    UpdateNameLabel(clan_.name);
    // A clan without an image keeps the template's sprite.
    if (engine::ui::Sprite* image = sprClanImage.get(); image != nullptr && !clan_.image.empty())
        image->SetSprite(clan_.image);
    if (ClanStateVisualizer* look = clanStateVisualizer.get())
        look->SetState(static_cast<ClanVisualState>(GetClanState()));
    return this;
}

void ScoresItemClan::Clicked() {
    if (ScoresMenuBehaviourClan* menu = scoresMenuBehaviourClan.get())
        menu->ShowContextMenu(UiItem(), RowLayout(), clan_);
}

int32_t ScoresItemClan::GetClanState() const {
    return IsHighlightedItem() ? 2 : 1;
}

void ScoresItemClan::SetPlace(int32_t value) {
    ScoresItem::SetPlace(value);
    if (placeLabelIsInNameLabel)
        UpdateNameLabel(clan_.name);
    else if (engine::ui::Label* label = placeLabel.get())
        label->SetText(ColorCode(colorNamePlace) + Grouped(value));
}

// Clan returns null for a player without a clan, and then no clan row is highlighted.
bool ScoresItemClan::IsHighlightedItem() const {
    const HV::Models::Clan* own = ProfileInfo::Clan();
    return own != nullptr && own->id == clan_.id;
}

// Unlike the player row, this changes just the label; the stored name stays as Init cleaned it.
void ScoresItemClan::UpdateNameLabel(const std::string& name) {
    engine::ui::Label* label = nameLabel.get();
    if (label == nullptr)
        return;
    const std::string plain = PlainName(name);
    // Here the dot is written before the second colour code, so it takes the place colour.
    if (placeLabelIsInNameLabel)
        label->SetText(ColorCode(colorNamePlace) + Grouped(place) + ". " + ColorCode(colorName) + plain);
    else
        label->SetText(ColorCode(colorName) + plain);
}

void ScoresItemClan::SetScore(std::optional<int32_t> value) {
    score_ = value;
    if (engine::ui::Label* label = scoreLabel.get(); label != nullptr && value)
        label->SetText(Grouped(*value));
}

void ScoresItemClan::Fields(engine::FieldVisitor& f) {
    ScoresItem::Fields(f);
    f("placeLabelIsInNameLabel", placeLabelIsInNameLabel);
    f("placeLabel", placeLabel);
    f("nameLabel", nameLabel);
    f("scoreLabel", scoreLabel);
    f("sprClanImage", sprClanImage);
    f("clanStateVisualizer", clanStateVisualizer);
}

// Set leaguesSettings before calling this, since the cup's colour is read here. The text key is
// built from the league's enum name: Gold gives "lblGoldLeague".
ScoresItemLeagueHeader* ScoresItemLeagueHeader::Init(HV::Models::League value) {
    league = value;
    if (engine::ui::Label* label = lblLeagueHeader.get())
        label->SetText(Localizer::GetText(core::Format("lbl{0}League", engine::EnumName(league))));
    else
        engine::Debug::Log("lblLeagueHeader is null");
    if (engine::ui::Sprite* cup = leagueCupSprite.get()) {
        // The cup is recoloured only if leagues are enabled, settings are present and they hold a
        // colour for this league; otherwise it keeps the template's colour.
        if (HV::Models::Leagues::Enabled() && leaguesSettings != nullptr)
            if (const std::optional<engine::Color> color = leaguesSettings->CupColor(league))
                cup->SetColor(*color);
    } else {
        engine::Debug::Log("leagueCupSprite is null");
    }
    return this;
}

// Goes through the current controller, and does nothing when there is none.
void ScoresItemLeagueHeader::Clicked() {
    if (IScoresController* scores = ScoresController::Instance())
        scores->ShowWeeklyAwardsInfoPage(league);
}

void ScoresItemCreateClan::Clicked() {
    if (ClansManager* clans = ClansManager::Instance())
        clans->OpenClansWebPage();
}

void ScoresItemLeagueHeader::Fields(engine::FieldVisitor& f) {
    ScoresItem::Fields(f);
    f("lblLeagueHeader", lblLeagueHeader);
    f("leagueCupSprite", leagueCupSprite);
}
