/*
 * Runs whole test clients up to the hangar and checks the pictures taken there together with the
 * JSON list of items that belongs to each. The tests share one course: capture the log, make a
 * temporary folder, tick the clients until the road has completed, bring the screen into a known
 * state, then compare the list with what the screen should hold. The first two give the client a
 * screenshot folder and let its tool take pictures by itself, while the last two call the capture
 * directly with a path of their own. The helpers above the tests build a small interface, load an
 * item list, look up an item by its path and compare boxes.
 */
#include "players/RunPictures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/base/Object.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/loop/Engine.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"
#include "game/app/TestClients.h"
#include "game/battle/stats/AfterBattleStatistic.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/ScreenShoot.h"
#include "game/hangar/HangarController.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/ui/GUIPager.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The position is local, so a page's parts keep their offsets from its centre. With a null parent
// the object becomes a root and the offset counts from the world's origin.
GameObject* Child(GameObject* parent, const char* name, Vector3 position) {
    GameObject* object = GameObject::Create(name, parent ? parent->transform() : nullptr);
    object->transform()->SetLocalPosition(position);
    return object;
}

// One scale serves for both width and height. The label is returned so that a caller can add what
// is not set here, such as depth or inline styling.
engine::ui::Label* LabelOn(GameObject* object, const char* text, engine::Color color, float scale) {
    auto* label = object->AddComponent<engine::ui::Label>();
    label->SetText(text);
    label->SetColor(color);
    label->SetScale(Vector3(scale, scale, 1));
    return label;
}

// A hangar's interface as pages will build it: one interface camera (a world unit per pixel of the 1920 x
// 1080 screen) and a pager of two pages, each a frame with a title, a button and a sprite. It stands in for
// the hangar scene's own pager.
void BuildHangarInterface() {
    // The scene's pager is destroyed at once rather than at the end of the frame, so that the old
    // one and the new one do not stand side by side when the test changes pages by name.
    if (GUIPager* own = engine::FindObjectOfType<GUIPager>())
        engine::Object::DestroyImmediate(own->gameObject());
    // Widgets name their collection and sprite by text, so the collection is registered before the
    // first SetCollection and SetSprite calls below.
    engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
        "HangarAtlas", {{"frame", {64, 64}}, {"btnGreen", {360, 96}}, {"icoShip", {160, 160}}}));
    // The orthographic size is half the visible height: 540 above and 540 below the centre make
    // the 1080 units that match the screen's pixels.
    Child(nullptr, "GUI Camera", Vector3())->AddComponent<engine::ui::UICamera>()->SetOrthographicSize(540);

    GameObject* pagerObject = GameObject::Create("Pager");
    // The pager's object stays inactive while its list is filled and is switched on at the end, so
    // the pager first becomes active with both pages known.
    pagerObject->SetActive(false);
    auto* pager = pagerObject->AddComponent<GUIPager>();
    for (const char* name : {"MainMenu", "Settings"}) {
        GameObject* page = Child(nullptr, name, Vector3());
        auto* frame = page->AddComponent<engine::ui::SlicedSprite>();
        frame->SetCollection("HangarAtlas");
        frame->SetSprite("frame");
        // Centred on the origin, the frame reaches from -700 to 700 across and from -400 to 400
        // upwards. The title at 330, the button at -280 (96 high, so down to -328) and the icon at
        // -450 (160 wide, so out to -530) all lie within it.
        frame->SetDimensions(Vector2(1400, 800));
        frame->SetColor(engine::Color(0.4F, 0.7F, 1.0F));
        LabelOn(Child(page, "lblTitle", Vector3(0, 330, 0)), name, engine::Color(1, 1, 1), 2.5F);
        GameObject* button = Child(page, "btnAction", Vector3(0, -280, 0));
        auto* sprite = button->AddComponent<engine::ui::Sprite>();
        sprite->SetCollection("HangarAtlas");
        sprite->SetSprite("btnGreen");
        sprite->SetColor(engine::Color(0.2F, 0.6F, 0.3F));
        button->AddComponent<engine::ui::Button>();
        // The caption stands at the same position as the button's sprite, so its depth has to set
        // it apart. The name is wrapped in a std::string because comparing two char pointers would
        // compare addresses, not text.
        LabelOn(Child(button, "Caption", Vector3(0, 0, 0)),
                std::string(name) == "MainMenu" ? "To battle" : "Apply", engine::Color(1, 1, 0.6F), 2.0F)
            ->SetDepth(1);
        auto* icon = Child(page, "icoShip", Vector3(-450, 0, 0))->AddComponent<engine::ui::Sprite>();
        icon->SetCollection("HangarAtlas");
        icon->SetSprite("icoShip");
        icon->SetColor(engine::Color(0.9F, 0.5F, 0.2F));
        // With inline styling on, ^C and eight hex digits change the colour from there on: the
        // word Gold is drawn in FFD040FF and the rest returns to white. Without it the codes would
        // count as ordinary text.
        LabelOn(Child(page, "lblText", Vector3(200, 0, 0)), "Line one\n^CFFD040FFGold^CFFFFFFFF and silver",
                engine::Color(1, 1, 1), 2.0F)
            ->SetInlineStyling(true);
        GUIPager::Page entry;
        entry.name = name;
        entry.objects.emplace_back(page);
        pager->pages.push_back(std::move(entry));
    }
    pagerObject->SetActive(true);
}

