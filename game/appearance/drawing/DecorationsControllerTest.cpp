/*
 * Runs the two decoration controllers on small hand-built models and checks which objects become
 * active and which materials their renderers carry. Tests fill the shared GameData and ProfileInfo
 * tables first, build the model with its switches next and add the controller last. They then
 * drive it through dispatcher events or direct Apply calls and read the result at once, with no
 * frame in between. The fixture in the second half replaces the texture loader with one that
 * queues its requests, so a test decides when a mask arrives. Both the plain tests and the fixture
 * reset the dispatcher before their engine goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/DecorationSwitch.h"
#include "game/appearance/drawing/DecorationsController.h"
#include "game/battle/base/CrewData.h"
#include "game/battle/base/InnerTransformEnum.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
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
    // Declared first so that it is destroyed last: the materials, the collection and the record
    // below all go while the engine is still there.
    engine::testing::TestEngine t;
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    engine::Material camouflage("Decoration/Camouflage");
    engine::Material flag("Decoration/Flag");
    DecorationCollectionData collection;
    collection.decorationsTarget = Target::Tank;
    // An entry reads as decoration id, index of the variant in the switch, material. Camouflage 12
    // therefore shows variant 0, and flag 3 shows variant 1 and not the one with its own number.
    collection.decorationLists = {{Type::Camouflage, {{12, 0, &camouflage, {}}}},
                                  {Type::Flag, {{3, 1, &flag, {}}}}};
    GameData::decorationCollectionData->insert_or_assign(Target::Tank, collection);

    engine::GameObject* root = engine::GameObject::Create("Ship");
    auto* ship = root->AddComponent<ShipController>();
    ship->data = std::make_shared<TankData>();
    // The same number goes into the event below. Flag id 3 further down is a separate number that
    // merely has the same value.
    ship->data->playerId = 3;
    DecorData record = DecorData::Create();
    record.Set(Type::Camouflage, 12);
    // No list for this type exists in the collection, so hiding has to follow from the -1 itself.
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
            // Variants start inactive, so an active one after the event was turned on by the
            // controller. The holders are not switched off here, which gives the hidden decal
            // holder its meaning.
            variant->SetActive(false);
            decorationSwitch->gameObjects.emplace_back(variant);
        }
        switches[type] = decorationSwitch;
    }
    // Added when the switches hang under the root and the ship has its data, so whatever the
    // controller looks up is already in place.
    auto* decorations = root->AddComponent<DecorationsControllerDR>();

    EventInfo_I own(3);
    Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(own);
    // activeSelf reads only an object's own flag, so a variant counts as shown only if its holder
    // is on as well. Ask only for types the loop has filled in: operator[] would insert a null
    // pointer for another type, and the call would dereference it.
    const auto shown = [&](Type type, int variant) {
        return switches[type]->gameObject()->activeSelf() &&
               switches[type]->gameObjects[variant]->activeSelf();
    };
    const auto material = [&](Type type, int variant) {
        return switches[type]->gameObjects[variant]->GetComponent<engine::MeshRenderer>()->material();
    };
    EXPECT_TRUE(shown(Type::Camouflage, 0));
    // Compares addresses: the renderer must carry the collection's material itself, not a copy
    // that looks the same.
    EXPECT_EQ(material(Type::Camouflage, 0), &camouflage);
    EXPECT_FALSE(switches[Type::Decal]->gameObject()->activeSelf()) << "-1 hides the type";
    EXPECT_TRUE(shown(Type::Flag, 1));
    // Variant 0 was never on, so this guards against a controller that turns on the whole list
    // instead of index 1 alone.
    EXPECT_FALSE(switches[Type::Flag]->gameObjects[0]->activeSelf());
    EXPECT_EQ(material(Type::Flag, 1), &flag);
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Flag), 3);
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Decal), -1);
    EXPECT_EQ(decorations->CurrentId(Target::Crew, Type::Flag), -1) << "this title shows no crew decoration";

    // Id 3 is a valid flag for the tank, yet the same id asked for the crew must leave the crew's
    // entry at -1.
    decorations->Apply(Target::Crew, Type::Flag, 3);
    EXPECT_EQ(decorations->CurrentId(Target::Crew, Type::Flag), -1);
    Dispatcher::ResetForTests();
}

// Builds a decoration by parsing JSON text, so it passes through the real parser. Decoration(5,
// "Tank", "Flag") yields an object with id 5, target Tank and type Flag, the other fields being
// fixed. Target and type are pasted in unescaped, so they must be plain words without quotes.
DecorationsData Decoration(int32_t id, const char* target, const char* type) {
    // Starts as true so that a constructor which never writes the flag fails the check below.
    bool parseError = true;
    DecorationsData decoration(
        JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "target": ")" + target + R"(", "type": ")" + type +
                  R"(", "rarity": "Usual", "special": false, "targetId": ""})"),
        parseError);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // only in a void function.
    EXPECT_FALSE(parseError) << id;
    return decoration;
}

// On the podium a workshop's preview shows the selected decoration and its end brings back the installed one
// of its type, or none; a decoration of the crew is no vehicle's.
TEST(DecorationsControllerTest, APreviewOnThePodiumEndsWithTheInstalledDecorationOfItsType) {
    engine::testing::TestEngine t;
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // Set before the controller is added. The tests that play a battle leave the active scene
    // alone.
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(GameData::HangarSceneName()));
    // The selection event carries only an id and a flag, so the target and type of an id have to
    // come from this table. Id 9 shares its type with 5 and 6 but belongs to the crew.
    for (auto [id, target, type] : {std::tuple{5, "Tank", "Flag"}, {6, "Tank", "Flag"}, {9, "Crew", "Flag"}})
        GameData::decorationInfos->insert_or_assign(id, Decoration(id, target, type));
    engine::Material ensign("Decoration/Flag");
    engine::Material pennant("Decoration/Flag");
    DecorationCollectionData collection;
    collection.decorationsTarget = Target::Tank;
    // Flag 5 maps to variant 0 and flag 6 to variant 1, which are the numbers the shown helper
    // returns below.
    collection.decorationLists = {{Type::Flag, {{5, 0, &ensign, {}}, {6, 1, &pennant, {}}}}};
    GameData::decorationCollectionData->insert_or_assign(Target::Tank, collection);
    auto upgrades = std::make_shared<VehicleUpgrades>(2, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    // Both flags are owned, but only 5 is the current one, so 5 is what the end of a preview has
    // to bring back.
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
        // These variants have no renderer: the test looks at active objects only, and the two
        // materials are there to fill the entries.
        variant->SetActive(false);
        decorationSwitch->gameObjects.emplace_back(variant);
    }
    auto* decorations = model->AddComponent<DecorationsControllerDR>();
    // Has to equal the key the upgrades are stored under, since the installed decoration is looked
    // up for this vehicle. DrawHangarModel sets the same entry for a real podium model.
    decorations->decorationsTargetIds[Target::Tank] = 2;
    // Gives the index of the first active variant, or -1 when the holder is off or no variant is
    // on. As the lower index wins, a result of 1 also proves that variant 0 is off.
    const auto shown = [&] {
        if (!flags->activeSelf())
            return -1;
        for (int i = 0; i < 2; ++i)
            if (decorationSwitch->gameObjects[i]->activeSelf())
                return i;
        return -1;
    };
    // The flag tells the two halves of a preview apart: true begins it, false ends it.
    const auto select = [](int32_t id, bool starts) {
        EventInfo_IB selected(id, starts);
        Dispatcher::Send<EventId::DecorationSelected>(selected);
    };
    select(6, true);
    EXPECT_EQ(shown(), 1);
    select(6, false);
    EXPECT_EQ(shown(), 0) << "back to the installed flag 5";
    // This preview is never ended. The 5 expected next is what the previous end restored, so it
    // shows both that the restore updated the current id and that the crew's flag did not touch
    // it.
    select(9, true);
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Flag), 5)
        << "a crew's decoration shows on no vehicle";

    // The profile holds the same object through its shared pointer, so the change counts without
    // storing the upgrades again. Neither 5 nor 6 is current from here on.
    upgrades->ownedDecorations->at(5).current = false;
    select(6, true);
    select(6, false);
    EXPECT_EQ(shown(), -1) << "no installed flag hides the flags";
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Flag), -1);
    Dispatcher::ResetForTests();
}

// The animal title's battle vehicle: a hull painted with masks, flag and pennant switches, and a crew at its
// crew point whose suit and badge are material copies; mask 21 arrives when the test hands it over.
class DecorationsControllerBQTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the dispatcher
    // object on the next line already needs a running engine.
    engine::testing::TestEngine t;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // Reads the loader while the fixture is being constructed, before SetUp replaces it, so
    // TearDown can put the real one back.
    decltype(AbstractBodyKitPatternTextureParams::loadGameTexture.Get()) savedLoader =
        AbstractBodyKitPatternTextureParams::loadGameTexture.Get();
    // Texture requests in the order they were made, each with its name and the callback that
    // delivers the picture. Nothing is delivered until a test calls the callback.
    std::vector<std::pair<std::string, AbstractBodyKitPatternTextureParams::TextureLoaded>> pending;
    std::unique_ptr<engine::Texture2D> mask = engine::Texture2D::Create(2, 2);
    engine::Material hull{"Opaque/Camouflage Mask"};
    engine::Material suit{"Crew/Standard"};
    engine::Material badge{"Crew/Standard"};
    engine::Material crewCamouflage{"Crew/Standard"};
    engine::Material crewDecal{"Crew/Standard"};
    engine::Material flag{"Decoration/Flag"};
    // The two numbers of each BattleCamouflageDrawn event, in sending order.
    std::vector<std::pair<int32_t, int32_t>> drawn;
    engine::GameObject* root = nullptr;
    std::vector<DecorationSwitch*> switches;
    DecorationsControllerBQ* decorations = nullptr;

    void SetUp() override {
        // The replacement captures this fixture, so it must not stay installed once the fixture is
        // gone.
        AbstractBodyKitPatternTextureParams::loadGameTexture =
            [this](const std::string& bundle, const std::string& name, const engine::Object*,
                   AbstractBodyKitPatternTextureParams::TextureLoaded done) {
                EXPECT_EQ(bundle, "decorations");
                pending.emplace_back(name, std::move(done));
            };
        DecorationEntity entity;
        entity.name = "Decoration_21";
        // The loader is asked for the bare file name, without folder and extension: this path
        // becomes the request "beast_21".
        entity.texturePath.assetPath = "Assets/Art/Masks/beast_21.png";
        entity.colors = {{"_Color1", engine::Color(0.5F, 0, 0, 1)}};
        GameData::decorationEntities->insert_or_assign(21, entity);
        GameData::decorationTextureParams->insert_or_assign(21, DecorationsTextureParams(21));
        hull.SetName("Hull");
        // An empty mask and a white first colour are the default look that a reset has to return
        // to.
        hull.SetTexture("_MaskTex", nullptr);
        hull.SetColor("_Color1", engine::Color(1, 1, 1, 1));
        // The material names serve as object names further down too, which is why a test finds the
        // suit under "CrewPoint/Crew_Camouflage".
        suit.SetName("Crew_Camouflage");
        badge.SetName("Crew_Decal");
        crewCamouflage.SetName("Beast_Camouflage_31");
        crewDecal.SetName("Beast_Decal_32");
        DecorationCollectionData crew;
        crew.decorationsTarget = Target::Crew;
        // No switch hangs under the crew point, so the index 4 has no object to select and only
        // the materials matter.
        crew.decorationLists = {{Type::Camouflage, {{31, 4, &crewCamouflage, {}}}},
                                {Type::Decal, {{32, 4, &crewDecal, {}}}}};
        GameData::decorationCollectionData->insert_or_assign(Target::Crew, crew);
        DecorationCollectionData tank;
        tank.decorationsTarget = Target::Tank;
        tank.decorationLists = {{Type::Flag, {{3, 0, &flag, {}}}}};
        GameData::decorationCollectionData->insert_or_assign(Target::Tank, tank);
        Dispatcher::Subscribe(EventId::BattleCamouflageDrawn,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  const auto* pair = static_cast<EventInfo_II*>(info);
                                  drawn.emplace_back(pair->int1, pair->int2);
                              }));

        root = engine::GameObject::Create("Beast");
        engine::GameObject* hullObject = engine::GameObject::Create("Hull", root->transform());
        hullObject->AddComponent<engine::MeshRenderer>()->SetMaterial(&hull);
        // The second switch is of type Decal on purpose: a flag is expected on it as well,
        // whatever its own type.
        for (auto [type, name] : {std::pair{Type::Flag, "Flags"}, {Type::Decal, "Pennants"}}) {
            engine::GameObject* holder = engine::GameObject::Create(name, root->transform());
            // The holders start hidden, so finding them active later proves that the controller
            // turned them on.
            holder->SetActive(false);
            auto* decorationSwitch = holder->AddComponent<DecorationSwitch>();
            decorationSwitch->type = type;
            engine::GameObject* variant =
                engine::GameObject::Create(std::string(name) + "0", holder->transform());
            variant->AddComponent<engine::MeshRenderer>();
            decorationSwitch->gameObjects.emplace_back(variant);
            switches.push_back(decorationSwitch);
        }
        engine::GameObject* crewPoint = engine::GameObject::Create("CrewPoint", root->transform());
        for (engine::Material* material : {&suit, &badge})
            engine::GameObject::Create(material->name(), crewPoint->transform())
                ->AddComponent<engine::MeshRenderer>()
                ->SetMaterial(material);
        auto* parameters = root->AddComponent<VehicleParameters>();
        // The crew is found through this registered point, so it is set before the controller is
        // added.
        parameters->Set(InnerTransformEnum::CrewPoint, crewPoint->transform());
        auto* ship = root->AddComponent<ShipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = 7;
        decorations = root->AddComponent<DecorationsControllerBQ>();
        decorations->decorationsTargetIds[Target::Tank] = 5;
        // Records the look to return to, so it runs after the hull has its material and before
        // anything is painted.
        decorations->RefreshDefaultMaterials();
    }
    void TearDown() override {
        AbstractBodyKitPatternTextureParams::loadGameTexture = savedLoader;
        Dispatcher::ResetForTests();
    }
    // The path is relative to the root, with a slash between levels, and has to exist, because
    // nothing is checked for null. Reading gives the material now in place, so an unpainted hull
    // compares equal to the shared one.
    engine::Material* Shown(const char* path) const {
        return root->transform()->Find(path)->gameObject()->GetComponent<engine::MeshRenderer>()->material();
    }
};

TEST_F(DecorationsControllerBQTest, TheVehicleCamouflageIsPaintedWithItsMaskAndAnUnknownIdResetsIt) {
    // The crew's materials were given no mask, so their shader is not in the list.
    EXPECT_EQ(decorations->CamouflageShaders(), std::vector<std::string>{"Opaque/Camouflage Mask"});
    decorations->Apply(Target::Tank, Type::Camouflage, 21);
    // The id counts as current as soon as it is applied, although its mask is still outstanding.
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Camouflage), 21);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(pending[0].first, "beast_21");
    EXPECT_EQ(Shown("Hull"), &hull) << "nothing is written before the mask arrives";
    // Hands over the mask, and only now does the hull's renderer get a material of its own to
    // carry the paint.
    pending[0].second(mask.get());
    engine::Material* copy = Shown("Hull");
    ASSERT_NE(copy, &hull);
    EXPECT_EQ(copy->GetTexture("_MaskTex"), mask.get());
    EXPECT_EQ(copy->GetColor("_Color1"), engine::Color(0.5F, 0, 0, 1));
    EXPECT_EQ(hull.GetTexture("_MaskTex"), nullptr) << "the shared material stays unpainted";
    EXPECT_TRUE(drawn.empty()) << "a painting sends nothing";

    // Nothing is registered under 99. The reset works on the same copy the paint went to, keeps 99
    // as the current id and sends player 7 with 0. It asks for no texture either, as the count of
    // two after the next painting shows.
    decorations->Apply(Target::Tank, Type::Camouflage, 99);
    EXPECT_EQ(copy->GetTexture("_MaskTex"), nullptr) << "back to the defaults";
    EXPECT_EQ(copy->GetColor("_Color1"), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Camouflage), 99);
    EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, int32_t>>{{7, 0}}));

    // A painting overtaken by a newer one writes nothing when its mask arrives late.
    decorations->Apply(Target::Tank, Type::Camouflage, 21);
    ASSERT_EQ(pending.size(), 2U);
    // The same id once more, so comparing ids cannot tell the late mask from the new one: the
    // controller has to know which painting a request belongs to.
    decorations->Apply(Target::Tank, Type::Camouflage, 21);
    // Only the overtaken request is answered. The newer one stays open, so the mask must still be
    // the null left by the reset.
    pending[1].second(mask.get());
    EXPECT_EQ(copy->GetTexture("_MaskTex"), nullptr);
}

TEST_F(DecorationsControllerBQTest, ABattleRecordShowsTheFlagOnEverySwitchAndDressesTheCrewAtItsCrewPoint) {
    // Types that are not set stay at -1.
    DecorData vehicle = DecorData::Create();
    vehicle.Set(Type::Flag, 3);
    DecorData crew = DecorData::Create();
    crew.Set(Type::Camouflage, 31);
    crew.Set(Type::Decal, 32);
    root->GetComponent<ShipController>()->data->decorData = vehicle;
    // The 4 is the crew's id, which the joining event copies into the controller's target ids.
    root->GetComponent<ShipController>()->data->crewData = CrewData(4, 1, crew);
    EventInfo_I own(7);
    Dispatcher::Send<EventId::TankJoinedBattle>(own);
    EXPECT_EQ(decorations->decorationsTargetIds[Target::Crew], 4);
    Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(own);

    for (DecorationSwitch* decorationSwitch : switches) {
        EXPECT_TRUE(decorationSwitch->gameObject()->activeSelf()) << "every switch takes the flag";
        EXPECT_EQ(decorationSwitch->gameObjects[0]->GetComponent<engine::MeshRenderer>()->material(), &flag);
    }
    // Each later pass takes the renderers' own copies again, so the suit wears a copy of its camouflage.
    EXPECT_EQ(Shown("CrewPoint/Crew_Camouflage")->name().rfind("Beast_Camouflage_31", 0), 0U);
    EXPECT_EQ(Shown("CrewPoint/Crew_Decal"), &crewDecal);
    EXPECT_EQ(decorations->CurrentId(Target::Crew, Type::Decal), 32);
    EXPECT_TRUE(pending.empty()) << "the record's camouflage -1 paints nothing on an unpainted model";

    // 32 is a decal of the crew. The model does have a switch of type Decal, yet the id stays at
    // -1.
    decorations->Apply(Target::Tank, Type::Decal, 32);
    EXPECT_EQ(decorations->CurrentId(Target::Tank, Type::Decal), -1) << "a vehicle decal is not shown here";
}

}  // namespace
