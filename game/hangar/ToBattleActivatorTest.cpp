/*
 * Checks that the activator sets the button from the profile's crew on each of its two events, and
 * that it leaves the button alone before the first one. One table of crew states drives both
 * events, with the profile rebuilt for each row.
 */
#include "game/hangar/ToBattleActivator.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/ui/UpDownButtons.h"

namespace {

TEST(ToBattleActivatorTest, TheBattleButtonWorksOnlyWhileTheInstalledVehicleHasACrew) {
    engine::testing::TestEngine t;
    auto* object = engine::GameObject::Create("btnToBattle");
    object->AddComponent<engine::ui::Button>();
    auto* button = object->AddComponent<ActivatedUpDownButton>();
    // Starts as activated, so the check after the activator is added would notice a refresh made
    // too early.
    button->SetActivated(true);
    auto* activator = engine::GameObject::Create("Activator")->AddComponent<ToBattleActivator>();
    activator->activatedUpDownButton = button;
    EXPECT_TRUE(button->Activated()) << "left as it is until the vehicle or crew changes";

    ProfileInfo::currentVehicle = 5;
    const struct {
        const char* what;
        std::optional<int32_t> crew;
        bool activated;
    } cases[] = {
        {"a vehicle the player does not own", std::nullopt, false},
        {"an owned vehicle with crew 0", 0, false},
        {"an owned vehicle with crew 3", 3, true},
    };
    for (const auto& c : cases) {
        ProfileInfo::vehicleUpgrades->clear();
        // A row without a crew adds no upgrades record, which is how a vehicle that is not owned
        // looks.
        if (c.crew) {
            auto upgrades = std::make_shared<VehicleUpgrades>(5, 0, std::nullopt, ModuleType::None, 0, 0, 0);
            upgrades->crewID = *c.crew;
            ProfileInfo::vehicleUpgrades[5] = upgrades;
        }
        // The button is first put in the opposite state, so the expectation holds only if the
        // event really changed it.
        button->SetActivated(!c.activated);
        EventInfo_I selected(5);
        Dispatcher::Send<EventId::VehicleSelected>(selected);
        EXPECT_EQ(button->Activated(), c.activated) << c.what << ", on a vehicle's selection";
        button->SetActivated(!c.activated);
        EventInfo_I installed(c.crew.value_or(0));
        Dispatcher::Send<EventId::CrewInstalled>(installed);
        EXPECT_EQ(button->Activated(), c.activated) << c.what << ", on a crew's installation";
    }
}

}  // namespace