// Parsing runs with exceptions off, so a list that is absent or malformed gives a discarded value
// instead of a throw. FindItem answers such a value with null, and the test then fails on its own
// assertion.
nlohmann::json ItemsOf(const std::filesystem::path& picture) {
    std::ifstream file(engine::draw::ScreenCapture::ItemsPathOf(picture.string()));
    return nlohmann::json::parse(file, nullptr, false);
}

// Returns the first item with that path, and of that kind when one is given. The pointer leads
// into the list passed in, so the list has to outlive it and a temporary must not be passed.
const nlohmann::json* FindItem(const nlohmann::json& items, const std::string& path,
                               const char* kind = nullptr) {
    if (!items.is_object() || !items.contains("items"))
        return nullptr;
    for (const nlohmann::json& item : items["items"])
        if (item["path"] == path && (!kind || item["kind"] == kind))
            return &item;
    return nullptr;
}

// Boxes are left, top, right, bottom, with y growing downwards. Shared edges count as inside: [0,
// 0, 100, 50] contains [10, 0, 100, 20], but not [10, 0, 101, 20].
bool Contains(const nlohmann::json& outer, const nlohmann::json& inner) {
    return outer[0] <= inner[0] && outer[1] <= inner[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// After the start-up, two page changes and the quit bring the last pictures, so the folder's whole
// content can be compared with the tool's names for 1 to 12.
TEST(RunPicturesTest, AClientGivenAFolderPicturesTheStartUpScreensEachPageItOpensAndTheEndOfItsRun) {
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder("run-pictures");
    // A player who has entered a name: no nickname page on the way.
    deepreign::testing::TestClients clients(R"({"NickEntered": true})");
    deepreign::ClientOptions options;
    options.screenshots = (folder.path() / "shots").string();
    clients.Add(options);
    // The limit makes a start-up that stalls fail here with its log instead of ticking on forever.
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, 600))
        << log.Text();
    ASSERT_NE(ScreenShoot::Instance(), nullptr);

    // This has to wait until the road has completed, because it replaces the pager that the hangar
    // scene brings along.
    BuildHangarInterface();
    GUIPager::SetActivePage("MainMenu", false, -1);
    // A tick follows each page change, which gives the tool a frame to picture that page before
    // the next change replaces it.
    ASSERT_TRUE(clients.Clients().Tick());
    GUIPager::SetActivePage("Settings", true, -1);
    EXPECT_EQ(ScreenShoot::activePageName(), "Settings") << "the corner names the page shown";
    ASSERT_TRUE(clients.Clients().Tick());
    // No tick follows the quit, so the picture of the run's end has to be on disk by the time this
    // call returns.
    clients.Clients().EngineOf(0).Quit();

    const ScreenShoot& tool = *ScreenShoot::Instance();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "shots")) {
        // The names must equal the expected twelve exactly, so whatever else lies in the folder is
        // left out.
        if (entry.path().extension() != ".png")
            continue;
        names.push_back(entry.path().filename().string());
        EXPECT_TRUE(std::filesystem::exists(engine::draw::ScreenCapture::ItemsPathOf(entry.path().string())))
            << "each picture lists what it shows";
        // On failure cairo returns a surface in an error state rather than null, so the status
        // check below covers a file that cannot be read or decoded. The deleter frees the surface
        // at the end of each round.
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> picture(
            cairo_image_surface_create_from_png(entry.path().c_str()), &cairo_surface_destroy);
        EXPECT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS) << entry.path();
    }
    // A directory is listed in no particular order, and file names need not sort as text the way
    // their numbers do, so both lists are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int i = 1; i <= 12; ++i)
        expected.push_back(tool.FileName(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected)
        << "the splash, the region window and its pings, the splash once a region is chosen, the "
           "licence agreement, the splash again once it is accepted, the hangar's main menu under the "
           "splash and once the splash has gone, the hangar tutorial's step on it, two page changes and the end";
    // Positions in the log stand for order in time. If the picture's line were absent, find would
    // give npos, the largest value, and the comparison would fail as well.
    EXPECT_LT(log.Text().find(tool.FileName(3) + " taken!"), log.Text().find("The player chooses the region"))
        << "the window is pictured with its pings before the player answers it";
    // Counting along the list above, the start-up accounts for pictures 1 to 9, so 10 is the first
    // of the two page changes, the one to the main menu.
    EXPECT_TRUE(log.Contains(tool.FileName(10) + " taken!"));

    // The region window with its pings: each row inside the panel, showing its ping's value.
    const nlohmann::json window = ItemsOf(folder.path() / "shots" / tool.FileName(3));
    const nlohmann::json* panel = FindItem(window, "ServerChooser/Wrapper/bg");
    ASSERT_NE(panel, nullptr) << window.dump();
    // The counts are checked after the loop, because a window without any rows would otherwise
    // pass with no expectation run.
    int rows = 0, values = 0;
    for (const nlohmann::json& item : window["items"]) {
        const std::string path = item["path"];
        if (path.ends_with("/sizeBg")) {
            ++rows;
            EXPECT_TRUE(Contains((*panel)["box"], item["box"])) << path << " lies inside the panel";
        } else if (path.ends_with("/lblPingVal")) {
            ++values;
            EXPECT_EQ(item.value("text", ""), "0") << path << ": the loopback room server answers at once";
        }
    }
    EXPECT_EQ(rows, 2) << "Europe and Asia";
    EXPECT_EQ(values, 2);
}

