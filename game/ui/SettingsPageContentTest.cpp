/*
 * Checks the settings page of the real hangar scene with its real localisation: every tab is
 * opened in turn and its labels must have known keys and visible text, stay inside the interface
 * grid and not cover one another. The scene document is cut down in memory to the page and its two
 * parents, and a temporary source hands that text to the scene manager under the name "settings".
 * The localizer is created after the scene is loaded, and labels get their text just before they
 * are measured. The source and the localizer are shared state, so both are cleared at the end.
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
#include "engine/ui/Widget.h"
#include "game/core/json/Json.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/Settings.h"

namespace {

// Half sizes, because the grid is centred on the origin: a label may span -480 to 480 across and
// -300 to 300 up.
constexpr float GRID_HALF_WIDTH = 480;
constexpr float GRID_HALF_HEIGHT = 300;

// The hangar scene's settings page alone, at its place under the hangar's interface.
std::string SettingsPageDocument() {
    std::ifstream file(engine::Content::Root() +
                       "/bundles/Android/deepreign/scnh_dr_standart/scnh_dr_standart.scene.json");
    std::stringstream text;
    text << file.rdbuf();
    core::JsonNode scene;
    std::string error;
    // The parser's message is dropped; the caller learns of a failure from the empty string alone.
    if (!core::ParseJson(text.str(), scene, error))
        return {};
    for (const core::JsonNode& root : scene["objects"])
        if (root["name"] == "HangarController")
            for (const core::JsonNode& hangar2D : root["children"])
                for (const core::JsonNode& page : hangar2D["children"])
                    if (page["name"] == "SettingsPage") {
                        // The parents keep just a name and one child, without components or the
                        // page's siblings, so nothing else of the hangar is started or measured.
                        core::JsonNode document = {
                            {"objects",
                             {{{"name", "HangarController"},
                               {"children", {{{"name", "Hangar2D"}, {"children", {page}}}}}}}}};
                        return core::WriteJson(document);
                    }
    return {};
}

bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    // Strict comparisons let boxes touch: spans 0 to 10 and 10 to 20 share an edge but do not
    // overlap.
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

TEST(SettingsPageContent, EveryTabShowsItsLocalisedLabelsApartOnTheInterfaceGrid) {
    engine::testing::TestEngine loop;
    Localizer::ResetForTests();
    HangarPage::isHangarControllerInitialized = [] { return false; };
    const std::string document = SettingsPageDocument();
    ASSERT_FALSE(document.empty());
    // The lambda holds the document by reference, so the source may be used only while this test's
    // local text is alive.
    const int source = engine::SceneManager::AddSource([&](const std::string& name, std::string& text) {
        if (name != "settings")
            return false;
        text = document;
        return true;
    });
    engine::testing::LogCapture log;
    engine::SceneManager::LoadScene("settings");
    loop.Tick(2);
    engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
    ASSERT_TRUE(Localizer::Loaded());
    Settings* page = Settings::Instance();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    page->SetActive(true);
    ASSERT_EQ(page->pages.size(), 5u);
    for (size_t tab = 0; tab < page->pages.size(); ++tab) {
        for (size_t i = 0; i < page->pages.size(); ++i)
            page->pages[i]->SetActive(i == tab);
        std::vector<engine::ui::Label*> labels;
        for (engine::ui::Label* label : page->GetComponentsInChildren<engine::ui::Label>())
            if (auto* agent = label->gameObject()->GetComponent<LabelLocalizationAgent>()) {
                EXPECT_TRUE(Localizer::ContainsKey(agent->key)) << agent->key;
                // Localised by hand here so that the bounds measured below belong to the
                // translated text, not to the text stored in the scene.
                agent->LocalizeLabel();
                EXPECT_FALSE(label->text().empty()) << label->gameObject()->name();
                labels.push_back(label);
            }
        // The title, the tabs, the OK button and at least the tab's own.
        EXPECT_GE(labels.size(), 8u) << "tab " << tab;
        for (size_t a = 0; a < labels.size(); ++a) {
            const engine::Bounds bounds = labels[a]->WorldBounds();
            EXPECT_GE(bounds.min().x, -GRID_HALF_WIDTH) << labels[a]->text();
            EXPECT_LE(bounds.max().x, GRID_HALF_WIDTH) << labels[a]->text();
            EXPECT_GE(bounds.min().y, -GRID_HALF_HEIGHT) << labels[a]->text();
            EXPECT_LE(bounds.max().y, GRID_HALF_HEIGHT) << labels[a]->text();
            // Starting at a + 1 compares each pair once and never a label with itself.
            for (size_t b = a + 1; b < labels.size(); ++b)
                EXPECT_FALSE(Overlap(bounds, labels[b]->WorldBounds()))
                    << "tab " << tab << ": '" << labels[a]->text() << "' and '" << labels[b]->text() << "'";
        }
    }
    engine::SceneManager::RemoveSource(source);
    Localizer::ResetForTests();
}

}  // namespace
