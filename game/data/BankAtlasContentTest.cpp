#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/SpriteCollection.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using Price = ProfileInfo::Price;

// Every price band's picture of a money kit is one the title's bank atlas holds: a band without one leaves
// its row's icon blank and logs an error on every page that shows it.
TEST(BankAtlasContentTest, EveryPriceBandsPictureIsInTheTitlesBankAtlas) {
    const std::string atlas = GameData::IsGame(Game::BeastQuarrels) ? "BeastQuarrels/Textures/Bank"
                                                                    : "DeepReign/Textures/BankPacks";
    const engine::ui::SpriteCollection* collection = engine::ui::SpriteCollections::Load(atlas);
    ASSERT_NE(collection, nullptr) << atlas;
    for (const bool gold : {true, false}) {
        for (std::int32_t value = -1; value <= 6000; value += value < 40 ? 1 : 500) {
            const Price price = gold ? Price::Gold(value) : Price::Silver(value);
            const std::string sprite = price.GetBankSpriteByPriceRange();
            EXPECT_GE(collection->GetSpriteIdByName(sprite), 0) << sprite << " for " << price.ToString();
        }
    }
}

}  // namespace
