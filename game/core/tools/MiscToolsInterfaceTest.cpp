#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/assets/Texture2D.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"
#include "game/core/tools/IActivated.h"
#include "game/core/tools/MiscTools.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Host : public engine::Script {};

struct Price {
    engine::Color color;
    engine::Color MoneySpecificColor() const { return color; }
};

struct Switch : IActivated {
    bool on = false;
    bool Activated() const override { return on; }
    void SetActivated(bool value) override { on = value; }
    int32_t State() const override { return 0; }
    void SetState(int32_t) override {}
};

// The game data and profile that the hooks ask; put back after each test.
class MiscToolsInterfaceTest : public ::testing::Test {
protected:
    MiscToolsInterfaceTest() {
        MiscTools::curInterface = [this] { return interfaceValue; };
        MiscTools::isFreeSandboxRespawn = [this] { return freeSandbox; };
        MiscTools::playerSandboxLevel = [this] { return sandboxLevel; };
        MiscTools::playerLevel = [this] { return level; };
        MiscTools::isPlayerVIP = [this] { return vip; };
        MiscTools::curSceneGuiCamera = [this] { return camera; };
        engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
            "atlas", {{"tall", {50, 100}}, {"small", {25, 50}}, {"flat", {0, 10}}}));
    }
    ~MiscToolsInterfaceTest() override {
        MiscTools::curInterface = saved.curInterface;
        MiscTools::isFreeSandboxRespawn = saved.isFreeSandboxRespawn;
        MiscTools::playerSandboxLevel = saved.playerSandboxLevel;
        MiscTools::playerLevel = saved.playerLevel;
        MiscTools::isPlayerVIP = saved.isPlayerVIP;
        MiscTools::curSceneGuiCamera = saved.curSceneGuiCamera;
    }

    struct Saved {
        std::function<int32_t()> curInterface = MiscTools::curInterface.Get();
        std::function<bool()> isFreeSandboxRespawn = MiscTools::isFreeSandboxRespawn.Get();
        std::function<int32_t()> playerSandboxLevel = MiscTools::playerSandboxLevel.Get();
        std::function<int32_t()> playerLevel = MiscTools::playerLevel.Get();
        std::function<bool()> isPlayerVIP = MiscTools::isPlayerVIP.Get();
        std::function<engine::ui::UICamera*()> curSceneGuiCamera = MiscTools::curSceneGuiCamera.Get();
    } saved;

    engine::ui::SlicedSprite* SlicedOf(const std::string& spriteName, engine::Vector2 size) {
        auto* sprite = GameObject::Create("Sliced")->AddComponent<engine::ui::SlicedSprite>();
        sprite->SetCollection("atlas");
        sprite->SetSprite(spriteName);
        sprite->SetDimensions(size);
        sprite->SetBorder(4, 4, 4, 4);
        return sprite;
    }

    engine::testing::TestEngine engine{0.1};
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int32_t interfaceValue = 10;
    bool freeSandbox = true;
    int32_t sandboxLevel = 6;
    int32_t level = 1;
    bool vip = false;
    engine::ui::UICamera* camera = nullptr;
};

TEST_F(MiscToolsInterfaceTest, BlinkingShowsZeroThenFullAlphaWhateverTheAlphaWas) {
    auto* label = GameObject::Create("Label")->AddComponent<engine::ui::Label>();
    label->SetColor(engine::Color(1, 0, 0, 0.5F));
    host->StartCoroutine(MiscTools::BlinkingRoutine(label, 1.0F));
    engine.Tick();
    EXPECT_FLOAT_EQ(label->alpha(), 0);
    EXPECT_FLOAT_EQ(label->color().r, 1);
    engine.TickSeconds(1.0);
    EXPECT_FLOAT_EQ(label->alpha(), 1);
    engine.TickSeconds(1.0);
    EXPECT_FLOAT_EQ(label->alpha(), 0);
}

