/*
 * Tests the hangar's comparison panels by swapping the shops and the parameter calculation for
 * hooks with simple arithmetic, then reading back what each bar was last given. The base fixture
 * builds a catalogue, a profile, a pager and a hangar, and leaves its panel inactive so that a
 * test can first set the page and the data. From there a test opens a page or sends a selection
 * event and compares the armor bar's four numbers. The derived fixtures put another panel on the
 * same hangar and point the shared bar pointers at its bars.
 */
#include "game/hangar/DeltaBarsModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BodykitData.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/DeltaProgressBar.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;
using Parameter = VehicleInfo::VehicleParameter;
using Parameters = VehicleInfo::Parameters;

// Builds a JSON array of empty objects, where only the number of elements matters: 2 gives "[{},
// {}]" and 0 gives "[]". The length serves as the number of levels a module can reach.
std::string Levels(int count) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += i ? ", {}" : "{}";
    return "[" + list + "]";
}

// The base speed is 20 for each vehicle made here, so the speed bar shows no difference whichever
// two are compared.
VehicleInfo Vehicle(int id, int group, int armor, int armorLevels) {
    return VehicleInfo(JsonPrefs("{\"id\": " + std::to_string(id) + ", \"tankGroup\": " +
                                 std::to_string(group) + ", \"baseArmor\": " + std::to_string(armor) +
                                 ", \"baseSpeed\": 20, \"armorUpgrades\": " + Levels(armorLevels) + "}"));
}

