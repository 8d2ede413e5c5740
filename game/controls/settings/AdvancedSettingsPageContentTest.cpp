/*
 * Loads the real control settings page out of the hangar scene's content and checks its bindings
 * and layout. PageDocument cuts the page out of the scene's JSON, and the fixture serves the
 * result as a scene named "controls" and adds the localisation. The tests then localise the labels
 * and compare world bounds, so a text too long for its place fails. Both also require that no
 * error was logged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/controls/settings/AdvancedSettingsUserInput.h"
#include "game/controls/settings/KeyRemapItem.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/json/Json.h"
#include "game/core/tools/HookSwap.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

namespace {

// Half sizes, as the grid is centred on the origin: it spans -480 to 480 across and -300 to 300
// up.
constexpr float GRID_HALF_WIDTH = 480;
constexpr float GRID_HALF_HEIGHT = 300;

// The hangar scene's control settings page alone, at its place under the hangar's interface.
std::string PageDocument() {
    std::ifstream file(engine::Content::Root() +
                       "/bundles/Android/deepreign/scnh_dr_standart/scnh_dr_standart.scene.json");
    std::stringstream text;
    text << file.rdbuf();
    core::JsonNode scene;
    std::string error;
    // Unreadable JSON gives an empty document, which the assertion in SetUp turns into a failure
    // before anything is loaded.
    if (!core::ParseJson(text.str(), scene, error))
        return {};
    for (const core::JsonNode& root : scene["objects"])
        if (root["name"] == "HangarController")
            for (const core::JsonNode& hangar2D : root["children"])
                for (const core::JsonNode& page : hangar2D["children"])
                    if (page["name"] == AdvancedSettingsUserInput::PAGE_NAME) {
                        // The two ancestors are rebuilt with nothing but a name and one child, so
                        // the page keeps its path in the hierarchy while their other children and
                        // data are left out.
                        core::JsonNode document = {
                            {"objects",
                             {{{"name", "HangarController"},
                               {"children", {{{"name", "Hangar2D"}, {"children", {page}}}}}}}}};
                        return core::WriteJson(document);
                    }
    return {};
}

bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    // The comparisons are strict, so boxes that only touch are apart: spans 0 to 10 and 10 to 20
    // fail at 10 < 10. Depth is ignored.
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// The page loaded from the hangar scene, with the localisation.
// Each label lies on the page's grid and clear of every other.
void ExpectOnTheGridApart(const std::vector<engine::ui::Label*>& labels, const std::string& where) {
    for (size_t a = 0; a < labels.size(); ++a) {
        const engine::Bounds bounds = labels[a]->WorldBounds();
        EXPECT_GE(bounds.min().x, -GRID_HALF_WIDTH) << where << labels[a]->text();
        EXPECT_LE(bounds.max().x, GRID_HALF_WIDTH) << where << labels[a]->text();
        EXPECT_GE(bounds.min().y, -GRID_HALF_HEIGHT) << where << labels[a]->text();
        EXPECT_LE(bounds.max().y, GRID_HALF_HEIGHT) << where << labels[a]->text();
        // Starting after a compares each pair once and never a label with itself; three labels
        // give three comparisons.
        for (size_t b = a + 1; b < labels.size(); ++b)
            EXPECT_FALSE(Overlap(bounds, labels[b]->WorldBounds()))
                << where << "'" << labels[a]->text() << "' and '" << labels[b]->text() << "'";
    }
}

class AdvancedSettingsPageContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The localizer's state is static, so it is reset before and after each test to keep one
        // from seeing another's texts.
        Localizer::ResetForTests();
        document = PageDocument();
        ASSERT_FALSE(document.empty());
        // Has to be registered before LoadScene asks for the name. Names other than "controls" are
        // declined by returning false.
        source = engine::SceneManager::AddSource([this](const std::string& name, std::string& text) {
            if (name != "controls")
                return false;
            text = document;
            return true;
        });
        engine::SceneManager::LoadScene("controls");
        loop.Tick(2);
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        ASSERT_TRUE(Localizer::Loaded());
    }
    void TearDown() override {
        // The source's lambda captures this fixture, so it must be removed while the fixture still
        // exists.
        engine::SceneManager::RemoveSource(source);
        Localizer::ResetForTests();
    }

    engine::testing::TestEngine loop;
    // Makes the page see a hangar controller that is not initialized, as this scene holds the page
    // without the rest of the hangar.
    core::HookSwap<decltype(HangarPage::isHangarControllerInitialized)> hangar{
        HangarPage::isHangarControllerInitialized, [] { return false; }};
    engine::testing::LogCapture log;
    std::string document;
    int source = 0;
};

TEST_F(AdvancedSettingsPageContent, ThePageBindsEveryControlAndEachTabShowsItsLabelsApart) {
    auto* page = engine::FindObjectOfType<AdvancedSettingsUserInput>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    for (auto slider : {page->TurretSensibility, page->MoveXSensibility, page->MoveYSensibility,
                        page->MoveXDeadZone, page->MoveYDeadZone})
        EXPECT_TRUE(slider);
    ASSERT_TRUE(page->typeTurret);
    EXPECT_EQ(page->typeTurret->toggleButtons().size(), 2u);
    ASSERT_TRUE(page->tabs);
    EXPECT_EQ(page->tabs->toggleButtons().size(), 2u);
    ASSERT_TRUE(page->panelKeyRemap);
    EXPECT_EQ(page->panelKeyRemap->category, UserRemapKeyboard::Category::Ship);
    page->SetActive(true);
    ASSERT_EQ(page->pages.size(), 2u);
    for (size_t tab = 0; tab < page->pages.size(); ++tab) {
        // Activates one tab's page at a time, by hand instead of through the tab buttons, so that
        // each tab is measured without the other's content.
        for (size_t i = 0; i < page->pages.size(); ++i)
            page->pages[i]->SetActive(i == tab);
        std::vector<engine::ui::Label*> labels;
        // Only labels with a localization agent count here; the others have no key whose text
        // could be checked.
        for (engine::ui::Label* label : page->GetComponentsInChildren<engine::ui::Label>())
            if (auto* agent = label->gameObject()->GetComponent<LabelLocalizationAgent>()) {
                EXPECT_TRUE(Localizer::ContainsKey(agent->key)) << agent->key;
                // Localised before measuring, because the bounds must be those of the real text
                // and not of the scene's placeholder.
                agent->LocalizeLabel();
                labels.push_back(label);
            }
        // The title, the back button, the tabs and at least the tab's own.
        EXPECT_GE(labels.size(), 8u) << "tab " << tab;
        ExpectOnTheGridApart(labels, "tab " + std::to_string(tab) + ": ");
    }
}

TEST_F(AdvancedSettingsPageContent, TheKeyListsRowsStayOnThePageApartFromEachOtherAndFromItsButtons) {
    auto* page = engine::FindObjectOfType<AdvancedSettingsUserInput>(true);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->panelKeyRemap);
    page->SetActive(true);
    // Called directly because the page's Create loads the maps only when there is a player and the
    // battle tutorial is completed.
    page->panelKeyRemap->LoadAllMaps();
    // Selecting the tab reaches OnTabChanged through the toggle group, which is what activates the
    // key list's page.
    page->SetTab(AdvancedSettingsUserInput::Tab::KeyRemap);
    loop.Tick();
    EXPECT_EQ(page->panelKeyRemap->GetComponentsInChildren<KeyRemapItem>().size(), 11u);
    std::vector<engine::ui::Label*> labels;
    for (engine::ui::Label* label : page->GetComponentsInChildren<engine::ui::Label>()) {
        if (auto* agent = label->gameObject()->GetComponent<LabelLocalizationAgent>())
            agent->LocalizeLabel();
        // Unlike in the tab test, labels without an agent are kept too, so texts that the rows
        // fill in themselves are also checked for overlap.
        labels.push_back(label);
    }
    ExpectOnTheGridApart(labels, "");
    // The rows' backgrounds clear the hint above them and the panel's buttons below.
    std::vector<engine::ui::SlicedSprite*> backgrounds;
    for (KeyRemapItem* row : page->panelKeyRemap->GetComponentsInChildren<KeyRemapItem>())
        backgrounds.push_back(row->sizeBg.get());
    for (const char* name : {"lblKeyRemapHint", "btnCancel", "btnReset", "btnSave"}) {
        engine::Transform* found =
            TransformExtensions::FindInHierarchy(*page->panelKeyRemap->transform(), name);
        // Stops at a missing name, since the pointer is dereferenced right after.
        ASSERT_NE(found, nullptr) << name;
        const auto* widget = found->gameObject()->GetComponent<engine::ui::Widget>();
        for (const engine::ui::SlicedSprite* background : backgrounds)
            EXPECT_FALSE(Overlap(widget->WorldBounds(), background->WorldBounds()))
                << name << " and the row "
                << background->gameObject()->transform()->parent()->gameObject()->name();
    }
    for (size_t a = 0; a < backgrounds.size(); ++a)
        for (size_t b = a + 1; b < backgrounds.size(); ++b)
            EXPECT_FALSE(Overlap(backgrounds[a]->WorldBounds(), backgrounds[b]->WorldBounds()));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