TEST_F(MiscToolsInterfaceTest, BlinkingObjectsAndElementsEndQuietlyOnceTheirTargetIsGone) {
    GameObject* blinking = GameObject::Create("Blinking");
    host->StartCoroutine(MiscTools::BlinkingRoutine(blinking, 0.5F));
    auto* sprite = GameObject::Create("Sprite")->AddComponent<engine::ui::Sprite>();
    host->StartCoroutine(
        MiscTools::BlinkingRoutine(MiscTools::GetGameObjectInterfaceElement(sprite->gameObject()), 0.5F));
    engine.Tick();
    EXPECT_FALSE(blinking->activeSelf());
    EXPECT_FLOAT_EQ(sprite->alpha(), 0);
    engine.TickSeconds(0.5);
    EXPECT_TRUE(blinking->activeSelf());
    EXPECT_FLOAT_EQ(sprite->alpha(), 1);
    engine::testing::LogCapture log;
    engine::Object::Destroy(blinking);
    engine::Object::Destroy(sprite->gameObject());
    engine.TickSeconds(2.0);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MiscToolsInterfaceTest, FadingFollowsTheFormulaAndAMinimumOfOneStaysOpaque) {
    engine.TickSeconds(1.0);
    auto* label = GameObject::Create("Label")->AddComponent<engine::ui::Label>();
    auto* opaque = GameObject::Create("Opaque")->AddComponent<engine::ui::Sprite>();
    const float t0 = engine::Time::time();
    host->StartCoroutine(MiscTools::FadingRoutine(label, 2.0F, 0.2F));
    host->StartCoroutine(MiscTools::FadingRoutine(opaque, 2.0F, 1.0F));
    for (int i = 0; i < 20; ++i) {
        engine.Tick();
        const float t = engine::Time::time();
        EXPECT_NEAR(label->alpha(), 1 - 0.4F + 0.4F * std::cos(2 * (t / 2.0F - t0) + 1), 1e-5);
        EXPECT_GE(label->alpha(), 0.2F - 1e-5F);
        EXPECT_FLOAT_EQ(opaque->alpha(), 1);
    }
}

TEST_F(MiscToolsInterfaceTest, DelayedActionsRunOnceAfterTheDelay) {
    int plain = 0;
    std::vector<int32_t> values;
    host->StartCoroutine(MiscTools::DelayedExecuteRoutine([&plain] { ++plain; }, 1.0F));
    host->StartCoroutine(
        MiscTools::DelayedExecuteRoutine([&values](int32_t v) { values.push_back(v); }, 7, 1.0F));
    engine.TickSeconds(0.8);
    EXPECT_EQ(plain, 0);
    engine.TickSeconds(0.5);
    engine.TickSeconds(3.0);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(values, std::vector<int32_t>{7});
}

