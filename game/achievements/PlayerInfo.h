#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/social/Player.h"
#include "game/ui/HangarPage.h"

class ActivatedUpDownButton;
class Avatar;
class FriendsManager;
class IScoresController;
class JsonPrefs;

namespace Http {
class Response;
}

// The hangar window "PlayerInfo" with another player's public card, fetched from the server at each opening.
class PlayerInfo : public HangarPage, public engine::di::Injectable {
public:
    static constexpr char PAGE_NAME[] = "PlayerInfo";
    static constexpr char PLAYER_KEY[] = "player";
    static constexpr char EXPERIENCE_KEY[] = "experience";
    static constexpr char VEHICLES_KEY[] = "tanks";
    static constexpr char CREWS_KEY[] = "crews";
    static constexpr char FRIENDSHIP_STATUS_KEY[] = "isFriend";
    static constexpr char BATTLE_STATS_KEY[] = "battleStats";
    static constexpr char COUNTRY_KEY[] = "country";
    static constexpr char REGION_KEY[] = "region";

    engine::Ref<engine::ui::Label> nicknameValueLabel;
    engine::Ref<engine::ui::Label> levelValueLabel;
    engine::Ref<engine::ui::Label> statusValueLabel;
    engine::Ref<engine::ui::Label> countryValueLabel;
    engine::Ref<engine::ui::Label> regionValueLabel;
    engine::Ref<engine::ui::Label> tanksValueLabel;
    engine::Ref<engine::ui::Label> battlesCountValueLabel;
    engine::Ref<engine::ui::Label> maxKillsInARowValueLabel;
    engine::Ref<engine::ui::Label> shootsValueLabel;
    engine::Ref<engine::ui::Label> hitsValueLabel;
    engine::Ref<engine::ui::Label> accuracyValueLabel;
    engine::Ref<engine::ui::Label> fragsValueLabel;
    engine::Ref<engine::ui::Label> mileageValueLabel;
    engine::Ref<engine::ui::Label> deathsValueLabel;
    engine::Ref<engine::ui::Label> clanName;
    engine::Ref<engine::ui::Sprite> clanIco;
    engine::Ref<Avatar> avatar;
    engine::Ref<ActivatedUpDownButton> btnFriend;
    engine::Ref<ActivatedUpDownButton> btnUnfriend;
    engine::Ref<engine::GameObject> clanInfoBtn;
    engine::Ref<engine::ui::Label> crewValueLabel;
    engine::Ref<engine::ui::Sprite> sprStatus;
    engine::Ref<engine::GameObject> btnClose;
    // Given by the scene's installer; the process-wide ones when not.
    FriendsManager* friendsManager = nullptr;
    IScoresController* scoresController = nullptr;

    static PlayerInfo* Instance();

    using HangarPage::Show;
    // Asks the server for the player's card and opens the window with it; the caller's id and name win
    // over the card's.
    void Show(int32_t playerId, const std::string& playerName);
    void Close(engine::GameObject* pressed = nullptr);
    void ShowClanInfo(engine::GameObject* pressed = nullptr);
    // Asks the server to befriend, or to drop, the shown player; the pressed button greys at once.
    void Friend(engine::GameObject* pressed = nullptr);
    void Unfriend(engine::GameObject* pressed = nullptr);
    const HV::Models::Player& ShownPlayer() const { return player_; }
    // The shown player's experience; -1 when the card had none.
    int32_t Experience() const { return experience_; }

    // The catalogue's names of the card's ships, or of its crews, in the card's order and joined by ","; the
    // "NoData" text without any.
    std::string BuildVehiclesList(const JsonPrefs& playerInfo) const;
    std::string BuildCrewList(const JsonPrefs& playerInfo) const;

    void Inject(engine::di::Container& container) override;

    void Awake() override;
    void OnDestroy() override;
    void Create() override;
    void Destroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnPlayerInfo(int32_t playerId, const std::string& playerName, Http::Response& response);
    void Fill(const core::JsonNode& answer, const core::JsonNode& card, int32_t playerId,
              const std::string& playerName);
    void ShowFriendButtons();
    // Greys the pressed friend button at once; once the server's list has come, the other follows it.
    void ChangeFriendship(bool add);
    FriendsManager* Friends() const;

    HV::Models::Player player_;
    // The shown player's clan, whose page the clan button opens.
    std::optional<HV::Models::Clan> clan_;
    std::string noDataCaption_;
    int32_t experience_ = -1;
};
