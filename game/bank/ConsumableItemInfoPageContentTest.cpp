/*
 * Loads the content's consumable catalogue and icon atlas, builds an info page by hand and checks
 * which bars it shows for consumables 2 to 9. SetUp fills the global catalogue first and then
 * wires a page with three bar rows. Shown puts one record on that page, refreshes it and reads
 * back the icons of the rows left active. The catalogue is shared state, so it is reset both
 * before and after a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "game/bank/ConsumableItemInfoPage.h"
#include "game/core/json/Json.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/hangar/HangarForTests.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/StateNotifiers.h"

namespace {

using core::JsonNode;
using engine::GameObject;

// Passed both to the atlas loader and to SetCollection of each icon; the icons find their atlas
// only while the two agree.
constexpr char ATLAS[] = "DeepReign/Textures/Consumables";

// The content's catalogue, and the info page with three bars whose icons come from the content's atlas, as
// the hangar scene holds them.
class ConsumableItemInfoPageContentTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return true; }};
    engine::testing::LogCapture log;
    ConsumableItemInfoPage* page = nullptr;
    // Plain pointers to the rows in page order, so index 0 is the first bar; the row objects own
    // the components.
    std::vector<ConsumableItemProgressBar*> bars;

    void SetUp() override {
        GameData::ResetForTests();
        std::string text;
        ASSERT_TRUE(engine::Content::ReadFile("resources/DeepReign/Textures/Consumables.json", text));
        ASSERT_NE(engine::ui::SpriteCollections::LoadFromText(ATLAS, text), nullptr);
        std::string error;
        JsonNode options;
        ASSERT_TRUE(engine::Content::ReadFile("server/options.json", text));
        ASSERT_TRUE(core::ParseJson(text, options, error)) << error;
        // Puts an empty map in place; the loop below emplaces into it, so it has to exist first.
        GameData::consumableInfos.live().emplace();
        for (const JsonNode& record : options["TanksData"]["consumables"])
            GameData::consumableInfos->emplace(record["id"].get<int32_t>(),
                                               std::make_unique<ConsumableInfo>(record));

        GameObject* object = GameObject::Create(ConsumableItemInfoPage::PAGE_NAME);
        // Kept inactive until the wrapper and the bars are wired, then switched on once the page
        // is complete.
        object->SetActive(false);
        page = object->AddComponent<ConsumableItemInfoPage>();
        GameObject* wrapper = GameObject::Create("Wrapper", object->transform());
        page->m_wrapper = wrapper->AddComponent<StateActiveChangeNotifier>();
        for (int i = 0; i < 3; ++i) {
            GameObject* row = GameObject::Create("bar" + std::to_string(i), wrapper->transform());
            auto* bar = row->AddComponent<ConsumableItemProgressBar>();
            bar->icon = GameObject::Create("icon", row->transform())->AddComponent<engine::ui::Sprite>();
            bar->icon->SetCollection(ATLAS);
            bar->label = GameObject::Create("label", row->transform())->AddComponent<engine::ui::Label>();
            bar->value = GameObject::Create("value", row->transform())->AddComponent<engine::ui::Label>();
            bar->bar = GameObject::Create("bar", row->transform())->AddComponent<ProgressBar>();
            page->bars.emplace_back(bar);
            bars.push_back(bar);
        }
        object->SetActive(true);
        t.Tick();
        wrapper->SetActive(true);
        t.Tick();
    }
    void TearDown() override { GameData::ResetForTests(); }

    // The icons of the bars shown for consumable `id`.
    std::vector<std::string> Shown(int32_t id) {
        // SetInfo only stores the pointer; the bars change in UpdateElements. One page serves all
        // the cases, so a bar wrongly left on by the previous consumable would turn up in the
        // result.
        page->SetInfo(ConsumableInfo::GetInfo(id));
        page->UpdateElements();
        std::vector<std::string> icons;
        for (ConsumableItemProgressBar* bar : bars)
            if (bar->gameObject()->activeSelf())
                icons.push_back(bar->icon->spriteName());
        return icons;
    }
};

// Every consumable of the content whose kind has bars shows them with their icons from the atlas; none is
// missing a picture.
TEST_F(ConsumableItemInfoPageContentTest, EveryConsumableWithBarsShowsThemWithTheirIcons) {
    // Icons are listed in row order. The two icons of consumable 2 mean that the third row is off,
    // and the empty list of 9 means that all three are.
    struct Case {
        int32_t id;
        std::vector<std::string> icons;
    } cases[] = {
        {2, {"health_icon", "fireSpeed_icon"}},
        {3, {"attack_icon", "clock_icon01", "fireSpeed_icon"}},
        {4, {"fireSpeed_icon", "clock_icon01", "fireSpeed_icon"}},
        {5, {"attack_icon", "clock_icon01", "fireSpeed_icon"}},
        {6, {"attack_icon", "clock_icon01", "fireSpeed_icon"}},
        {7, {"health_icon", "radius_icon", "fireSpeed_icon"}},
        {8, {"attack_icon", "range_icon", "fireSpeed_icon"}},
        {9, {}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(ConsumableInfo::GetInfo(c.id), nullptr) << c.id;
        EXPECT_EQ(Shown(c.id), c.icons) << "consumable " << c.id;
    }
    // The capture exists before SetUp runs, so errors logged while the page was built count as
    // well.
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    // The loop ended on consumable 9, which has no bars, so 3 is shown again before its first bar,
    // the attack one, is read.
    Shown(3);
    EXPECT_EQ(bars[0]->value->text(), "+25%");
}

}  // namespace
