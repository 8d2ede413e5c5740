#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/DecorationSwitch.h"
#include "game/appearance/drawing/DecorationsController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace {

using Type = DecorationsData::DecorationsType;
using Target = DecorationsData::DecorationsTarget;

// In battle every type of the record is applied in the record's order: a switch of the type shows the variant
// its collection names with the decoration's material, and -1 hides the type's switches.
TEST(DecorationsControllerTest, ABattleRecordShowsEachTypeOnTheSwitchesOfThatType) {
    engine::testing::TestEngine t;
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    engine::Material camouflage("Decoration/Camouflage");
    engine::Material flag("Decoration/Flag");
    DecorationCollectionData collection;
    collection.decorationsTarget = Target::Tank;
    collection.decorationLists = {{Type::Camouflage, {{12, 0, &camouflage}}}, {Type::Flag, {{3, 1, &flag}}}};
    GameData::decorationCollectionData->insert_or_assign(Target::Tank, collection);

    engine::GameObject* root = engine::GameObject::Create("Ship");
    auto* ship = root->AddComponent<ShipController>();
    ship->data = std::make_shared<TankData>();
    ship->data->playerId = 3;
    DecorData record = DecorData::Create();
    record.Set(Type::Camouflage, 12);
    record.Set(Type::Decal, -1);
    record.Set(Type::Flag, 3);
    ship->data->decorData = record;
    std::map<Type, DecorationSwitch*> switches;
    for (auto [type, name] : {std::pair{Type::Camouflage, "Camouflages"}, {Type::Decal, "HullNumbers"},
                              {Type::Flag, "Flags"}}) {
        engine::GameObject* holder = engine::GameObject::Create(name, root->transform());
        auto* decorationSwitch = holder->AddComponent<DecorationSwitch>();
        decorationSwitch->type = type;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* variant =
                engine::GameObject::Create(std::string(name) + std::to_string(i), holder->transform());
            variant->AddComponent<engine::MeshRenderer>();
            variant->SetActive(false);
            decorationSwitch->gameObjects.emplace_back(variant);
        }
        switches[type] = decorationSwitch;
    }
    auto* decorations = root->AddComponent<DecorationsControllerDR>();

    EventInfo_I own(3);
    Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(own);
    const auto shown = [&](Type type, int variant) {
        return switches[type]->gameObject()->activeSelf() && switches[type]->gameObjects[variant]->activeSelf();
    };
    const auto material = [&](Type type, int variant) {
        return switches[type]->gameObjects[variant]->GetComponent<engine::MeshRenderer>()->material();
    };
    EXPECT_TRUE(shown(Type::Camouflage, 0));
    EXPECT_EQ(material(Type::Camouflage, 0), &camouflage);
    EXPECT_FALSE(switches[Type::Decal]->gameObject()->activeSelf()) << "-1 hides the type";
    EXPECT_TRUE(shown(Type::Flag, 1));
    EXPECT_FALSE(switches[Type::Flag]->gameObjects[0]->activeSelf());
    EXPECT_EQ(material(Type::Flag, 1), &flag);
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Flag), 3);
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Decal), -1);
    EXPECT_EQ(decorations->CurrentId(Target::Crew, Type::Flag), -1) << "this title shows no crew decoration";

    decorations->Apply(Target::Crew, Type::Flag, 3);
    EXPECT_EQ(decorations->CurrentId(Target::Crew, Type::Flag), -1);
    Dispatcher::ResetForTests();
}

}  // namespace
