#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/social/Player.h"
#include "game/ui/HangarPage.h"

class Avatar;

namespace Http {
class Response;
}

// The hangar window "PlayerInfo" with another player's public card, fetched from the server at each opening.
class PlayerInfo : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "PlayerInfo";

    engine::Ref<engine::ui::Label> nicknameValueLabel;
    engine::Ref<engine::ui::Label> levelValueLabel;
    engine::Ref<engine::ui::Label> statusValueLabel;
    engine::Ref<engine::ui::Label> countryValueLabel;
    engine::Ref<engine::ui::Label> regionValueLabel;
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
    engine::Ref<engine::GameObject> clanInfoBtn;
    engine::Ref<engine::GameObject> btnClose;

    static PlayerInfo* Instance();

    using HangarPage::Show;
    // Asks the server for the player's card and opens the window with it; the caller's id and name win
    // over the card's.
    void Show(int32_t playerId, const std::string& playerName);
    void Close(engine::GameObject* pressed = nullptr);
    void ShowClanInfo(engine::GameObject* pressed = nullptr);
    const HV::Models::Player& ShownPlayer() const { return player_; }

    void Awake() override;
    void OnDestroy() override;
    void Create() override;
    void Destroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnPlayerInfo(int32_t playerId, const std::string& playerName, Http::Response& response);
    void Fill(const core::JsonNode& answer, const core::JsonNode& card, int32_t playerId,
              const std::string& playerName);

    HV::Models::Player player_;
    // The shown player's clan, whose page the clan button opens.
    std::optional<HV::Models::Clan> clan_;
    std::string noDataCaption_;
};
