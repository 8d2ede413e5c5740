/*
 * Fits the shared score table to separate deathmatch and team layouts. Init picks the row
 * templates and body for the mode before handing over to the base, RowSpacing answers for the same
 * mode, and InitStatTableRow adds the picture, colour and offset to a row. Each of them reads the
 * mode from GameData afresh, so it must not change between Init and the filling of the rows.
 */
#include "game/hud/panels/StatTableBQ.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/panels/StatTableRowBQ.h"

ENGINE_REGISTER_COMPONENT(StatTableBQ, "StatTableBQ");

void StatTableBQ::Fields(engine::FieldVisitor& f) {
    // Without this call the override would leave the base table's fields unvisited.
    StatTable::Fields(f);
    f("deathmatchOwnRowPrefab", deathmatchOwnRowPrefab);
    f("deathmatchOtherRowPrefab", deathmatchOtherRowPrefab);
    f("rowSpacingTeamMode", rowSpacingTeamMode);
    f("deathmatchTableBody", deathmatchTableBody);
    f("deathmatchModeRankedColor", deathmatchModeRankedColor);
    f("deathmatchModeDefaultColor", deathmatchModeDefaultColor);
    f("objectsDisactivatedIfNewbieSandBox", objectsDisactivatedIfNewbieSandBox);
    f("lblHardCurrency", lblHardCurrency);
    f("lblSoftCurrency", lblSoftCurrency);
}

float StatTableBQ::RowSpacing() const {
    return GameData::Mode() == GameData::GameMode::Team ? rowSpacingTeamMode : rowSpacing;
}

void StatTableBQ::Init(EventId id, EventInfo* info) {
    // The base does nothing once initiated; neither does the swap of the templates.
    if (initStarted)
        return;
    initStarted = true;
    // The swap has to precede the base Init, which would otherwise see the team templates and
    // body.
    if (GameData::Mode() == GameData::GameMode::Deathmatch) {
        ownRowPrefab = deathmatchOwnRowPrefab.get();
        otherRowPrefab = deathmatchOtherRowPrefab.get();
        tableBody = deathmatchTableBody.get();
    }
    StatTable::Init(id, info);
    MiscTools::CheckNewbieSandboxState(&objectsActivatedIfNewbieSandBox, &objectsDisactivatedIfNewbieSandBox);
}

void StatTableBQ::InitStatTableRow(StatTableRow& row, PlayerStat& player, int count, int rank,
                                   int statTableRowNum) {
    auto* own = dynamic_cast<StatTableRowBQ*>(&row);
    if (own == nullptr) {
        engine::Debug::LogError("StatTableBQ.InitStatTableRow: row is not StatTableRowBQ");
        return;
    }
    own->SetAvatar(&player);
    StatTable::InitStatTableRow(row, player, count, rank, statTableRowNum);
    if (GameData::Mode() != GameData::GameMode::Deathmatch)
        return;
    engine::ui::Label* label = own->RankLbl();
    // Row numbers count from 0, so 0 to 2 are the marked places; the slot decides, not the rank.
    // The shift is relative to the current position: with a spacing of 40, row 3 goes from y -120
    // to -134, and it must be back at its plain slot before another call.
    if (statTableRowNum >= RANKED_ROWS) {
        engine::Transform* place = row.gameObject()->transform();
        place->SetLocalPosition(place->localPosition() - engine::Vector3(0, LOWER_ROWS_GAP, 0));
        if (label != nullptr)
            label->SetColor(deathmatchModeDefaultColor);
    } else if (label != nullptr) {
        label->SetColor(deathmatchModeRankedColor);
    }
}

void StatTableBQ::OnEnable() {
    StatTable::OnEnable();
    // The amounts are read on enabling only, so a later change does not reach an open table
    // through here.
    if (engine::ui::Label* gold = lblHardCurrency.get())
        gold->SetText(std::to_string(ProfileInfo::Gold()));
    if (engine::ui::Label* silver = lblSoftCurrency.get())
        silver->SetText(std::to_string(ProfileInfo::Silver()));
}
