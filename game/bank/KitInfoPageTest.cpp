#include "game/bank/KitInfoPage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/json/Json.h"
#include "game/data/BankKit.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/ui/Localizer.h"

namespace {

using core::JsonNode;

constexpr char AS_DRAWN[] = "as drawn";

// A shown vehicle kit page with its header, its vehicle row and its pattern and decal rows, over a vehicle
// catalogue that holds ship 2 and empty pattern and decal catalogues.
class KitInfoPageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempContent content;
    VehicleKitInfoPage* page = nullptr;

    void SetUp() override {
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblVehicleKitHeader=All this for %%0\n");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        t.TickUntil([] { return Localizer::Loaded(); });
        JsonNode ship = JsonNode::parse(R"({"id": 2, "tankName": "Harrier"})");
        GameData::vehicleInfos.live().emplace(2, VehicleInfo(JsonView(ship)));

        auto* object = engine::GameObject::Create("Newbie.vehicle_kit_details");
        object->SetActive(false);
        engine::GameObject::Create("Wrapper", object->transform());
        page = object->AddComponent<VehicleKitInfoPage>();
        page->lblVehicleKitHeader = Text(object, "header");
        page->vehicleKitDetails_Vehicle = Text(Row(object, "VehicleRow"), "name");
        engine::GameObject* pattern = Row(object, "PatternRow");
        page->vehicleKitDetails_PatternImage =
            engine::GameObject::Create("image", pattern->transform())->AddComponent<engine::ui::Sprite>();
        page->vehicleKitDetails_PatternStats = Text(pattern, "stats");
        page->vehicleKitDetails_PatternTime = Text(pattern, "time");
        engine::GameObject* decal = Row(object, "DecalRow");
        page->vehicleKitDetails_DecalStats = Text(decal, "stats");
        page->vehicleKitDetails_DecalTime = Text(decal, "time");
        object->SetActive(true);
        t.Tick();
        page->SetActive(true);
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    static engine::GameObject* Row(engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->transform());
    }
    static engine::Ref<engine::ui::Label> Text(engine::GameObject* parent, const char* name) {
        engine::Ref<engine::ui::Label> label =
            engine::GameObject::Create(name, parent->transform())->AddComponent<engine::ui::Label>();
        label->SetText(AS_DRAWN);
        return label;
    }
    static BankKits::Kit Kit(const std::string& id, const std::string& content) {
        return *BankKits::Factory::Get(
            BankKits::Type::Newbie, "halvo.vehicle_kit",
            JsonNode::parse(R"({"itemId": ")" + id + R"(", "needToShow": true, "availableFrom": 0,
                "availableTo": 4000000000, "content": )" +
                            content + "}"));
    }
    void Open(const std::any& kit) {
        ParamDict windowData;
        windowData[KitInfoPage::PARAM_KIT] = kit;
        page->OnWindowDataChanged(windowData);
        page->UpdateElements();
    }
    static bool RowShown(const engine::Ref<engine::ui::Label>& element) {
        return element->transform()->parent()->gameObject()->activeSelf();
    }
};

TEST_F(KitInfoPageTest, AVehicleOnlyKitShowsItsVehicleRowAndHidesThePatternAndDecalRows) {
    Open(Kit("kit.a", R"({"Vehicle": 2})"));
    EXPECT_EQ(page->lblVehicleKitHeader->PlainText(), "All this for ") << "the store has not priced the kit";
    EXPECT_TRUE(RowShown(page->vehicleKitDetails_Vehicle));
    EXPECT_EQ(page->vehicleKitDetails_Vehicle->PlainText(), "Harrier");
    EXPECT_FALSE(RowShown(page->vehicleKitDetails_PatternStats));
    EXPECT_FALSE(RowShown(page->vehicleKitDetails_DecalStats));
}

TEST_F(KitInfoPageTest, APatternTheCatalogueLacksIsLoggedAndLeavesItsRowAsDrawn) {
    Open(Kit("kit.a", R"({"Vehicle": 2, "Pattern": 9})"));
    EXPECT_TRUE(RowShown(page->vehicleKitDetails_PatternStats));
    EXPECT_EQ(page->vehicleKitDetails_PatternStats->PlainText(), AS_DRAWN);
    EXPECT_EQ(page->vehicleKitDetails_PatternTime->PlainText(), AS_DRAWN);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can't show vehicle_kit's camo!"));
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Can't show vehicle_kit's decal!"));
}

TEST_F(KitInfoPageTest, WindowDataWithoutAKitKeepsTheKitAndAnotherValueLeavesNone) {
    Open(Kit("kit.a", R"({"Vehicle": 2})"));
    page->OnWindowDataChanged(ParamDict());
    ASSERT_TRUE(page->kit);
    EXPECT_EQ(page->HalvoProductID(), "kit.a");
    Open(std::string("kit.b"));
    EXPECT_FALSE(page->kit);
    EXPECT_EQ(page->HalvoProductID(), "");
}

}  // namespace
