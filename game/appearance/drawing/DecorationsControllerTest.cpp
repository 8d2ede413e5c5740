#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/DecorationSwitch.h"
#include "game/appearance/drawing/DecorationsController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/VehicleStorage.h"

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
    collection.decorationLists = {{Type::Camouflage, {{12, 0, &camouflage, {}}}}, {Type::Flag, {{3, 1, &flag, {}}}}};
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
    for (auto [type, name] :
         {std::pair{Type::Camouflage, "Camouflages"}, {Type::Decal, "HullNumbers"}, {Type::Flag, "Flags"}}) {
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
        return switches[type]->gameObject()->activeSelf() &&
               switches[type]->gameObjects[variant]->activeSelf();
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

DecorationsData Decoration(int32_t id, const char* target, const char* type) {
    bool parseError = true;
    DecorationsData decoration(
        JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "target": ")" + target + R"(", "type": ")" + type +
                  R"(", "rarity": "Usual", "special": false, "targetId": ""})"),
        parseError);
    EXPECT_FALSE(parseError) << id;
    return decoration;
}

// On the podium a workshop's preview shows the selected decoration and its end brings back the installed one
// of its type, or none; a decoration of the crew is no vehicle's.
TEST(DecorationsControllerTest, APreviewOnThePodiumEndsWithTheInstalledDecorationOfItsType) {
    engine::testing::TestEngine t;
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(GameData::HangarSceneName()));
    for (auto [id, target, type] : {std::tuple{5, "Tank", "Flag"}, {6, "Tank", "Flag"}, {9, "Crew", "Flag"}})
        GameData::decorationInfos->insert_or_assign(id, Decoration(id, target, type));
    engine::Material ensign("Decoration/Flag");
    engine::Material pennant("Decoration/Flag");
    DecorationCollectionData collection;
    collection.decorationsTarget = Target::Tank;
    collection.decorationLists = {{Type::Flag, {{5, 0, &ensign, {}}, {6, 1, &pennant, {}}}}};
    GameData::decorationCollectionData->insert_or_assign(Target::Tank, collection);
    auto upgrades = std::make_shared<VehicleUpgrades>(2, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    upgrades->ownedDecorations = std::map<int32_t, PurchasedDecoration>{{5, PurchasedDecoration(5, true)},
                                                                        {6, PurchasedDecoration(6, false)}};
    ProfileInfo::vehicleUpgrades->insert_or_assign(2, upgrades);
    ProfileInfo::SetInstalledVehicle(2);

    engine::GameObject* place = engine::GameObject::Create("02_DR_hangar");
    place->AddComponent<HangarVehicle>();
    engine::GameObject* model = engine::GameObject::Create("Model", place->transform());
    engine::GameObject* flags = engine::GameObject::Create("Flags", model->transform());
    auto* decorationSwitch = flags->AddComponent<DecorationSwitch>();
    decorationSwitch->type = Type::Flag;
    for (const char* name : {"Ensign", "Pennant"}) {
        engine::GameObject* variant = engine::GameObject::Create(name, flags->transform());
        variant->SetActive(false);
        decorationSwitch->gameObjects.emplace_back(variant);
    }
    auto* decorations = model->AddComponent<DecorationsControllerDR>();
    decorations->decorationsTargetIds[Target::Tank] = 2;
    const auto shown = [&] {
        if (!flags->activeSelf())
            return -1;
        for (int i = 0; i < 2; ++i)
            if (decorationSwitch->gameObjects[i]->activeSelf())
                return i;
        return -1;
    };
    const auto select = [](int32_t id, bool starts) {
        EventInfo_IB selected(id, starts);
        Dispatcher::Send<EventId::DecorationSelected>(selected);
    };
    select(6, true);
    EXPECT_EQ(shown(), 1);
    select(6, false);
    EXPECT_EQ(shown(), 0) << "back to the installed flag 5";
    select(9, true);
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Flag), 5)
        << "a crew's decoration shows on no vehicle";

    upgrades->ownedDecorations->at(5).current = false;
    select(6, true);
    select(6, false);
    EXPECT_EQ(shown(), -1) << "no installed flag hides the flags";
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Flag), -1);
    Dispatcher::ResetForTests();
}

}  // namespace