TEST_F(MiscToolsInterfaceTest, GunSightCrossIsOnlySwitchedOffInTheNovaRidgeInterface) {
    GameObject* cross = GameObject::Create("GunSightCross");
    GameObject* other = GameObject::Create("Other");
    cross->SetActive(false);
    other->SetActive(false);
    interfaceValue = 1;
    MiscTools::SetObjectsActivity(true, {cross, other, nullptr});
    EXPECT_FALSE(cross->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    interfaceValue = 10;
    MiscTools::SetObjectsActivity(true, {cross});
    EXPECT_TRUE(cross->activeSelf());
    interfaceValue = 1;
    MiscTools::SetObjectsActivity(false, {cross});
    EXPECT_FALSE(cross->activeSelf());

    std::vector<Ref<engine::ui::Label>> labels{other->AddComponent<engine::ui::Label>(), nullptr};
    MiscTools::SetObjectsActivityByComponents(labels, false);
    EXPECT_FALSE(other->activeSelf());

    Switch a, b;
    std::vector<IActivated*> switches{&a, nullptr, &b};
    MiscTools::SetActiveActivatedObjectsCollection(switches, true);
    EXPECT_TRUE(a.on && b.on);
}

TEST_F(MiscToolsInterfaceTest, SandboxAndVipStatesShowOneListAndHideTheOther) {
    struct Case {
        bool freeSandbox;
        int32_t level;
        bool shownFirst;
    };
    std::vector<Ref<GameObject>> first{GameObject::Create("First"), nullptr};
    std::vector<Ref<GameObject>> second{GameObject::Create("Second")};
    for (const Case& c :
         {Case{false, 1, false}, Case{true, 6, true}, Case{true, 7, false}, Case{true, 0, true}}) {
        freeSandbox = c.freeSandbox;
        level = c.level;
        MiscTools::CheckNewbieSandboxState(&first, &second);
        EXPECT_EQ(first[0]->activeSelf(), c.shownFirst) << c.freeSandbox << " " << c.level;
        EXPECT_EQ(second[0]->activeSelf(), !c.shownFirst) << c.freeSandbox << " " << c.level;
    }
    MiscTools::CheckNewbieSandboxState(nullptr, nullptr);
    vip = true;
    MiscTools::CheckBtnVipState(&first, &second);
    EXPECT_TRUE(first[0]->activeSelf());
    EXPECT_FALSE(second[0]->activeSelf());
    vip = false;
    MiscTools::CheckBtnVipState(nullptr, &second);
    EXPECT_TRUE(second[0]->activeSelf());
}

TEST_F(MiscToolsInterfaceTest, CurrencyColourLeadsTheTextOnceAndKeepsTheAlphaOnMinusOne) {
    auto* label = GameObject::Create("Price")->AddComponent<engine::ui::Label>();
    label->SetInlineStyling(true);
    label->SetColor(engine::Color(0.5F, 0.5F, 0.5F, 0.25F));
    label->SetText("1 000");
    const Price gold{engine::Color(1, 0, 0, 0.1F)};
    MiscTools::SetMoneySpecificColorForLabelIfCan(label, &gold, -1.0F);
    EXPECT_EQ(label->text(), "^CFF0000FF1 000");
    EXPECT_EQ(label->color(), engine::Color(1, 1, 1, 0.25F));
    const Price silver{engine::Color(0, 0, 1, 1)};
    MiscTools::SetMoneySpecificColorIfCan(label, &silver, 0.5F);
    EXPECT_EQ(label->text(), "^C0000FFFF1 000");
    EXPECT_FLOAT_EQ(label->alpha(), 0.5F);

    auto* plain = GameObject::Create("Plain")->AddComponent<engine::ui::Label>();
    plain->SetText("5");
    MiscTools::SetMoneySpecificColorForLabelIfCan(plain, &gold, 1.0F);
    EXPECT_EQ(plain->text(), "5");

    engine::testing::LogCapture log;
    MiscTools::SetMoneySpecificColorForLabelIfCan(label, static_cast<const Price*>(nullptr), 1.0F);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cant SetMoneySpecificColor. lbl or price is NULL"));
}

TEST_F(MiscToolsInterfaceTest, SlicedSpritesFitTheirTextureInsideTheirSize) {
    struct Case {
        std::string sprite;
        bool stretchToMax;
        engine::Vector2 expected;
    };
    for (const Case& c :
         {Case{"tall", false, {50, 100}}, Case{"small", false, {25, 50}}, Case{"small", true, {50, 100}}}) {
        engine::ui::SlicedSprite* sprite = SlicedOf(c.sprite, {200, 100});
        MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(sprite, c.stretchToMax);
        EXPECT_EQ(sprite->dimensions(), c.expected) << c.sprite << " " << c.stretchToMax;
        EXPECT_EQ(sprite->borderLeft() + sprite->borderTop() + sprite->borderRight() + sprite->borderBottom(),
                  0);
    }
    engine::ui::SlicedSprite* sprite = SlicedOf("tall", {10, 10});
    MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(sprite, {100, 400}, true);
    EXPECT_EQ(sprite->dimensions(), engine::Vector2(100, 200));
}

TEST_F(MiscToolsInterfaceTest, ASpriteWithoutTextureWidthIsNotFitted) {
    engine::ui::SlicedSprite* flat = SlicedOf("flat", {200, 100});
    engine::testing::LogCapture log;
    MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(flat, false);
    EXPECT_EQ(flat->dimensions(), engine::Vector2(200, 100));
    EXPECT_EQ(flat->borderLeft(), 4);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'flat'"));
    MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(nullptr, true);
}

TEST_F(MiscToolsInterfaceTest, InterfaceElementsPreferLabelsThenSprites) {
    GameObject* both = GameObject::Create("Both");
    both->AddComponent<engine::ui::Sprite>();
    auto* label = both->AddComponent<engine::ui::Label>();
    auto element = MiscTools::GetGameObjectInterfaceElement(both);
    element->SetText("hello");
    EXPECT_EQ(label->text(), "hello");

    GameObject* bare = GameObject::Create("Bare");
    auto transformOnly = MiscTools::GetGameObjectInterfaceElement(bare);
    transformOnly->SetColor(engine::Color(1, 0, 0, 1));
    transformOnly->SetLocalScale({2, 2, 2});
    EXPECT_EQ(transformOnly->GetColor(), engine::Color::white());
    EXPECT_EQ(transformOnly->GetSize(), engine::Vector3::one());
    EXPECT_EQ(bare->transform()->localScale(), engine::Vector3(2, 2, 2));
}

TEST_F(MiscToolsInterfaceTest, SpriteAdaptersSizeOnlySlicedSpritesAndSwitchPicturesByName) {
    engine::ui::SlicedSprite* sliced = SlicedOf("tall", {30, 40});
    auto slicedElement = MiscTools::GetGameObjectInterfaceElement(sliced->gameObject());
    EXPECT_EQ(slicedElement->GetSize(), engine::Vector3(30, 40, 1));
    slicedElement->SetSize({5, 6, 7});
    EXPECT_EQ(sliced->dimensions(), engine::Vector2(5, 6));
    slicedElement->SetText("small");
    EXPECT_EQ(slicedElement->GetText(), "small");
    slicedElement->SetText("");
    EXPECT_EQ(sliced->spriteName(), "small");

    auto* plain = GameObject::Create("Plain")->AddComponent<engine::ui::Sprite>();
    auto plainElement = MiscTools::GetGameObjectInterfaceElement(plain->gameObject());
    engine::testing::LogCapture log;
    EXPECT_EQ(plainElement->GetSize(), engine::Vector3::one());
    plainElement->SetSize({3, 3, 3});
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains("Unsupported Sprite Type! You must assign needed action to Sprite."));

    engine::Object::DestroyImmediate(plain);
    EXPECT_EQ(plainElement->GetColor(), engine::Color::white());
    EXPECT_EQ(plainElement->GetText(), "");
}

