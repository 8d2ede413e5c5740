/*
 * Counts an offer down against the corrected clock, going negative after its end.
 */
#include "game/data/FlashSale.h"

#include "game/core/text/Conversions.h"
#include "game/data/GameData.h"

int32_t FlashSale::TimeLeft() const {
    return lifeTimeEnd - core::TruncateToInt32(GameData::CorrectedCurrentTimeStamp());
}
