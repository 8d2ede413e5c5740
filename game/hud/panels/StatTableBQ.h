#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/fwd.h"
#include "game/hud/panels/StatTable.h"

// The animal title's score table: rows of its own kind with the players' pictures, a deathmatch layout of its
// own whose first three places stand out, the player's gold and silver, and its own sandbox marks.
class StatTableBQ final : public StatTable {
public:
    static constexpr float LOWER_ROWS_GAP = 14;
    static constexpr int RANKED_ROWS = 3;

    engine::Ref<StatTableRow> deathmatchOwnRowPrefab;
    engine::Ref<StatTableRow> deathmatchOtherRowPrefab;
    float rowSpacingTeamMode = 0;
    engine::Ref<engine::Transform> deathmatchTableBody;
    engine::Color deathmatchModeRankedColor{1, 1, 1, 1};
    engine::Color deathmatchModeDefaultColor{1, 1, 1, 1};
    std::vector<engine::Ref<engine::GameObject>> objectsDisactivatedIfNewbieSandBox;
    engine::Ref<engine::ui::Label> lblHardCurrency;
    engine::Ref<engine::ui::Label> lblSoftCurrency;

    float RowSpacing() const override;
    void Init(EventId id, EventInfo* info) override;
    void InitStatTableRow(StatTableRow& row, PlayerStat& player, int count, int rank,
                          int statTableRowNum) override;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool initStarted = false;
};
