/*
 * Checks that the hangar root's name follows the game's interface and VIP status, and that games
 * of other interfaces get none.
 */
#include "game/net/loading/GameInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Scripts::Common::GameInfo;

TEST(GameInfo, OnlyTheFirstTitleNamesItsHangarRootByVipStatus) {
    struct Case {
        Game game;
        bool vip;
        std::optional<std::string> name;
    };
    // CinderValeAmazon is a separate game value that shares the CinderVale interface, so it must
    // give the same name.
    for (const Case& c : std::vector<Case>{{Game::CinderVale, false, "Hangar_CinderVale_Standart"},
                                           {Game::CinderVale, true, "Hangar_CinderVale_Premium"},
                                           {Game::CinderValeAmazon, true, "Hangar_CinderVale_Premium"},
                                           {Game::DeepReign, true, std::nullopt},
                                           {Game::SkyLancer, false, std::nullopt},
                                           {Game::Undefined, false, std::nullopt}}) {
        // The message adds the game's number and VIP flag, to tell which row failed.
        EXPECT_EQ(GameInfo::GetHangarSceneGameObjectName(c.game, c.vip), c.name)
            << static_cast<int32_t>(c.game) << " vip " << c.vip;
    }
}

}  // namespace
