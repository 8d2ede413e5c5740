#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/ui/PlayerStateVisualizer.h"
#include "game/core/bus/fwd.h"
#include "game/data/Clan.h"
#include "game/data/League.h"
#include "game/data/LeaguesSettings.h"
#include "game/social/Player.h"

class IScoresController;
class Avatar;
class ScoresMenuBehaviourPlayer;
class ScoresMenuBehaviourClan;

// A row of a leaderboard page: its place (1 is the top; 0 until set) and the scroll value that centres it.
class ScoresItem : public engine::Script {
public:
    int32_t place = 0;
    float scrollPosition = 0;
    engine::Color colorNamePlace = engine::Color::white();
    engine::Color colorName = engine::Color::white();
    engine::Ref<engine::GameObject> deltaParent;
    engine::Ref<engine::ui::Label> lblDelta;

    // A name from the server as the rows show it: no colour codes or control characters, at most
    // `maxNameLength` characters.
    static constexpr std::size_t maxNameLength = 14;
    static std::string PlainName(std::string_view name);
    // "^C" and the colour as RRGGBBAA.
    static std::string ColorCode(engine::Color color);

    virtual int32_t Place() const { return place; }
    virtual void SetPlace(int32_t value) { place = value; }
    virtual bool IsHighlightedItem() const { return isHighlightedItem_; }
    virtual void SetIsHighlightedItem(bool value) { isHighlightedItem_ = value; }
    virtual void UpdateNameLabel(const std::string&) {}
    float ScrollPosition() const;
    engine::ui::Layout* RowLayout() const { return layout_.get(); }
    // The row's own click item; a click on it runs Clicked.
    engine::ui::UIItem* UiItem() const;
    // What a click on the row does; nothing on a plain row.
    virtual void Clicked() {}

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnUiItemClicked() { Clicked(); }

    bool isHighlightedItem_ = false;
    engine::Ref<engine::ui::Layout> layout_;
    engine::Ref<engine::ui::UIItem> uiItem_;
};

// Rows that show a score.
class ICanHazScore {
public:
    virtual ~ICanHazScore() = default;
    virtual std::optional<int32_t> Score() const = 0;
    virtual void SetScore(std::optional<int32_t> value) = 0;
};

class ScoresItemPlayer : public ScoresItem, public ICanHazScore {
public:
    bool placeLabelIsInNameLabel = true;
    engine::Ref<engine::ui::Label> placeLabel;
    engine::Ref<engine::ui::Label> nameLabel;
    engine::Ref<engine::ui::Sprite> sprFlag;
    engine::Ref<engine::ui::Label> scoreLabel;
    engine::Ref<PlayerStateVisualizer> playerStateVisualizer;
    engine::Ref<Avatar> avatar;
    // The menu a click opens; none offers no menu.
    engine::Ref<ScoresMenuBehaviourPlayer> scoresMenuBehaviourPlayer;

    ScoresItemPlayer* Init(HV::Models::Player player, int32_t place, const std::string& countryCode,
                           ScoresMenuBehaviourPlayer* menu = nullptr);
    // The last activity, the social account and the VIP flag of the given record.
    void UpdateData(const HV::Models::Player& player);
    const HV::Models::Player& Player() const { return player_; }
    const std::string& CountryCode() const { return countryCode_; }
    void SetCountryCode(const std::string& code);
    // The flag's sprite for a country code: none for no code, "xx" for an unknown one.
    static std::optional<std::string> FlagSpriteName(const std::string& code);
    // Self for the player's own row, with Vip by the profile; Vip by the record for the others.
    int32_t GetPlayerState() const;

    void SetPlace(int32_t value) override;
    bool IsHighlightedItem() const override;
    void UpdateNameLabel(const std::string& nickName) override;
    std::optional<int32_t> Score() const override { return score_; }
    void SetScore(std::optional<int32_t> value) override;
    // Opens the player menu for this row's player.
    void Clicked() override;

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Binds the avatar to the player and asks for its picture.
    void LoadAvatar(const HV::Models::Player& player);
    // Shows the look of GetPlayerState; the own row follows the VIP status from then on.
    void ShowPlayerState();
    void OnVipStatusUpdated(EventInfo_B&);

    bool vipSubscribed_ = false;
    HV::Models::Player player_;
    std::optional<int32_t> score_;
    std::string countryCode_;
};

class ScoresItemClan : public ScoresItem, public ICanHazScore {
public:
    bool placeLabelIsInNameLabel = true;
    engine::Ref<engine::ui::Label> placeLabel;
    engine::Ref<engine::ui::Label> nameLabel;
    engine::Ref<engine::ui::Label> scoreLabel;
    engine::Ref<engine::ui::Sprite> sprClanImage;
    engine::Ref<ClanStateVisualizer> clanStateVisualizer;
    engine::Ref<ScoresMenuBehaviourClan> scoresMenuBehaviourClan;

    ScoresItemClan* Init(const HV::Models::Clan& clan, int32_t place,
                         ScoresMenuBehaviourClan* menu = nullptr);
    const HV::Models::Clan& Clan() const { return clan_; }
    // Self (2) for the player's own clan, else None (1).
    int32_t GetClanState() const;

    void SetPlace(int32_t value) override;
    bool IsHighlightedItem() const override;
    void UpdateNameLabel(const std::string& name) override;
    std::optional<int32_t> Score() const override { return score_; }
    void SetScore(std::optional<int32_t> value) override;
    // Opens the clan menu for this row's clan.
    void Clicked() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    HV::Models::Clan clan_;
    std::optional<int32_t> score_;
};

// The row between two leagues of a page.
class ScoresItemLeagueHeader : public ScoresItem {
public:
    engine::Ref<engine::ui::Label> lblLeagueHeader;
    engine::Ref<engine::ui::Sprite> leagueCupSprite;
    HV::Models::League league = HV::Models::League::None;
    // The project's league colours; none leaves the cup as the template has it.
    const HV::Models::Leagues::Settings* leaguesSettings = nullptr;

    ScoresItemLeagueHeader* Init(HV::Models::League value);
    // Opens the weekly awards' information on this league.
    void Clicked() override;

    void Fields(engine::FieldVisitor& f) override;
};

// The row that invites a player without a clan to found one.
class ScoresItemCreateClan : public ScoresItem {
public:
    // Opens the clans' web page.
    void Clicked() override;
};
