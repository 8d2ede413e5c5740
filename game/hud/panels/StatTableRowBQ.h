#pragma once

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/fwd.h"
#include "game/hud/panels/StatTableRow.h"

class Avatar;

// A row of the animal title's score table: the player's picture instead of a flag, a substrate in the VIP or
// the normal colour, and the rank only in deathmatch.
class StatTableRowBQ final : public StatTableRow {
public:
    engine::Ref<Avatar> avatar;
    engine::Ref<engine::ui::Sprite> substrateSprite;
    engine::Color substrateColorForNormalPlayer{1, 1, 1, 1};
    engine::Color substrateColorForVipPlayer{1, 1, 1, 1};
    engine::Ref<engine::GameObject> vipAvatarBackground;

    void SetRank(int32_t value) override;
    void SetPremium(bool value) override;
    void SetFlag(PlayerStat* /*stat*/) override {}
    engine::ui::Label* RankLbl() const;
    // The picture of the player's social identity, when its vehicle in the battle has one.
    void SetAvatar(const PlayerStat* player);

    void Fields(engine::FieldVisitor& f) override;
};
