/*
 * Runs the main menu's consumables panel from the real hangar scene file and checks its slots and
 * its visibility. MainMenuPanel cuts the panel out of the scene and wraps it in just its parents,
 * Make instantiates that template, and Shown reads the slot contents back through the panel's
 * factory. The tests act on the copies with Dispatcher events, so a Dispatcher must exist and the
 * catalogue and inventory must be filled before a copy is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/bank/ConsumablesInventoryItem.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Factory.h"

namespace {

using Json = nlohmann::ordered_json;
using Slots = std::vector<int32_t>;

// Returns a reference into the given JSON, so that document has to outlive the result. A child
// without a name counts as having an empty one.
const Json& Named(const Json& children, const std::string& name) {
    for (const Json& child : children)
        if (child.value("name", "") == name)
            return child;
    // Static, so that the reference to the null value stays valid after the return; the caller's
    // is_object check then fails on it.
    static const Json none;
    return none;
}

// The main menu's consumables panel as the hangar scene holds it, on its path from the scene's root, so
// that its references find their objects.
std::unique_ptr<engine::Template> MainMenuPanel() {
    // Walks down from HangarController to the panel, one name per level, then builds the same path
    // anew without the siblings. A renamed or moved object in the scene breaks this walk.
    std::string text;
    EXPECT_TRUE(engine::Content::ReadFile(
        "bundles/Android/deepreign/scnh_dr_standart/scnh_dr_standart.scene.json", text));
    const Json scene = Json::parse(text);
    const Json& hangar = Named(scene["objects"], "HangarController");
    const Json& gui = Named(hangar["children"], "Hangar2D");
    const Json& menu = Named(gui["children"], "MainMenu");
    const Json& panel = Named(menu["children"], "ConsumablesPanel");
    EXPECT_TRUE(panel.is_object());
    // The JSON library reads a brace list of pairs that start with a string as an object and other
    // lists as an array, so the additional braces at each level make "children" an array holding
    // one object.
    const Json chain{
        {"name", "HangarController"},
        {"children",
         {{{"name", "Hangar2D"}, {"children", {{{"name", "MainMenu"}, {"children", {panel}}}}}}}}};
    return engine::Template::Parse("HangarController", chain.dump());
}

void Own(int32_t id) {
    ProfileInfo::consumableInventory->insert_or_assign(
        id, ConsumableProfileData(core::JsonNode::parse(R"({"id": )" + std::to_string(id) +
                                                        R"(, "count": 2, "deathTime": 2147483647})")));
}

// Lists the content id of each slot in the factory's order, with -1 for an empty one. Items of
// another type are skipped, and a missing panel or factory gives an empty list.
Slots Shown(const InventoryBase* panel) {
    Slots ids;
    if (panel && panel->factory)
        for (IItem* item : panel->factory->Items())
            if (auto* slot = dynamic_cast<ConsumablesInventoryItem*>(item))
                ids.push_back(slot->ContentId());
    return ids;
}

// Two copies of the main menu's panel over a catalogue of three consumables and a super weapon, of which
// the player owns consumables 1 and 2 and the super weapon.
class ConsumablesPanelMainMenuContentTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // Parsed when the fixture is constructed, after the engine above it and before SetUp. Copies
    // made in one test come from this same template.
    std::unique_ptr<engine::Template> panel = MainMenuPanel();

    void SetUp() override {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameData::consumableInfos.live().emplace();
        // Records carry just the fields these tests need. Consumable 3 is in the catalogue but not
        // owned, which lets a test add it later.
        for (const char* record : {R"({"id": 1, "position": 1})", R"({"id": 2, "position": 2})",
                                   R"({"id": 3, "position": 3})", R"({"id": 20, "isSuperWeapon": true})"}) {
            const core::JsonNode node = core::JsonNode::parse(record);
            GameData::consumableInfos->emplace(node["id"].get<int32_t>(),
                                               std::make_unique<ConsumableInfo>(node));
        }
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        for (int32_t id : {1, 2, 20})
            Own(id);
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    // Makes a new copy of the whole chain and returns its panel, or null if the template or the
    // path fails. The root is HangarController itself, so the path starts one level below it.
    ConsumablesPanelMainMenu* Make() {
        engine::GameObject* root = engine::Instantiate(panel.get());
        engine::Transform* found =
            root ? root->transform()->Find("Hangar2D/MainMenu/ConsumablesPanel") : nullptr;
        return found ? found->gameObject()->GetComponent<ConsumablesPanelMainMenu>() : nullptr;
    }
    // Asks for a consumable to be put into the slots (true) or taken out (false). The request goes
    // through the Dispatcher and names no panel, so it is not tied to one copy.
    static void Request(int32_t id, bool state) {
        EventInfo_U request(engine::rooms::Array{engine::rooms::Value(id), engine::rooms::Value(state),
                                                 engine::rooms::Value(int32_t{-1})});
        Dispatcher::Send<EventId::ChangeConsumableInventoryState>(request);
    }
};

// The panel holds the three consumable slots and the super-weapon slot, filled from what the player owns,
// and shows only once the ship's upgrade and the camouflage purchase have been taught.
TEST_F(ConsumablesPanelMainMenuContentTest, ItHoldsBothPanelsAndShowsAfterTheUpgradeAndCamouflageSteps) {
    ConsumablesPanelMainMenu* menu = Make();
    ASSERT_NE(menu, nullptr);
    // The slots are read after two ticks, not straight after the copy is made.
    t.Tick(2);
    ASSERT_TRUE(menu->inventoryPanel && menu->superWeaponsInventoryPanel);
    // The two owned consumables take the first slots and the third stays empty, as 3 is not owned.
    // Super weapon 20 appears in its own panel and not in this one.
    EXPECT_EQ(Shown(menu->inventoryPanel.get()), (Slots{1, 2, -1}));
    EXPECT_EQ(Shown(menu->superWeaponsInventoryPanel.get()), (Slots{20}));

    struct Case {
        bool upgrade;
        bool camouflage;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // Goes through all four combinations, and one step alone must not be enough. The first case
    // hides the panel and the last shows it again, so the panel has to react to AfterHangarInit
    // even while inactive.
    for (const Case& c : cases) {
        ProfileInfo::accomplishedTutorials[Tutorials::vehicleUpgrade] = c.upgrade;
        ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage] = c.camouflage;
        Dispatcher::Send<EventId::AfterHangarInit>();
        EXPECT_EQ(menu->gameObject()->activeSelf(), c.upgrade && c.camouflage)
            << "upgrade " << c.upgrade << ", camouflage " << c.camouflage;
    }
}

// A change asked on one copy (the consumables page's) is made in every copy.
TEST_F(ConsumablesPanelMainMenuContentTest, EveryCopyFollowsAChangeOfTheSlots) {
    ConsumablesPanelMainMenu* first = Make();
    ConsumablesPanelMainMenu* second = Make();
    ASSERT_TRUE(first && second);
    t.Tick(2);
    // Taking out 1 frees the first slot and leaves 2 where it is. Consumable 3 then goes into that
    // free slot, not the empty third one, which gives 3, 2, -1.
    Request(1, false);
    Own(3);
    Request(3, true);
    for (ConsumablesPanelMainMenu* menu : {first, second})
        EXPECT_EQ(Shown(menu->inventoryPanel.get()), (Slots{3, 2, -1}));
}

}  // namespace
