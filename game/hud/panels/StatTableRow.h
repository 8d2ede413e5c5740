#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/ui/InlineText.h"
#include "engine/ui/fwd.h"

class ActivatedUpDownButton;
class PlayerStat;

// One line of the score table: rank, name (with the clan), score, kills and deaths, and the marks of a VIP,
// the country, the last offender and the gold-rush leader.
class StatTableRow : public engine::Script {
public:
    engine::Ref<engine::ui::Label> lblRank;
    engine::Ref<engine::ui::Label> lblPlayerName;
    engine::Ref<engine::ui::Label> lblScore;
    engine::Ref<engine::ui::Label> lblKills;
    engine::Ref<engine::ui::Label> lblDeaths;
    engine::Ref<engine::ui::SlicedSprite> sprPremiumIcon;
    engine::Ref<engine::ui::Sprite> sprFlag;
    engine::Ref<engine::ui::Sprite> sprKiller;
    float lblPlayerNameMaxWidth = 400;
    engine::Ref<engine::GameObject> btnAddToFriends;
    engine::Color clanNameColor{1, 1, 0.09F, 1};
    std::string clanNameFormatString = " {0}[{1}]";
    engine::Ref<engine::ui::Label> lblClanName;
    float lblClanNameMaxWidth = 400;
    engine::Ref<ActivatedUpDownButton> interlacedBackgrounds;
    engine::Ref<engine::GameObject> hideThisBgInTeamMode;
    engine::Ref<engine::ui::SlicedSprite> sprGoldRushLeader;

    std::string PlayerName() const;
    void SetPlayerName(const std::string& value);
    // A peer chooses the clan: its colour codes are dropped so that no peer paints a row.
    void SetClanName(const std::string& value);
    void SetScore(int32_t value);
    void SetKills(int32_t value);
    void SetDeaths(int32_t value);
    virtual void SetRank(int32_t value);
    virtual void SetPremium(bool value);
    void SetFlag(const std::string& value);
    virtual void SetFlag(PlayerStat* stat);
    bool IsOffender() const { return isOffender; }
    void SetIsOffender(bool value);
    bool IsBot() const { return isBot; }
    void SetIsBot(bool value) { isBot = value; }
    int32_t ProfileId() const { return profileId; }
    void SetProfileId(int32_t value) { profileId = value; }
    void SetupInterlacedBackgrounds(int num);
    bool IsSetUp() const { return setUp; }

    // Asks for the row's player's friendship; for a bot it only says the request went.
    void OnAddToFriends();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ShowNumber(engine::ui::Label* label, int32_t value);
    void OnAddToFriendsPress(engine::GameObject*) { OnAddToFriends(); }
    void BindAddToFriends(bool bind);

    bool isBot = false;
    int32_t profileId = 0;
    bool isOffender = false;
    bool setUp = false;
};

using engine::ui::WithoutColorCodes;
