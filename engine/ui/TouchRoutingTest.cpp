#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"

namespace engine::ui {
namespace {

// Two interface cameras a thousand units apart, each at one world unit a pixel on an 800 x 600 screen:
// the HUD's renders layer 5, the overlay's layer 8, and no camera renders layer 12.
class TouchRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::ResetForTests();
        Screen::SetResolution(800, 600, true);
        hud = MakeCamera("HudCamera", {0, 0, -10}, 1 << 5);
        overlay = MakeCamera("OverlayCamera", {1000, 0, -10}, 1 << 8);
    }
    void TearDown() override { Screen::ResetForTests(); }

    static UICamera* MakeCamera(const std::string& name, Vector3 at, int mask) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* camera = object->AddComponent<UICamera>();
        camera->SetOrthographicSize(300);
        camera->SetCullingMask(mask);
        return camera;
    }

    // A 100-unit square button with its sprite on a child, as the scenes build them.
    GameObject* MakeButton(const std::string& name, int layer, Vector3 at, int depth) {
        auto* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(at);
        object->AddComponent<UIItem>();
        object->AddComponent<Button>()->clicked() +=
            [this](GameObject* clicked) { clicks.push_back(clicked->name()); };
        auto* sprite = GameObject::Create("sprite");
        sprite->SetLayer(layer);
        sprite->transform()->SetParent(object->transform(), false);
        auto* widget = sprite->AddComponent<SlicedSprite>();
        widget->SetDimensions({100, 100});
        widget->SetDepth(depth);
        return object;
    }

    static void Finger(int id, Vector2 at) { Input::InjectTouch({id, at}); }

    testing::TestEngine t;
    UICamera* hud = nullptr;
    UICamera* overlay = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(TouchRoutingTest, ATouchReachesTheFrontWidgetAsTheCameraThatDrawsItSeesIt) {
    // Screen (500, 400) shows the HUD's button and, in front, the overlay's; the overlay button placed
    // where the HUD's is in the world is drawn off screen by its camera, and the layer without a camera
    // is drawn by none, so neither takes the touch however far in front it sits.
    GameObject* hudButton = MakeButton("btnFire", 5, {100, 100, 0}, 1);
    GameObject* overlayButton = MakeButton("btnClose", 8, {1100, 100, 0}, 3);
    MakeButton("btnElsewhere", 8, {100, 100, 0}, 5);
    MakeButton("btnUnseen", 12, {100, 100, 0}, 9);

    EXPECT_EQ(UICamera::Raycast({500, 400}), overlayButton);
    overlayButton->GetComponentInChildren<Widget>()->SetDepth(0);
    EXPECT_EQ(UICamera::Raycast({500, 400}), hudButton);
    overlay->SetEnabled(false);
    EXPECT_EQ(UICamera::Raycast({500, 400}), hudButton);
    EXPECT_EQ(UICamera::Raycast({100, 100}), nullptr);

    // A widget of no touchable object lets the touch through to the button behind it.
    auto* backdrop = GameObject::Create("backdrop");
    backdrop->SetLayer(5);
    backdrop->transform()->SetPosition({100, 100, 0});
    auto* sprite = backdrop->AddComponent<SlicedSprite>();
    sprite->SetDimensions({300, 300});
    sprite->SetDepth(20);
    EXPECT_EQ(UICamera::Raycast({500, 400}), hudButton);
}

TEST_F(TouchRoutingTest, AnItemsOwnWidgetTakesTouchesUnseenAndAHiddenWidgetBelowItDoesNot) {
    // A stick's ring, its item on the ring's own object, faded out under a shown picture of no item that
    // stands in for it: the finger lands on the ring.
    auto* ring = GameObject::Create("Ring");
    ring->SetLayer(5);
    ring->transform()->SetPosition({-200, -100, 0});
    ring->AddComponent<UIItem>();
    auto* look = ring->AddComponent<SlicedSprite>();
    look->SetDimensions({150, 150});
    look->SetAlpha(0);
    auto* picture = GameObject::Create("FakeRing");
    picture->SetLayer(5);
    picture->transform()->SetPosition({-200, -100, 0});
    auto* decoration = picture->AddComponent<SlicedSprite>();
    decoration->SetDimensions({160, 160});
    decoration->SetDepth(10);
    EXPECT_EQ(UICamera::Raycast({200, 200}), ring);

    // A button's faded ring, on a child wider than the button, does not widen what the button takes.
    GameObject* button = MakeButton("btnRocket", 5, {100, 100, 0}, 1);
    auto* halo = GameObject::Create("halo");
    halo->SetLayer(5);
    halo->transform()->SetParent(button->transform(), false);
    auto* haloSprite = halo->AddComponent<SlicedSprite>();
    haloSprite->SetDimensions({300, 300});
    haloSprite->SetAlpha(0);
    EXPECT_EQ(UICamera::Raycast({500, 400}), button);
    EXPECT_EQ(UICamera::Raycast({580, 480}), nullptr);
    haloSprite->SetAlpha(1);
    EXPECT_EQ(UICamera::Raycast({580, 480}), button) << "shown, it is the button's to touch";
}

