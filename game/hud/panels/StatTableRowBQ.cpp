/*
 * Fills a score row that shows the player by a picture and marks a VIP with a tinted substrate and
 * an avatar background. The VIP mark goes to the base row first, the rank only in one mode, and
 * the picture is found from the player's id through the battle's vehicles to the social identity
 * in the tank data.
 */
#include "game/hud/panels/StatTableRowBQ.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/GameData.h"
#include "game/social/Avatar.h"
#include "game/social/Player.h"

ENGINE_REGISTER_COMPONENT(StatTableRowBQ, "StatTableRowBQ");

void StatTableRowBQ::Fields(engine::FieldVisitor& f) {
    StatTableRow::Fields(f);
    f("avatar", avatar);
    f("substrateSprite", substrateSprite);
    f("substrateColorForNormalPlayer", substrateColorForNormalPlayer);
    f("substrateColorForVipPlayer", substrateColorForVipPlayer);
    f("vipAvatarBackground", vipAvatarBackground);
}

engine::ui::Label* StatTableRowBQ::RankLbl() const {
    return lblRank.get();
}

void StatTableRowBQ::SetRank(int32_t value) {
    // Outside deathmatch the call does nothing, so the rank label keeps the text it had.
    if (GameData::Mode() == GameData::GameMode::Deathmatch)
        StatTableRow::SetRank(value);
}

void StatTableRowBQ::SetPremium(bool value) {
    StatTableRow::SetPremium(value);
    if (engine::ui::Sprite* substrate = substrateSprite.get())
        substrate->SetColor(value ? substrateColorForVipPlayer : substrateColorForNormalPlayer);
    if (engine::GameObject* background = vipAvatarBackground.get())
        background->SetActive(value);
}

// Hides the picture before anything is looked up, so that no early return below can leave a former
// player's picture on the row.
void StatTableRowBQ::SetAvatar(const PlayerStat* player) {
    Avatar* picture = avatar.get();
    if (picture != nullptr)
        picture->Hide();
    if (player == nullptr) {
        engine::Debug::LogError("StatTableRowBQ.SetAvatar: playerStat == null");
        return;
    }
    const auto* vehicles = BattleController::AllVehicles();
    // The id is checked before at() is called, as a player in the table may have no vehicle in the
    // battle.
    if (picture == nullptr || vehicles == nullptr || !vehicles->contains(player->playerId))
        return;
    const VehicleController* vehicle = vehicles->at(player->playerId).get();
    const TankData* record = vehicle != nullptr ? vehicle->data.get() : nullptr;
    if (record == nullptr || record->socialPlatform == SocialPlatform::Undefined || record->socialUID.empty())
        return;
    picture->Init(HV::Models::Player(record->socialPlatform, record->socialUID));
    picture->DownloadAvatar();
}