// The screen's parts step aside for the score table, and show over a new ship, in their own handlers of the
// event, which may come after the pictures' handler: each picture shows the screen once all have answered.
TEST(RunPicturesTest, TheScoreTablesAndTheNewShipsPicturesShowTheScreenAsItsHandlersLeaveIt) {
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder("run-pictures-order");
    deepreign::testing::TestClients clients;
    deepreign::ClientOptions options;
    options.screenshots = (folder.path() / "shots").string();
    clients.Add(options);
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, 600))
        << log.Text();
    BuildHangarInterface();
    GUIPager::SetActivePage("MainMenu", false, -1);
    ASSERT_TRUE(clients.Clients().Tick());
    // The test's own page, not the hangar's of the same name.
    const std::string title = "MainMenu/lblTitle";
    GameObject* panel = nullptr;
    // The full path fits only a label whose page is itself a root object. The label's parent is
    // then the page that the handlers below switch off and on.
    for (engine::ui::Label* label : engine::FindObjectsOfType<engine::ui::Label>())
        if (label->transform()->Path() == title)
            panel = label->transform()->parent()->gameObject();
    ASSERT_NE(panel, nullptr);

    // Both handlers are kept in named variables because the same objects are needed again to
    // unsubscribe them.
    const Dispatcher::Handler<EventId::OnStatTableChangeVisibility> stepAside(
        [panel](EventInfo_B& info) { panel->SetActive(!info.bool1); });
    const Dispatcher::Handler<EventId::MainTankAppeared> showOver(
        [panel](EventInfo_SimpleEvent&) { panel->SetActive(true); });
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility>(stepAside);
    Dispatcher::Subscribe<EventId::MainTankAppeared>(showOver);
    const ScreenShoot& tool = *ScreenShoot::Instance();
    // What names the step in a failure message, and shown says whether the page's title must be in
    // the picture taken after the event.
    struct Step {
        const char* what;
        std::function<void()> send;
        bool shown;
    };
    // The order matters, since the first step hides the page and the second starts from that
    // hidden state. A picture taken before the handlers had answered would still list the title in
    // the first step and lack it in the second.
    const Step steps[] = {
        {"the score table opens",
         [] {
             EventInfo_B shown(true);
             Dispatcher::Send<EventId::OnStatTableChangeVisibility>(shown);
         },
         false},
        {"the new ship appears",
         [] {
             EventInfo_SimpleEvent appeared;
             Dispatcher::Send<EventId::MainTankAppeared>(appeared);
         },
         true},
    };
    for (const Step& step : steps) {
        // The index has to grow by exactly one, which proves that the event led to a single
        // picture and that FileName(tool.index) names that one.
        const int before = tool.index;
        step.send();
        ASSERT_TRUE(clients.Clients().Tick());
        ASSERT_EQ(tool.index, before + 1) << step.what;
        const nlohmann::json items = ItemsOf(folder.path() / "shots" / tool.FileName(tool.index));
        // Presence is compared with the expected flag, so one line checks both that the title is
        // there and that it is gone.
        EXPECT_EQ(FindItem(items, title, "label") != nullptr, step.shown)
            << step.what << ": " << items.dump();
    }
    // The handlers hold a plain pointer to the page, so they are taken out while the page still
    // exists.
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility>(stepAside);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared>(showOver);
}