// What a bar was last given.
struct Drawn {
    // The defaulted comparison is exact, float for float. A test whose expected value may round
    // differently uses EXPECT_FLOAT_EQ on the single numbers instead.
    float primaryMax, secondaryMax, primary, secondary;
    bool operator==(const Drawn&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failed comparison
// would print the struct's raw bytes.
void PrintTo(const Drawn& d, std::ostream* os) {
    *os << "{" << d.primaryMax << ", " << d.secondaryMax << ", " << d.primary << ", " << d.secondary << "}";
}

// A started hangar with its pager, an armor bar and a speed bar, and stand-ins for the shops and the
// parameter calculation: a vehicle's armor grows by 100 per armor module level and by its camouflage's gain.
// Vehicle 1 (group 2, armor 300, two levels) is installed; group 3 holds vehicle 2 (armor 450, two levels)
// and vehicle 3 (armor 400, four levels): the full scales are 500 for group 2 and 800 for group 3.
class DeltaBarsModuleTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the other members and destroyed after them.
    engine::testing::TestEngine t;
    // The flag is read at the time of the call, so a test can make the hangar unready or ready
    // again midway.
    testing_support::PagerHooks pagerHooks{[this] { return hangarInitialized; }};
    bool hangarInitialized = true;
    std::optional<int32_t> selectedVehicle = 2;
    std::optional<int32_t> selectedPattern;
    ModuleType moduleInView = ModuleType::Armor;
    // Group 3's full scale comes from vehicle 3 (400 + 4 * 100 = 800) and not from vehicle 2,
    // which has the higher base but reaches only 450 + 2 * 100 = 650.
    DeltaBarsModule::VehicleGroups groups{{2, {1}}, {3, {2, 3}}};
    // Owns the kits, while the hooks hand out bare pointers to them. Holding them by unique_ptr
    // keeps those addresses valid when the vector grows.
    std::vector<std::unique_ptr<BodykitData>> patterns;
    DeltaBarsModule* module = nullptr;
    DeltaProgressBar* armor = nullptr;
    DeltaProgressBar* speed = nullptr;

    DeltaBarsModuleTest() {
        DeltaBarsModule::vehicleShopGroups = [this] { return groups; };
        // A kind other than Vehicle is answered with the camouflage selection.
        DeltaBarsModule::selectedShopItem = [this](ShopItemType kind) {
            return kind == ShopItemType::Vehicle ? selectedVehicle : selectedPattern;
        };
        // The list stays empty for a kind other than Pattern, so decals add nothing to a scale.
        DeltaBarsModule::shopBodykits = [this](ShopItemType kind) {
            std::vector<const BodykitData*> kits;
            if (kind == ShopItemType::Pattern)
                for (const auto& kit : patterns)
                    kits.push_back(kit.get());
            return kits;
        };
        DeltaBarsModule::moduleInViewType = [this] { return moduleInView; };
        // The decal flag is unnamed because decals have no effect in this arithmetic. With both
        // other flags set, the result is the bare base armor.
        DeltaBarsModule::realParameters = [](const UserVehicle& vehicle, bool ignoreCamo, bool,
                                             bool ignoreModule) {
            return Armored(vehicle, ignoreModule ? 0 : vehicle.Upgrades().GetModuleLevel(ModuleType::Armor),
                           ignoreCamo ? 0 : vehicle.Upgrades().camouflageId);
        };
        // For a module other than armor this answers with level 0, even when the vehicle has armor
        // levels. The AnotherModule case relies on that difference.
        DeltaBarsModule::parametersWithModule = [](const UserVehicle& vehicle, ModuleType type,
                                                   int32_t level) {
            return Armored(vehicle, type == ModuleType::Armor ? level : 0, 0);
        };
        // Keeps the vehicle's own armor level and replaces only the kit, so a kit comparison
        // differs by the kit alone.
        DeltaBarsModule::parametersWithBodykit = [](const UserVehicle& vehicle, int32_t kitId, ShopItemType) {
            return Armored(vehicle, vehicle.Upgrades().GetModuleLevel(ModuleType::Armor), kitId);
        };

        for (const VehicleInfo& info : {Vehicle(1, 2, 300, 2), Vehicle(2, 3, 450, 2), Vehicle(3, 3, 400, 4)})
            GameData::vehicleInfos->emplace(info.Id(), info);
        // The same shared state goes to the profile's map and to the installed vehicle, and tests
        // change it later through the map.
        auto state = std::make_shared<VehicleUpgrades>(1, 0, std::nullopt, ModuleType::None, 0, 0, 0);
        ProfileInfo::vehicleUpgrades[1] = state;
        ProfileInfo::currentVehicle = 1;
        ProfileInfo::SetInstalledUserVehicle(UserVehicle(1, state));

        // The pager stays inactive until its pages are listed, so that it wakes with the full
        // list.
        GameObject* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        for (const char* name : {"MainMenu", "VehicleShopWindow", "PatternShop", "Armory"}) {
            GUIPager::Page page;
            page.name = name;
            pager->pages.push_back(std::move(page));
        }
        pagerObject->SetActive(true);
        // A hangar made before the server's data sends the player back to the loading scene.
        GameData::SetServerDataReceived(true);
        GameObject::Create("Hangar")->AddComponent<HangarController>();

        // The panel stays inactive here; the tick lets the hangar start before a test wakes the
        // panel.
        module = Panel<DeltaBarsModule>();
        t.Tick();
    }
    // An inactive panel with its armor and speed bars, which become the fixture's.
    template <class T>
    T* Panel() {
        // Can be called again by a derived fixture: armor and speed then name the newer panel's
        // bars, while module keeps naming the first panel. The bars are wired before activation,
        // and the other bar references stay empty.
        GameObject* panel = GameObject::Create("DeltaBars");
        panel->SetActive(false);
        armor = Bar(panel, "Armor");
        speed = Bar(panel, "Speed");
        T* panelModule = panel->AddComponent<T>();
        panelModule->armorBar = armor;
        panelModule->speedBar = speed;
        return panelModule;
    }
    // The hooks are static and their lambdas capture the fixture, so one left set would reach a
    // destroyed object in the next test. The booster hooks set by a derived fixture are cleared
    // here as well.
    ~DeltaBarsModuleTest() override {
        DeltaBarsModule::vehicleShopGroups = nullptr;
        DeltaBarsModule::selectedShopItem = nullptr;
        DeltaBarsModule::shopBodykits = nullptr;
        DeltaBarsModule::moduleInViewType = nullptr;
        DeltaBarsModule::realParameters = nullptr;
        DeltaBarsModule::parametersWithModule = nullptr;
        DeltaBarsModule::parametersWithBodykit = nullptr;
        DeltaBarsModuleVehBQ::boosterShopKits = nullptr;
        DeltaBarsModuleVehBQ::selectedBooster = nullptr;
        ActionBoxModuleBQ::isBoosterShopShown = nullptr;
        Dispatcher::ResetForTests();
    }

    // Its kit id is its armor gain in percent; no kit is -1.
    static Parameters Armored(const UserVehicle& vehicle, int32_t armorLevel, int32_t kitId) {
        // The kit multiplies the base before the module levels are added. Vehicle 1 with armor
        // level 1 and kit 20 gives 300 * 1.2 + 100 = 460. The lower bound of 0 keeps the "no kit"
        // id of -1 from taking 1 percent off.
        const int32_t kitPercent = std::max(kitId, 0);
        Parameters parameters = vehicle.Info()->baseParams;
        for (auto& [p, value] : parameters)
            if (p == Parameter::Armor)
                value = value * (1 + kitPercent / 100.0F) + 100.0F * static_cast<float>(armorLevel);
        return parameters;
    }
    // Wires only the filler and two labels, so painting also runs with the segments, arrows, title
    // and delimiter missing.
    static DeltaProgressBar* Bar(GameObject* panel, const char* name) {
        auto* bar = GameObject::Create(name, panel->transform())->AddComponent<DeltaProgressBar>();
        bar->fillerSliced =
            GameObject::Create("Filler", bar->transform())->AddComponent<engine::ui::SlicedSprite>();
        bar->fullSize = 800;
        bar->valueLabel = GameObject::Create("Value", bar->transform())->AddComponent<engine::ui::Label>();
        bar->deltaLabel = GameObject::Create("Delta", bar->transform())->AddComponent<engine::ui::Label>();
        return bar;
    }
    // The page is set before the panel wakes, because the refresh on waking looks at the open
    // page. Once the panel is active this call no longer wakes it, so later steps set the page and
    // send a selection instead.
    void Open(const std::string& page) {
        GUIPager::SetActivePage(page, false, -1);
        module->gameObject()->SetActive(true);
    }
    // The id and the gain have to agree: the id is the percentage used by Armored for the bar's
    // values, while the gain feeds the scale. Id 20 therefore goes with "0.2".
    void AddPattern(int32_t id, const std::string& armorGain) {
        patterns.push_back(std::make_unique<PatternData>(
            JsonPrefs("{\"id\": " + std::to_string(id) + ", \"armorGain\": " + armorGain + "}")));
    }
    // The id travels in the event only and leaves selectedVehicle as it was, so a test that
    // changes the selection sets both.
    static void Select(int32_t vehicleId) {
        EventInfo_I info(vehicleId);
        Dispatcher::Send<EventId::VehicleSelected>(info);
    }
    static Drawn Of(const DeltaProgressBar* bar) {
        return {bar->PrimaryMax(), bar->SecondaryMax(), bar->PrimaryValue(), bar->SecondaryValue()};
    }
    static Drawn Untouched() { return {0, 0, 0, 0}; }
};

// Four of the six bars are unwired and must be left out, not listed as empty entries.
TEST_F(DeltaBarsModuleTest, WiredBarsOnlyAreVisitedInParameterOrder) {
    module->gameObject()->SetActive(true);
    ASSERT_EQ(module->Bars().size(), 2u);
    EXPECT_EQ(module->Bars()[0].first, Parameter::Armor);
    EXPECT_EQ(module->Bars()[1].first, Parameter::Speed);
    EXPECT_EQ(DeltaBarsModule::Instance(), module);
}

// The primary side is the installed vehicle 1 on group 2's scale, the secondary side the selected
// vehicle 2 on group 3's. The filler is drawn against the larger scale, 300 / 800 = 0.375, and the
// delta label reads 450 - 300 = 150 behind an arrow, without a sign.
TEST_F(DeltaBarsModuleTest, TheVehicleShopComparesBaseValuesOnTheScalesOfBothGroups) {
    Open("VehicleShopWindow");
    EXPECT_EQ(Of(armor), (Drawn{500, 800, 300, 450}));
    EXPECT_FLOAT_EQ(armor->Percentage(), 0.375F);
    EXPECT_EQ(armor->valueLabel->text(), "450");
    EXPECT_EQ(armor->deltaLabel->text(), "\xE2\x96\xB2  150");
    EXPECT_EQ(Of(speed), (Drawn{20, 20, 20, 20}));
    EXPECT_FALSE(speed->IsRealDelta());

    selectedVehicle = 1;
    Select(1);
    EXPECT_EQ(Of(armor), (Drawn{500, 500, 300, 300}));
    EXPECT_FALSE(armor->IsRealDelta()) << "the installed vehicle selected shows no difference";
}

// Goes through the shop page with an unready hangar, a ready hangar on another page, and then both
// conditions met. Only the last may draw.
TEST_F(DeltaBarsModuleTest, NothingIsDrawnBeforeTheHangarIsReadyOrOffTheShopPages) {
    hangarInitialized = false;
    Open("VehicleShopWindow");
    EXPECT_EQ(Of(armor), Untouched());
    hangarInitialized = true;
    GUIPager::SetActivePage("MainMenu", false, -1);
    Select(2);
    EXPECT_EQ(Of(armor), Untouched());
    GUIPager::SetActivePage("VehicleShopWindow", false, -1);
    Select(2);
    EXPECT_EQ(Of(armor), (Drawn{500, 800, 300, 450})) << "a later event draws";
}

// The bars must keep their last numbers and not fall back to zero when one side of the comparison
// is missing. Vehicle 9 has neither a catalogue entry nor upgrades in the profile.
TEST_F(DeltaBarsModuleTest, WithoutASelectionOrAnInstalledVehicleTheBarsKeepTheirDrawing) {
    Open("VehicleShopWindow");
    const Drawn before = Of(armor);
    selectedVehicle.reset();
    Select(0);
    EXPECT_EQ(Of(armor), before);
    selectedVehicle = 3;
    ProfileInfo::currentVehicle = 9;
    Select(3);
    EXPECT_EQ(Of(armor), before);

    GUIPager::SetActivePage("PatternShop", false, -1);
    Select(3);
    EXPECT_EQ(Of(armor), before) << "no camouflage is selected";
}

// Group 5 is absent from the shop's list, so its scale is 0 and the bar falls back on the larger
// one: 300 / 500 = 0.6. The selected value of 1000 is passed on uncut although it exceeds that
// scale.
TEST_F(DeltaBarsModuleTest, AGroupTheShopDoesNotListScalesAsZero) {
    GameData::vehicleInfos->emplace(4, Vehicle(4, 5, 1000, 0));
    selectedVehicle = 4;
    Open("VehicleShopWindow");
    EXPECT_EQ(Of(armor), (Drawn{500, 0, 300, 1000}));
    EXPECT_FLOAT_EQ(armor->Percentage(), 0.6F) << "the installed vehicle's scale alone";
    EXPECT_EQ(module->MaxParam(Parameter::Armor, 5), 0);
}

// The armor bar on the module shop for the module type in view and the installed vehicle's armor level.
struct ModuleCase {
    // Also becomes the test's suffix, so it must be unique and made of letters and digits only.
    const char* name;
    ModuleType inView;
    int32_t armorLevel;
    Drawn drawn;
};

void PrintTo(const ModuleCase& c, std::ostream* os) {
    *os << c.name;
}

class DeltaBarsModuleShopTest : public DeltaBarsModuleTest,
                                public ::testing::WithParamInterface<ModuleCase> {};

// The level is set before the page opens, since waking the panel is what draws.
TEST_P(DeltaBarsModuleShopTest, TheModuleShopShowsTheNextLevelOfTheModuleInView) {
    moduleInView = GetParam().inView;
    ProfileInfo::vehicleUpgrades[1]->SetModuleLevel(ModuleType::Armor, GetParam().armorLevel);
    Open("Armory");
    EXPECT_EQ(Of(armor), GetParam().drawn);
}

// Level 1 gives 300 + 100 = 400 and the next level 500; at level 2 of 2 there is no next level, so
// both sides read 500. With the engine in view the hook answers 300 for armor, yet both sides must
// stay at the vehicle's real 400.
INSTANTIATE_TEST_SUITE_P(
    Modules, DeltaBarsModuleShopTest,
    ::testing::Values(ModuleCase{"NextArmorLevel", ModuleType::Armor, 1, {500, 500, 400, 500}},
                      ModuleCase{"ArmorAtItsMaximum", ModuleType::Armor, 2, {500, 500, 500, 500}},
                      ModuleCase{"AnotherModule", ModuleType::Engine, 1, {500, 500, 400, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

// The scale adds the best gain times the group's best base to the full module scale: 500 + 0.2 *
// 300 = 560 and 800 + 0.2 * 450 = 890. In group 3 the two parts come from different vehicles, 800
// from vehicle 3 and 450 from vehicle 2. The values compare the worn kit 10 (300 * 1.1) with the
// selected kit 20 (300 * 1.2).
TEST_F(DeltaBarsModuleTest, TheCamouflageShopScaleGrowsByTheBestGainTimesTheGroupsBestBase) {
    AddPattern(10, "0.1");
    AddPattern(20, "0.2");
    selectedPattern = 20;
    ProfileInfo::vehicleUpgrades[1]->camouflageId = 10;
    ProfileInfo::vehicleUpgrades[1]->ownedCamouflages.emplace(10, PurchasedPattern(10, 24));
    Open("PatternShop");
    EXPECT_FLOAT_EQ(module->MaxParam(Parameter::Armor, 2), 500 + 0.2F * 300);
    EXPECT_FLOAT_EQ(module->MaxParam(Parameter::Armor, 3), 800 + 0.2F * 450);
    EXPECT_FLOAT_EQ(armor->PrimaryValue(), 330);
    EXPECT_FLOAT_EQ(armor->SecondaryValue(), 360);

    // The scale must be worked out afresh on each page; one that only grew would stay at 560 here.
    GUIPager::SetActivePage("VehicleShopWindow", false, -1);
    Select(2);
    EXPECT_FLOAT_EQ(module->MaxParam(Parameter::Armor, 2), 500)
        << "the vehicle shop's scale leaves the kits out";
}

// The animal title's panel, beside this title's one, which stays asleep.
class DeltaBarsModuleVehBQTest : public DeltaBarsModuleTest {
protected:
    bool boosterShopShown = false;
    std::optional<int32_t> booster;
    DeltaBarsModuleVehBQ* bq = nullptr;

    // The camouflage list doubles as the booster list. The hooks are set before the panel is
    // activated, so a refresh on waking already finds them.
    DeltaBarsModuleVehBQTest() {
        ActionBoxModuleBQ::isBoosterShopShown = [this] { return boosterShopShown; };
        DeltaBarsModuleVehBQ::boosterShopKits = [this] {
            std::vector<const BodykitData*> kits;
            for (const auto& kit : patterns)
                kits.push_back(kit.get());
            return kits;
        };
        DeltaBarsModuleVehBQ::selectedBooster = [this] { return booster; };
        bq = Panel<DeltaBarsModuleVehBQ>();
        bq->gameObject()->SetActive(true);
    }
};

// With the installed vehicle selected, the bar compares level 1 with level 2, 400 with 500.
// Selecting another vehicle returns to base values, so the installed side drops to 300 despite its
// module level.
TEST_F(DeltaBarsModuleVehBQTest, TheInstalledVehicleSelectedShowsItsNextModuleLevel) {
    EXPECT_EQ(DeltaBarsModule::Instance(), nullptr) << "the title's own panel is the one Instance names";
    ProfileInfo::vehicleUpgrades[1]->SetModuleLevel(ModuleType::Armor, 1);
    selectedVehicle = 1;
    Select(1);
    EXPECT_EQ(Of(armor), (Drawn{500, 500, 400, 500}));
    selectedVehicle = 2;
    Select(2);
    EXPECT_EQ(Of(armor), (Drawn{500, 800, 300, 450}));
}

// Both sides are vehicle 2 itself, without and with booster 20: 450 and 450 * 1.2 = 540. Both
// scales are therefore group 3's, 800 + 0.2 * 450 = 890.
TEST_F(DeltaBarsModuleVehBQTest, TheBoosterShopComparesOnTheVehicleLastSelectedInTheStartedHangar) {
    AddPattern(10, "0.1");
    AddPattern(20, "0.2");
    boosterShopShown = true;
    booster = 20;
    hangarInitialized = false;
    const Drawn before = Of(armor);
    Select(2);
    EXPECT_EQ(bq->SelectedVehID(), -1) << "a selection before the hangar is ready is not kept";
    EXPECT_EQ(Of(armor), before);

    hangarInitialized = true;
    Select(2);
    EXPECT_EQ(bq->SelectedVehID(), 2);
    // Vehicle 2 is not owned: no booster of its own, and the group's scale with the best booster.
    EXPECT_EQ(Of(armor), (Drawn{890, 890, 450, 540}));

    booster.reset();
    Select(1);
    EXPECT_EQ(Of(armor), (Drawn{890, 890, 450, 540})) << "no booster selected keeps the drawing";
}

// The animal title's crew panel over the installed vehicle 1 with one armor module level (armor 400): crew 5
// raises armor to 1.2 times the base at level 1 and 1.3 above, and no other parameter.
class DeltaBarsModuleCrewBQTest : public DeltaBarsModuleTest {
protected:
    int32_t crewInView = 5;
    DeltaBarsModuleCrewBQ* crewPanel = nullptr;

    // The catalogue is created before the crew is inserted into it. The armor level and the bars
    // are also in place before the panel is activated at the end.
    DeltaBarsModuleCrewBQTest() {
        DeltaBarsModuleCrewBQ::crewInViewId = [this] { return crewInView; };
        // The gains are factors on the base value, and 0 marks a parameter the crew does not
        // raise. The factor for higher levels differs, so drawing at the wrong level would show
        // 300 * 1.3 + 100 = 490.
        DeltaBarsModuleCrewBQ::crewFinalGains = [](const CrewInfo&, int32_t level) {
            return std::map<Parameter, float>{{Parameter::Armor, level > 1 ? 1.3F : 1.2F},
                                              {Parameter::Speed, 0}};
        };
        GameData::crewInfos.live().emplace();
        GameData::crewInfos->emplace(5, CrewInfo(JsonPrefs(R"({"id": 5})")));
        ProfileInfo::vehicleUpgrades[1]->SetModuleLevel(ModuleType::Armor, 1);
        GameObject* object = GameObject::Create("CrewBars");
        object->SetActive(false);
        armor = Bar(object, "Armor");
        speed = Bar(object, "Speed");
        crewPanel = object->AddComponent<DeltaBarsModuleCrewBQ>();
        crewPanel->armorBar = armor;
        crewPanel->speedBar = speed;
        object->SetActive(true);
    }
    // Runs before the base fixture's destructor, which does not clear these two hooks.
    ~DeltaBarsModuleCrewBQTest() override {
        DeltaBarsModuleCrewBQ::crewInViewId = nullptr;
        DeltaBarsModuleCrewBQ::crewFinalGains = nullptr;
    }
    static void Upgraded(int32_t crewId) {
        EventInfo_U info(engine::rooms::Array{engine::rooms::Value(crewId)});
        Dispatcher::Send<EventId::CrewUpgraded>(info);
    }
};

// The crew's factor applies to the base armor alone and the module's 100 is added after it: 300 *
// 1.2 + 100 = 460, not 400 * 1.2 = 480. The expected value is written as the same float expression
// because the comparison is exact.
TEST_F(DeltaBarsModuleCrewBQTest, TheCrewInViewRaisesTheInstalledVehicleAndHidesTheBarsItDoesNotRaise) {
    EventInfo_I selected(5);
    Dispatcher::Send<EventId::CrewSelected>(selected);
    EXPECT_EQ(Of(armor), (Drawn{500, 500, 400, 300 * 1.2F + 100}));
    EXPECT_FALSE(speed->gameObject()->activeSelf());
    EXPECT_TRUE(armor->gameObject()->activeSelf());

    const Drawn before = Of(armor);
    // Crew 5 now has an upgrade record, but the event names crew 6, which is not in view.
    ProfileInfo::crewUpgrades.live().emplace();
    ProfileInfo::crewUpgrades->emplace(5, CrewUpgrades(5));
    Upgraded(6);
    EXPECT_EQ(Of(armor), before) << "another crew's upgrade changes nothing";
    // The view and the event both name crew 9, so only its absence from the catalogue can stop the
    // redraw.
    crewInView = 9;
    EventInfo_I unknown(9);
    Dispatcher::Send<EventId::CrewSelected>(unknown);
    EXPECT_EQ(Of(armor), before) << "a crew outside the catalogue keeps the drawing";
    EXPECT_TRUE(armor->gameObject()->activeSelf());
}

}  // namespace
