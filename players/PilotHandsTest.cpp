#include "players/PilotHands.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"

namespace {

// A consumable row under the HUD's root, with one button in the first slot of either layout.
class ConsumableRowTest : public ::testing::Test {
protected:
    void SetUp() override { hud = engine::GameObject::Create("Hud"); }
    void TearDown() override { Dispatcher::ResetForTests(); }

    const BattleConsumableButton* MakeRow(engine::GameObject* parent, const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
        auto* button =
            engine::GameObject::Create("btn", object->transform())->AddComponent<BattleConsumableButton>();
        auto* row = object->AddComponent<Module_ConsumableButtons>();
        row->buttonsForTouchInterface = {button};
        row->buttonsForPCInterface = {button};
        return button;
    }
    static const BattleConsumableButton* First() { return deepreign::ConsumableButtonOf("Use Consumable 1"); }

    engine::testing::TestEngine t;
    engine::GameObject* hud = nullptr;
};

// The row is asked for at every frame; its answer follows the row as a scene search would find it.
TEST_F(ConsumableRowTest, TheButtonsFollowTheRowThroughHidingAndReplacement) {
    const BattleConsumableButton* first = MakeRow(hud, "Row");
    engine::GameObject* row = first->gameObject()->transform()->parent()->gameObject();
    EXPECT_EQ(First(), first);
    EXPECT_EQ(First(), first);

    row->SetActive(false);
    EXPECT_EQ(First(), nullptr) << "a hidden row has no buttons to press";
    row->SetActive(true);
    EXPECT_EQ(First(), first);

    const BattleConsumableButton* second = MakeRow(nullptr, "NextRow");
    engine::Object::Destroy(row);
    EXPECT_EQ(First(), second) << "a row on its way out gives way at once";
    t.Tick();
    EXPECT_EQ(First(), second);

    engine::Object::Destroy(second->gameObject()->transform()->parent()->gameObject());
    EXPECT_EQ(First(), nullptr);
    const BattleConsumableButton* third = MakeRow(hud, "Row");
    EXPECT_EQ(First(), third);
    engine::Object::Destroy(hud);
    EXPECT_EQ(First(), nullptr) << "nor does a row whose parent goes";
}

}  // namespace