// The real start-up: the loading scene's camera, the splash's kept across scenes and enabled first, and the
// hangar scene's own. A hangar button is drawn where, and as large as, the hangar's camera shows its widgets.
TEST(RunPicturesTest, HangarWidgetsArePicturedThroughTheHangarsCameraNotTheSplashs) {
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder("hangar-picture");
    deepreign::testing::TestClients clients;
    // No screenshot folder is given here; the test takes its one picture by hand further down.
    clients.Add();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, 600))
        << log.Text();
    const HangarController* hangar = HangarController::Instance();
    ASSERT_NE(hangar, nullptr);
    const engine::ui::UICamera* hangarCamera = hangar->Tk2dGuiCamera();
    ASSERT_NE(hangarCamera, nullptr);
    ASSERT_NE(HalvoSplashScreen::GuiCamera(), nullptr);
    // The case depends on this: only while the main camera is not the hangar's can the picture
    // show which of the two was used for the button.
    EXPECT_EQ(engine::ui::UICamera::Main(), HalvoSplashScreen::GuiCamera())
        << "the splash's camera comes first, as in the program";

    const engine::ui::Button* button = hangar->btnArmory.get();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::ui::UICamera::FindCameraForLayer(button->gameObject()->layer()), hangarCamera);
    // The box starts inside out, so the first widget replaces all four edges. If no widget counts,
    // x0 stays at 1e9 above x1 at -1e9, and the assertion after the loop fails.
    float x0 = 1e9F, y0 = 1e9F, x1 = -1e9F, y1 = -1e9F;
    for (const engine::ui::Widget* widget : button->GetComponentsInChildren<engine::ui::Widget>()) {
        // A disabled or fully transparent widget draws nothing, so it must not widen the expected
        // box.
        if (!widget->enabled() || widget->alpha() <= 0)
            continue;
        // Screen points count y from the bottom, the item list from the top, so the upper corner
        // gives the top edge. On a screen 1080 high, b.y = 700 becomes 380 and a.y = 600 becomes
        // 480.
        const engine::Vector3 a = hangarCamera->WorldToScreenPoint(widget->WorldBounds().min());
        const engine::Vector3 b = hangarCamera->WorldToScreenPoint(widget->WorldBounds().max());
        x0 = std::min(x0, a.x);
        x1 = std::max(x1, b.x);
        y0 = std::min(y0, static_cast<float>(engine::Screen::height()) - b.y);
        y1 = std::max(y1, static_cast<float>(engine::Screen::height()) - a.y);
    }
    ASSERT_LT(x0, x1) << "the button shows a widget";

    const std::filesystem::path picture = folder.path() / "hangar.png";
    ASSERT_TRUE(engine::draw::ScreenCapture::CaptureScreenshot(picture.string()));
    const nlohmann::json items = ItemsOf(picture);
    // The kind is given because other widgets on the same object would share its path.
    const nlohmann::json* drawn = FindItem(items, button->transform()->Path(), "button");
    ASSERT_NE(drawn, nullptr) << items.dump();
    const auto box = (*drawn)["box"].get<std::vector<float>>();
    ASSERT_EQ(box.size(), 4U);
    EXPECT_NEAR(box[0], x0, 0.01F);
    EXPECT_NEAR(box[1], y0, 0.01F);
    EXPECT_NEAR(box[2], x1, 0.01F);
    EXPECT_NEAR(box[3], y1, 0.01F);
    EXPECT_GE(box[0], 0);
    EXPECT_GE(box[1], 0);
    EXPECT_LE(box[2], engine::Screen::width());
    EXPECT_LE(box[3], engine::Screen::height());
}

