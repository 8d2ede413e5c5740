/*
 * Takes a player without a name through the hangar twice, once in English and once in Russian, and
 * inspects two pages on the way. The nickname page is examined while the client is still on its
 * road, the main menu once that road is complete. Both go through the same readability check,
 * which measures labels against a grid centred on the interface camera. The caption of the battle
 * button is kept from each pass and compared after the loop.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Bounds.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UICamera.h"
#include "game/app/TestClients.h"
#include "game/hangar/EnterNickName.h"
#include "game/hangar/HangarController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;
using engine::testing::LogCapture;

// Limits each of the two waits in a pass separately, not their sum.
constexpr int kRoadFrames = 3000;
// Half sizes, because the bounds are measured outwards from the camera's centre: the whole grid is
// 960 by 600 units.
constexpr float kGridHalfWidth = 480;
constexpr float kGridHalfHeight = 300;

// A newcomer past the first battle who has not chosen a name yet: the hangar opens the nickname page first.
constexpr char namelessPlayer[] =
    R"({"NickEntered": false, "NickRejected": false, "CompletedTutorials": {"battleTutorial": true}})";

// Names a label in failure messages by both its object and its text, since either alone may occur
// more than once on a page.
std::string NameOf(const engine::ui::Label& label) {
    return label.gameObject()->name() + " '" + label.text() + "'";
}

// The comparisons are strict, so labels that merely touch do not overlap: spans 0 to 10 and 10 to
// 20 fail on 10 < 10. Depth is ignored.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// What the page shows, as a player reads it: every label inside the interface grid around the camera, with
// its localised text, clear of every other label; every button captioned.
void ExpectReadable(const GameObject& page, const engine::ui::UICamera& camera) {
    SCOPED_TRACE(page.name());
    const engine::Vector3 centre = camera.transform()->position();
    std::vector<engine::ui::Label*> labels = page.GetComponentsInChildren<engine::ui::Label>();
    // An empty page would otherwise pass every check in the loop. The assertion leaves only this
    // helper, and the calling test goes on.
    ASSERT_FALSE(labels.empty());
    for (size_t i = 0; i < labels.size(); ++i) {
        const engine::ui::Label& label = *labels[i];
        EXPECT_FALSE(label.text().empty()) << label.gameObject()->name();
        // Labels without an agent have no key to compare. Where there is one, text equal to the
        // key means that no translation was put in its place.
        if (const auto* agent = label.GetComponent<LabelLocalizationAgent>()) {
            EXPECT_NE(label.text(), agent->Key()) << "a raw key on " << NameOf(label);
        }
        const engine::Bounds bounds = label.WorldBounds();
        EXPECT_GE(bounds.min().x, centre.x - kGridHalfWidth) << NameOf(label);
        EXPECT_LE(bounds.max().x, centre.x + kGridHalfWidth) << NameOf(label);
        EXPECT_GE(bounds.min().y, centre.y - kGridHalfHeight) << NameOf(label);
        EXPECT_LE(bounds.max().y, centre.y + kGridHalfHeight) << NameOf(label);
        // Starting at i + 1 compares each pair once and never a label with itself: three labels
        // give the pairs 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(bounds, labels[j]->WorldBounds()))
                << NameOf(label) << " and " << NameOf(*labels[j]);
    }
    for (const engine::ui::Button* button : page.GetComponentsInChildren<engine::ui::Button>()) {
        const auto* caption = button->GetComponentInChildren<engine::ui::Label>();
        EXPECT_TRUE(caption && !caption->text().empty()) << button->gameObject()->name();
    }
}

// In each language of the title's texts.
TEST(MainMenuContent, TheNicknamePageAndTheMainMenuAreLaidOutOnTheGridWithLocalisedTexts) {
    // A set keeps equal texts once, so its size tells how many different captions were seen.
    std::set<std::string> battleCaptions;
    for (const engine::SystemLanguage language :
         {engine::SystemLanguage::English, engine::SystemLanguage::Russian}) {
        SCOPED_TRACE(std::string(engine::EnumName(language)));
        LogCapture log;
        deepreign::testing::TestClients clients(namelessPlayer);
        clients.Add({}, [language] { engine::Application::SetSystemLanguage(language); });
        // The page object has to exist, be active and be the pager's current page. The null test
        // comes first because the other two conditions are of use only with a page.
        const auto nicknameAsked = [] {
            const EnterNickName* page = engine::FindObjectOfType<EnterNickName>();
            return page && page->IsActive() && GUIPager::ActivePageName() == EnterNickName::PAGE_NAME;
        };
        // The road is stopped here because the client enters a name by itself later on. Waiting
        // straight for the completed road would end at the main menu, with the nickname page
        // already left.
        ASSERT_TRUE(clients.Clients().TickUntil(nicknameAsked, kRoadFrames)) << log.Text();
        const engine::ui::UICamera* camera = HangarController::Instance()->Tk2dGuiCamera();
        ASSERT_NE(camera, nullptr);
        // The vertical limits in the helper equal the visible area only while the camera's half
        // height is the grid's 300.
        EXPECT_FLOAT_EQ(camera->orthographicSize(), kGridHalfHeight) << "the grid's height fills the screen";
        ExpectReadable(*engine::FindObjectOfType<EnterNickName>()->m_wrapper->gameObject(), *camera);

        ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
            << log.Text();
        EXPECT_TRUE(log.Contains("The hangar asks the player for a nickname; the player enters the name"))
            << log.Text();
        EXPECT_TRUE(log.Contains("The server takes the name 'Captain")) << log.Text();
        ASSERT_EQ(GUIPager::ActivePageName(), "MainMenu");
        ExpectReadable(*GameObject::Find("MainMenu"), *camera);
        battleCaptions.insert(
            HangarController::Instance()->btnToBattle->GetComponentInChildren<engine::ui::Label>()->text());
        // The page sends its report and the name at once: the server takes both in whichever order they come.
        EXPECT_FALSE(log.Contains("/player/log failed!")) << log.Text();
        EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
    }
    // Reached only when neither pass was cut short by an assertion. A language that fell back to
    // the other's texts would leave a single caption here.
    EXPECT_EQ(battleCaptions.size(), 2u) << "each language has its own texts";
}

}  // namespace