TEST_F(TouchRoutingTest, AFingerPressesWhatItLandsOnAndClicksItOnlyWhenLiftedOverIt) {
    GameObject* fire = MakeButton("btnFire", 5, {100, 100, 0}, 1);
    GameObject* zoom = MakeButton("btnZoom", 5, {-200, -100, 0}, 1);
    auto* fireItem = fire->GetComponent<UIItem>();
    std::vector<std::string> seen;
    fireItem->onDown() += [&] { seen.push_back("down"); };
    fireItem->onUp() += [&] { seen.push_back("up"); };
    fireItem->onClick() += [&] { seen.push_back("click"); };

    // Held for three frames, moving inside the button, then lifted.
    for (float x : {500.0F, 510.0F, 520.0F}) {
        Finger(0, {x, 400});
        t.Tick();
        EXPECT_TRUE(fireItem->isPressed());
    }
    EXPECT_EQ(UICamera::TouchPositionOf(fire), Vector2(520, 400));
    t.Tick();
    EXPECT_FALSE(fireItem->isPressed());
    EXPECT_FALSE(UICamera::TouchPositionOf(fire).has_value());
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnFire"}));

    // A second finger on another button at the same time; the first slides off its button before lifting.
    seen.clear();
    clicks.clear();
    Finger(0, {500, 400});
    Finger(1, {200, 200});
    t.Tick();
    EXPECT_TRUE(fireItem->isPressed());
    EXPECT_TRUE(zoom->GetComponent<UIItem>()->isPressed());
    Finger(0, {50, 50});
    t.Tick();
    EXPECT_TRUE(fireItem->isPressed()) << "a finger keeps what it pressed wherever it goes";
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnZoom"}));
    t.Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnZoom"}));
}

TEST_F(TouchRoutingTest, WithoutMultiTouchOnlyTheFirstFingerReachesTheInterface) {
    GameObject* fire = MakeButton("btnFire", 5, {100, 100, 0}, 1);
    GameObject* zoom = MakeButton("btnZoom", 5, {-200, -100, 0}, 1);
    UICamera::SetMultiTouchEnabled(false);
    Finger(0, {500, 400});
    Finger(1, {200, 200});
    t.Tick();
    EXPECT_TRUE(fire->GetComponent<UIItem>()->isPressed());
    EXPECT_FALSE(zoom->GetComponent<UIItem>()->isPressed());
}

TEST_F(TouchRoutingTest, AButtonDestroyedByItsOwnReleaseIsNotClicked) {
    GameObject* fire = MakeButton("btnFire", 5, {100, 100, 0}, 1);
    fire->GetComponent<UIItem>()->onUp() += [fire] { Object::Destroy(fire); };
    Finger(0, {500, 400});
    t.Tick();
    t.Tick();
    EXPECT_TRUE(clicks.empty());
}

// Where sorting orders and depths tie, touches and pictures take the widgets in the order of the scenes'
// trees (each object's own widgets before its children's, the kept-across-loads objects last), however the
// objects were made and moved; hidden, switched-off, see-through and departing widgets are left out.
TEST_F(TouchRoutingTest, TiedWidgetsFollowTheScenesTreeOrderAndOnlyShownOnesCount) {
    const auto widget = [](GameObject* object, const std::string& name, int depth = 0) {
        auto* sprite = object->AddComponent<SlicedSprite>();
        sprite->SetName(name);
        sprite->SetDimensions({10, 10});
        sprite->SetDepth(depth);
        return sprite;
    };
    const auto child = [](GameObject* parent, const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform(), false);
        return object;
    };
    GameObject* kept = GameObject::Create("kept");
    widget(kept, "kept");
    Object::DontDestroyOnLoad(kept);
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    widget(b, "b1");
    widget(b, "b2");
    widget(child(a, "a.second"), "a.second");
    widget(child(a, "a.first"), "a.first")->gameObject()->transform()->SetAsFirstSibling();
    widget(a, "a");
    widget(child(b, "moved"), "moved")->gameObject()->transform()->SetParent(a->transform(), false);
    widget(a, "a.front", 4);
    widget(GameObject::Create("back"), "back")->SetSortingOrder(-1);

    child(a, "hidden")->SetActive(false);
    widget(a->transform()->Find("hidden")->gameObject(), "hidden");
    widget(a, "off")->SetEnabled(false);
    widget(a, "clear")->SetAlpha(0);
    Object::Destroy(widget(b, "leaving"));
    GameObject* going = GameObject::Create("going");
    widget(child(going, "under going"), "under going");
    Object::Destroy(going);

    std::vector<std::string> order;
    for (const Widget* shown : UICamera::WidgetsBackToFront())
        order.push_back(shown->name());
    EXPECT_EQ(order, (std::vector<std::string>{"back", "a", "a.first", "a.second", "moved", "b1", "b2",
                                               "kept", "a.front"}));
    t.Tick();
    EXPECT_EQ(UICamera::WidgetsBackToFront().size(), order.size()) << "what went is gone for good";
}

}  // namespace
}  // namespace engine::ui