// Each income box of the after-battle page holds its heading whole, the VIP box and the dimmer over the
// income of the other state alike; their edges once ran through the headings' middle.
TEST(RunPicturesTest, TheAfterBattleIncomeBoxesHoldTheirHeadings) {
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder("after-battle-picture");
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, 600))
        << log.Text();
    AfterBattleStatistic* page = AfterBattleStatistic::Instance();
    ASSERT_NE(page, nullptr);
    // The battle counts as fought by a VIP, so the dimmer looked for below is the one over the
    // common income. Base and VIP sums differ, which gives both boxes figures of their own.
    Http::BattleResult result;
    result.isBattleAsVip = true;
    result.silverBase = 1200;
    result.silverVIP = 1800;
    result.experienceBase = 40;
    result.experienceVIP = 60;
    page->Show(result);
    // A few frames let the page finish showing the result before it is pictured.
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(clients.Clients().Tick());
    const std::filesystem::path picture = folder.path() / "after-battle.png";
    ASSERT_TRUE(engine::draw::ScreenCapture::CaptureScreenshot(picture.string()));
    const nlohmann::json items = ItemsOf(picture);
    const std::string frames = page->transform()->Path() + "/AfterBattleScreen/";
    for (const char* box : {"VipIncome/vipBackground", "CommonIncome/dimmer"}) {
        // The part before the slash names the income group: "VipIncome/vipBackground" gives
        // "VipIncome", and the heading is looked up as a sibling of the box in that group.
        const std::string income = std::string(box).substr(0, std::string(box).find('/'));
        const nlohmann::json* heading = FindItem(items, frames + income + "/lblEarnedInBattle", "label");
        const nlohmann::json* frame = FindItem(items, frames + box);
        ASSERT_NE(heading, nullptr) << income << ": " << items.dump();
        ASSERT_NE(frame, nullptr) << box << ": " << items.dump();
        EXPECT_TRUE(Contains((*frame)["box"], (*heading)["box"]))
            << (*heading)["box"].dump() << " in " << (*frame)["box"].dump();
    }
}

}  // namespace