TEST_F(MiscToolsInterfaceTest, ScreenRectOfASpriteNeedsTheSceneCamera) {
    engine::ui::SlicedSprite* sprite = SlicedOf("tall", {20, 10});
    EXPECT_EQ(MiscTools::GetScreenRectOfSprite(sprite), engine::Rect());
    camera = GameObject::Create("Camera")->AddComponent<engine::ui::UICamera>();
    const engine::Rect rect = MiscTools::GetScreenRectOfSprite(sprite);
    const engine::Vector3 low = camera->WorldToScreenPoint({-10, -5, 0});
    EXPECT_NEAR(rect.x, low.x, 1e-3);
    EXPECT_NEAR(rect.y, low.y, 1e-3);
    EXPECT_NEAR(rect.width, 20 / camera->UnitsPerPixel(), 1e-2);
    EXPECT_EQ(MiscTools::GetScreenRectOfSprite(nullptr), engine::Rect());
}

// Bounds of its own, as a renderer that is no widget has.
class BoxRenderer : public engine::Renderer {
public:
    engine::Bounds bounds;
    engine::Bounds WorldBounds() const override { return bounds; }
};

TEST_F(MiscToolsInterfaceTest, ScreenRectOfARendererSpansTheScreenPointsOfItsBounds) {
    auto* renderer = GameObject::Create("Box")->AddComponent<BoxRenderer>();
    renderer->bounds = engine::Bounds({10, 20, 0}, {40, 10, 0});
    EXPECT_EQ(MiscTools::GetScreenRectOfRenderer(renderer), engine::Rect());
    camera = GameObject::Create("Camera")->AddComponent<engine::ui::UICamera>();
    const engine::Rect rect = MiscTools::GetScreenRectOfRenderer(renderer);
    const engine::Vector3 low = camera->WorldToScreenPoint({-10, 15, 0});
    const engine::Vector3 high = camera->WorldToScreenPoint({30, 25, 0});
    EXPECT_NEAR(rect.xMin(), low.x, 1e-3);
    EXPECT_NEAR(rect.yMin(), low.y, 1e-3);
    EXPECT_NEAR(rect.xMax(), high.x, 1e-3);
    EXPECT_NEAR(rect.yMax(), high.y, 1e-3);
    EXPECT_EQ(MiscTools::GetScreenRectOfRenderer(nullptr), engine::Rect());
}

TEST_F(MiscToolsInterfaceTest, TheScreenshotIsAnRgbTextureOfTheScreenWithoutMipmaps) {
    engine::Screen::SetResolution(64, 32, true);
    camera = GameObject::Create("Camera")->AddComponent<engine::ui::UICamera>();
    camera->SetOrthographicSize(16);
    // World (x, y) is screen pixel (32 + x, 16 + y): the 25 x 50 sprite covers x 19.5..44.5, all rows.
    auto* object = GameObject::Create("Banner");
    object->transform()->SetPosition({0, 0, 0});
    auto* sprite = object->AddComponent<engine::ui::Sprite>();
    sprite->SetCollection("atlas");
    sprite->SetSprite("small");
    sprite->SetColor(engine::Color(1, 0, 0));
    const std::unique_ptr<engine::Texture2D> shot = MiscTools::GetScreenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 32);
    EXPECT_EQ(shot->format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(shot->mipmapCount(), 1);
    const engine::Color inside = shot->GetPixel(32, 16);
    EXPECT_GT(inside.r, 0.9F);
    EXPECT_LT(inside.g, 0.1F);
    EXPECT_LT(shot->GetPixel(2, 16).r, 0.5F) << "beside the sprite lies the background";
    engine::Screen::ResetForTests();
}

TEST_F(MiscToolsInterfaceTest, OnlyAnUnnamedEightByEightTextureWithDefaultSamplingIsTheErrorImage) {
    EXPECT_TRUE(MiscTools::isErrorImage(engine::Texture2D::Create(8, 8).get()));
    EXPECT_FALSE(MiscTools::isErrorImage(nullptr));
    struct Case {
        const char* what;
        void (*change)(engine::Texture2D&);
    };
    for (const Case& c : {
             Case{"named", [](engine::Texture2D& t) { t.SetName("avatar"); }},
             Case{"point filter", [](engine::Texture2D& t) { t.SetFilterMode(engine::FilterMode::Point); }},
             Case{"anisotropy 2", [](engine::Texture2D& t) { t.SetAnisoLevel(2); }},
             Case{"clamped", [](engine::Texture2D& t) { t.SetWrapMode(engine::TextureWrapMode::Clamp); }},
             Case{"mipmap bias", [](engine::Texture2D& t) { t.SetMipMapBias(0.5F); }},
         }) {
        const auto texture = engine::Texture2D::Create(8, 8);
        c.change(*texture);
        EXPECT_FALSE(MiscTools::isErrorImage(texture.get())) << c.what;
    }
    EXPECT_FALSE(MiscTools::isErrorImage(engine::Texture2D::Create(8, 16).get()));
    EXPECT_FALSE(MiscTools::isErrorImage(engine::Texture2D::Create(16, 8).get()));
}

TEST_F(MiscToolsInterfaceTest, AutoOrientationSwitchesBothLandscapeSidesAlike) {
    MiscTools::SetScreenAutoOrientation(false);
    EXPECT_FALSE(engine::Screen::autorotateToLandscapeLeft());
    EXPECT_FALSE(engine::Screen::autorotateToLandscapeRight());
    MiscTools::SetScreenAutoOrientation(true);
    EXPECT_TRUE(engine::Screen::autorotateToLandscapeLeft());
    EXPECT_TRUE(engine::Screen::autorotateToLandscapeRight());
}

}  // namespace
