/*
 * Builds small scenes of widgets and meshes, captures them as PNG files in a temporary folder, and
 * checks pixels of the picture and entries of the JSON list written beside it. The interface
 * fixture maps one world unit to one screen pixel, so a test can work out by hand where a widget
 * lands; the scene fixture adds a perspective main camera and boxes at known distances. Capture
 * writes a file and reads it back as a Picture, and ItemsOf loads the list belonging to the same
 * name. Objects stay in the scene from one capture to the next within a test, and file names must
 * differ, since an existing file makes a capture fail.
 */
#include "engine/draw/ScreenCapture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/assets/Content.h"
#include "engine/assets/Texture2D.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/SpriteFromTexture.h"
#include "engine/ui/UICamera.h"

namespace engine::draw {
namespace {

// Channels are signed ints rather than bytes, so that differences between two pixels can go
// negative without wrapping.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A written picture, read back.
class Picture {
public:
    // Cairo reports a missing or unreadable file through the surface's status, not through a null
    // pointer, so valid() has to be checked before pixels are read.
    explicit Picture(const std::filesystem::path& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy) {}

    bool valid() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    // Reads one pixel as a 32-bit word in native byte order: red in bits 16 to 23, green in 8 to
    // 15, blue in 0 to 7; the top byte is dropped. Rows are found by the stride, which may exceed
    // width * 4. Nothing checks the range, so x and y must lie inside the picture and the surface
    // must be valid.
    Rgb At(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }
    // Pixels of a rectangle (inclusive) for which `match` holds.
    template <class Match>
    int Count(int x0, int y0, int x1, int y1, Match match) const {
        // Both ends count, so Count(105, 40, 195, 60, ...) looks at 91 x 21 = 1911 pixels.
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                count += match(At(x, y)) ? 1 : 0;
        return count;
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

// Allows each channel to be off by up to 8, which absorbs rounding in blending and scaling: 153
// matches anything from 145 to 161. Also used to compare two drawn pixels with each other.
bool Near(Rgb pixel, Rgb expected) {
    return std::abs(pixel.r - expected.r) <= 8 && std::abs(pixel.g - expected.g) <= 8 &&
           std::abs(pixel.b - expected.b) <= 8;
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
// The colour the tests expect wherever nothing is drawn. Its channels are low enough to fail the
// white, red and hue predicates used further down.
constexpr Rgb kBackground{28, 33, 41};

// A 200 x 100 screen whose interface camera shows one world unit per pixel, the origin at its centre:
// world (x, y) is picture pixel (100 + x, 50 - y).
class ScreenCaptureTest : public ::testing::Test {
protected:
    // An orthographic size of 50 is half the view's height, so 100 world units cover the 100 pixel
    // rows. The "block" sprite is 40 x 20, so one placed at (x, y) covers picture columns 80 + x
    // to 120 + x and rows 40 - y to 60 - y.
    ScreenCaptureTest() {
        Screen::SetResolution(200, 100, true);
        ui::SpriteCollections::Register(ui::SpriteCollection("CaptureTest", {{"block", {40, 20}}}));
        auto* camera = GameObject::Create("Camera")->AddComponent<ui::UICamera>();
        camera->SetOrthographicSize(50);
        camera_ = camera;
        ScreenCapture::SetFolder(folder_.path().string());
    }

    // Makes a root object with a "block" sprite centred on the position. The returned pointer is
    // not the caller's to delete; tests use it to change the sprite or reach its object. Callers
    // that need other art call SetCollection and SetSprite again afterwards.
    ui::Sprite* MakeSprite(const char* name, Vector3 position, Color color, int depth, int order = 0) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* sprite = object->AddComponent<ui::Sprite>();
        sprite->SetCollection("CaptureTest");
        sprite->SetSprite("block");
        sprite->SetColor(color);
        sprite->SetDepth(depth);
        sprite->SetSortingOrder(order);
        return sprite;
    }

    // The name must be new within the test, because a capture refuses to replace a picture or its
    // list. The success check does not stop the test, so a failed capture still returns a Picture,
    // one whose valid() is false.
    Picture Capture(const std::string& name, int superSize = 1, const std::string& caption = {}) {
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(name, superSize, caption));
        return Picture(folder_.path() / name);
    }

    // Declared first and therefore destroyed last: the camera reference and the temporary folder
    // go while the engine still exists.
    testing::TestEngine engine_;
    testing::TempFolder folder_{"capture-test"};
    Ref<ui::UICamera> camera_;
};

TEST_F(ScreenCaptureTest, SpritesAreDrawnBackToFrontBySortingOrderThenDepth) {
    // Made in the opposite of their drawing order, so the tree's order would get it wrong.
    MakeSprite("blue", Vector3(20, 0, 0), Color(0, 0, 1), -10, 1);
    MakeSprite("green", Vector3(0, 0, 0), Color(0, 1, 0), 5);
    MakeSprite("red", Vector3(-20, 0, 0), Color(1, 0, 0), 1);
    const Picture picture = Capture("order.png");
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.width(), 200);
    EXPECT_EQ(picture.height(), 100);
    // red spans x 60..100, green 80..120, blue 100..140, all y 40..60.
    EXPECT_TRUE(Near(picture.At(76, 57), kRed));
    // Column 96 lies in both red (60..100) and green (80..120) and left of blue, so depth 5
    // against depth 1 alone decides the colour.
    EXPECT_TRUE(Near(picture.At(96, 57), kGreen)) << "the deeper green lies over red";
    EXPECT_TRUE(Near(picture.At(136, 57), kBlue)) << "a higher sorting order beats depth";
    EXPECT_TRUE(Near(picture.At(100, 90), kBackground));
    EXPECT_TRUE(Near(picture.At(100, 10), kBackground));
}

// The unwanted sprites are red and the wanted one green. The hidden ones would cover columns
// 30..70 and 130..170, so a background pixel at 50 and 150 shows that neither an inactive object
// nor a disabled widget is drawn.
TEST_F(ScreenCaptureTest, OnlyActiveEnabledWidgetsSeenThroughAnEnabledCameraAreDrawn) {
    MakeSprite("hidden", Vector3(-50, 0, 0), Color(1, 0, 0), 0)->gameObject()->SetActive(false);
    MakeSprite("switched off", Vector3(50, 0, 0), Color(1, 0, 0), 0)->SetEnabled(false);
    MakeSprite("shown", Vector3(0, 0, 0), Color(0, 1, 0), 0);
    // This sprite and the next share the green one's place and have a higher depth, 10 against 0.
    // Were the camera's depth range ignored, they would lie on top and turn the pixel at (116, 57)
    // red.
    MakeSprite("sent far behind", Vector3(0, 0, -10000), Color(1, 0, 0), 10);
    MakeSprite("sent far ahead", Vector3(0, 0, 10000), Color(1, 0, 0), 10);
    Picture shown = Capture("shown.png");
    EXPECT_TRUE(Near(shown.At(50, 57), kBackground));
    EXPECT_TRUE(Near(shown.At(150, 57), kBackground));
    EXPECT_TRUE(Near(shown.At(116, 57), kGreen));

    // With its one camera off, the interface has nothing to be seen through, though its sprites
    // remain enabled. The caption belongs to the picture, not to a camera, so the corner must
    // still differ from the background.
    camera_->SetEnabled(false);
    Picture withoutInterface = Capture("without.png", 1, "MainMenu");
    EXPECT_TRUE(Near(withoutInterface.At(116, 57), kBackground)) << "no camera, no interface";
    EXPECT_FALSE(Near(withoutInterface.At(2, 2), kBackground)) << "the caption is drawn all the same";
}

TEST_F(ScreenCaptureTest, EachWidgetIsDrawnThroughTheCameraThatRendersItsLayer) {
    constexpr int kOverlay = 20, kUnseen = 21;
    // An overlay camera enabled first, as a splash kept across scenes is: a world unit is 50 pixels.
    camera_->SetEnabled(false);
    auto* overlay = GameObject::Create("Overlay")->AddComponent<ui::UICamera>();
    // Half the view's height is 1, so 2 world units cover 100 pixels: 50 pixels a unit.
    overlay->SetOrthographicSize(1);
    overlay->SetCullingMask(1 << kOverlay);
    camera_->SetEnabled(true);
    // All layers except 20 and 21. The shifts bind tighter than the bitwise or, so both bits are
    // set before the whole mask is inverted. Layer 20 is left to the overlay, layer 21 to no
    // camera at all.
    camera_->SetCullingMask(~(1 << kOverlay | 1 << kUnseen));

    MakeSprite("page", Vector3(-50, 0, 0), Color(0, 1, 0), 0);
    ui::Sprite* splash = MakeSprite("splash", Vector3(1, 0, 0), Color(0, 0, 1), 0);
    splash->gameObject()->SetLayer(kOverlay);
    // Scaled, the 40 x 20 block is 0.8 x 0.4 world units, which the overlay shows as 40 x 20
    // pixels. Through the page's camera it would be less than one pixel wide, near column 101.
    splash->SetScale(Vector3(0.02F, 0.02F, 1));
    MakeSprite("unseen", Vector3(50, 30, 0), Color(1, 0, 0), 0)->gameObject()->SetLayer(kUnseen);
    const Picture picture = Capture("layers.png");
    // page: x 30..70, y 40..60; splash: 40 x 20 world units at a fiftieth, 50 pixels a unit, about
    // x 130..170, y 40..60; unseen would be x 130..170, y 10..30.
    EXPECT_TRUE(Near(picture.At(50, 50), kGreen));
    EXPECT_TRUE(Near(picture.At(28, 50), kBackground));
    EXPECT_TRUE(Near(picture.At(150, 50), kBlue));
    EXPECT_TRUE(Near(picture.At(126, 50), kBackground)) << "not the page camera's size";
    EXPECT_TRUE(Near(picture.At(150, 20), kBackground)) << "no camera renders its layer";
}

// Parsing runs with exceptions off, so a missing, empty or broken list gives a discarded value
// instead of throwing. Its is_object() is false, which is what callers assert before they look
// inside.
nlohmann::json ItemsOf(const std::filesystem::path& picture) {
    std::ifstream file(ScreenCapture::ItemsPathOf(picture.string()));
    return nlohmann::json::parse(file, nullptr, false);
}

// Builds a panel with two buttons that have labels, plus several widgets that must not appear,
// then compares the whole list in order. The second half checks that a list that exists already
// blocks the picture too.
TEST_F(ScreenCaptureTest, BesideEachPictureItsDrawnItemsAreListedInScreenPixels) {
    auto* panel = MakeSprite("Panel", Vector3(0, 0, 0), Color(0, 1, 0), 0);
    auto* button = GameObject::Create("btnBuy", panel->transform());
    button->transform()->SetLocalPosition(Vector3(-50, 0, 0));
    // The button's object has no widget of its own; what the list says of its text and box comes
    // from the label beneath it.
    button->AddComponent<ui::Button>();
    auto* caption = GameObject::Create("lblCaption", button->transform())->AddComponent<ui::Label>();
    caption->SetInlineStyling(true);
    // With inline styling on, the ten characters from ^C to the last hex digit set the colour and
    // are not text, so the list is expected to hold "Buy".
    caption->SetText("^CFF0000FFBuy");
    caption->SetDepth(1);
    auto* off = GameObject::Create("btnSell", panel->transform());
    off->transform()->SetLocalPosition(Vector3(50, 0, 0));
    off->AddComponent<ui::Button>()->SetEnabled(false);
    auto* sell = GameObject::Create("lblSell", off->transform())->AddComponent<ui::Label>();
    sell->SetText("Sell");
    sell->SetDepth(1);
    // A button without any widget under it has no extent to outline, so it should be missing from
    // the list.
    GameObject::Create("btnEmpty", panel->transform())->AddComponent<ui::Button>();
    GameObject::Create("lblEmpty")->AddComponent<ui::Label>();
    auto* hidden = GameObject::Create("lblHidden")->AddComponent<ui::Label>();
    hidden->SetText("Hidden");
    hidden->gameObject()->SetActive(false);
    auto* faded = GameObject::Create("lblFaded")->AddComponent<ui::Label>();
    faded->SetText("Faded");
    // Fully transparent though active, enabled and with text: alpha alone must keep it out of the
    // list.
    faded->SetAlpha(0);

    // Drawn at double size on purpose: the boxes checked below must still be in pixels of the 200
    // x 100 screen, not of the 400 x 200 picture.
    Capture("items.png", 2, "Page: Shop");
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "items.items.json"));
    const nlohmann::json items = ItemsOf(folder_.path() / "items.png");
    ASSERT_TRUE(items.is_object());
    EXPECT_EQ(items["caption"], "Page: Shop");
    EXPECT_EQ(items["screen"], nlohmann::json::array({200, 100})) << "screen pixels, whatever the size";
    EXPECT_FALSE(items.contains("truncated"));
    std::vector<std::string> listed;
    // Flattens an item into "kind path text", with " (off)" added when it is disabled. An item
    // without text leaves a trailing space, hence "sprite Panel ".
    for (const nlohmann::json& item : items["items"])
        listed.push_back(item["kind"].get<std::string>() + " " + item["path"].get<std::string>() + " " +
                         item.value("text", "") + (item["enabled"].get<bool>() ? "" : " (off)"));
    // Both buttons come after the labels, since the list follows drawing order and the outlines go
    // on last.
    EXPECT_EQ(listed, (std::vector<std::string>{"sprite Panel ", "label Panel/btnBuy/lblCaption Buy",
                                                "label Panel/btnSell/lblSell Sell", "button Panel/btnBuy Buy",
                                                "button Panel/btnSell Sell (off)"}))
        << "an empty label, a hidden one, one faded out and a button with nothing shown are not drawn";
    // Panel: 40 x 20 around the centre; the caption: 3 characters of the 10 x 20 font around x 50.
    EXPECT_EQ(items["items"][0]["box"], nlohmann::json::array({80, 40, 120, 60}));
    // Item 3 is the button btnBuy. Having no size of its own, it takes its label's box: 30 x 20
    // pixels centred on (50, 50).
    EXPECT_EQ(items["items"][3]["box"], nlohmann::json::array({35, 40, 65, 60}));

    // Occupies the list's name while the picture's name stays free. The capture must find this out
    // before it writes the PNG, or a picture would be left without its list.
    folder_.Write("taken.items.json", "earlier");
    testing::LogCapture log;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("taken.png"));
    EXPECT_TRUE(log.Contains(LogType::Error, "taken.items.json' not written: the file exists already"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "taken.png")) << "no picture without its list";
}

TEST_F(ScreenCaptureTest, TheListOfDrawnItemsIsBounded) {
    // All blocks lie in the same place, yet they must all count towards the limit: they have no
    // art, so none is an opaque picture that would hide those beneath it.
    for (int i = 0; i < 4100; ++i)
        MakeSprite("block", Vector3(0, 0, 0), Color(0, 1, 0), 0);
    auto* label = GameObject::Create(std::string(600, 'n'))->AddComponent<ui::Label>();
    // Depth 1 draws the label after the 4100 sprites, past the 4096 that fit, so it takes a second
    // capture to see its own entry.
    label->SetDepth(1);
    std::string text(600, 'x');
    // Puts a two-byte UTF-8 character at bytes 511 and 512. A plain cut after 512 bytes would keep
    // its first byte and lose the second, leaving invalid text in the JSON.
    text.replace(511, 2, "\xC3\xA9");
    label->SetText(text);
    Capture("many.png");
    const nlohmann::json items = ItemsOf(folder_.path() / "many.png");
    ASSERT_TRUE(items.is_object());
    EXPECT_EQ(items["items"].size(), 4096U);
    EXPECT_EQ(items["truncated"], true);

    // Leaves the label as the one thing drawn, so that it is item 0 of the next list.
    for (ui::Sprite* sprite : FindObjectsOfType<ui::Sprite>())
        sprite->SetEnabled(false);
    Capture("long.png");
    const nlohmann::json single = ItemsOf(folder_.path() / "long.png");
    ASSERT_EQ(single["items"].size(), 1U);
    // The character that would straddle the limit is dropped whole, so 511 bytes remain. The path
    // on the next line is plain ASCII and fills the limit of 512 exactly.
    EXPECT_EQ(single["items"][0]["text"], std::string(511, 'x')) << "cut before a character's end";
    EXPECT_EQ(single["items"][0]["path"], std::string(512, 'n'));
}

// At double size the sprite's columns 80..120 become 160..240 and its rows 40..60 become 80..120.
// So (232, 114), twice (116, 57), is inside, and (150, 86) is left of it.
TEST_F(ScreenCaptureTest, SuperSizeMultipliesThePicture) {
    MakeSprite("green", Vector3(0, 0, 0), Color(0, 1, 0), 0);
    const Picture picture = Capture("double.png", 2);
    EXPECT_EQ(picture.width(), 400);
    EXPECT_EQ(picture.height(), 200);
    EXPECT_TRUE(Near(picture.At(232, 114), kGreen));
    EXPECT_TRUE(Near(picture.At(150, 86), kBackground));
}

TEST_F(ScreenCaptureTest, SlicedSpritesAreFramesAndLabelsTheirTextInTheirColours) {
    auto* frameObject = GameObject::Create("frame");
    frameObject->transform()->SetPosition(Vector3(-50, 0, 0));
    auto* frame = frameObject->AddComponent<ui::SlicedSprite>();
    frame->SetCollection("CaptureTest");
    frame->SetSprite("block");
    // The dimensions replace the block's own 40 x 20 size, giving 60 x 60 around column 50.
    frame->SetDimensions(Vector2(60, 60));
    frame->SetColor(Color(0, 0, 1));
    // The frame spans x 20..80, y 20..80.
    const Picture framed = Capture("frame.png");
    EXPECT_TRUE(Near(framed.At(20, 50), kBlue));
    EXPECT_TRUE(Near(framed.At(50, 79), kBlue));
    // An open inside shows the background, whose blue is 41; a filled one would be near 255.
    EXPECT_LT(framed.At(50, 60).b, 100) << "the inside is left open";

    // Added after the first capture, so the frame was pictured alone. The frame stays in the
    // second picture, but it is blue and falls outside both text colours counted below.
    auto* labelObject = GameObject::Create("label");
    labelObject->transform()->SetPosition(Vector3(50, 0, 0));
    auto* label = labelObject->AddComponent<ui::Label>();
    label->SetInlineStyling(true);
    label->SetText("Sail ^CFF0000FFaway");
    // 9 characters of the default 10 x 20 font: x 105..195, y 40..60.
    const Picture labelled = Capture("label.png");
    // Glyph edges are blended with the background, so the text is counted by loose colour ranges
    // instead of being compared at fixed pixels.
    auto white = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto red = [](Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    EXPECT_GT(labelled.Count(105, 40, 195, 60, white), 20) << "the label's own colour";
    EXPECT_GT(labelled.Count(105, 40, 195, 60, red), 20) << "the coloured run";
    // "Sail " takes five cells of 10 pixels from column 105, so the red run starts around 155.
    // Stopping at 140 leaves room for glyphs that are not exactly on their cells.
    EXPECT_EQ(labelled.Count(105, 40, 140, 60, red), 0) << "the plain start keeps the label's colour";
    // Searches everything above and below the text's rows 40..60, leaving out one further row on
    // either side for blended edges.
    EXPECT_EQ(labelled.Count(0, 0, 199, 38, white) + labelled.Count(0, 62, 199, 99, white), 0)
        << "text stays inside its estimated box";
}

// An icon is what a person reads a button by: its stand-in takes the widget's tint and fade, sliced or not.
TEST_F(ScreenCaptureTest, ASpriteWithArtIsDrawnAsItsPictureTintedByItsColour) {
    ui::SpriteCollections::Register(ui::SpriteCollection(
        "CaptureArt", {{"icoRepair", {40, 40}, ui::SpriteArt{Color(0.2F, 0.4F, 1.0F), "RP"}}}));
    struct Case {
        const char* name;
        bool sliced;
        Color tint;
        // The art's fill multiplied by the tint and then blended by alpha. Tinted: green 102 * 0.5
        // = 51. Faded: red 28 * 0.9 + 51 * 0.1 = 30, green 33 * 0.9 + 102 * 0.1 = 40, blue 41 *
        // 0.9 + 255 * 0.1 = 62.
        Rgb fill;
    };
    // Faded: the background (28, 33, 41) under a tenth of (51, 102, 255).
    const Case cases[] = {
        {"white", false, Color::white(), {51, 102, 255}},
        {"tinted", false, Color(1, 0.5F, 1), {51, 51, 255}},
        {"faded", false, Color(1, 1, 1, 0.1F), {30, 40, 62}},
        {"sliced", true, Color::white(), {51, 102, 255}},
    };
    // The icons are all made at the centre. The one before is switched off so that the picture
    // shows, and the list names, just the icon of the current case.
    GameObject* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (previous)
            previous->SetActive(false);
        auto* object = GameObject::Create("icon");
        previous = object;
        ui::Sprite* icon =
            c.sliced ? object->AddComponent<ui::SlicedSprite>() : object->AddComponent<ui::Sprite>();
        icon->SetCollection("CaptureArt");
        icon->SetSprite("icoRepair");
        icon->SetColor(c.tint);
        // SetDimensions belongs to SlicedSprite, so the cast is valid only in the case that added
        // that type above.
        if (c.sliced)
            static_cast<ui::SlicedSprite*>(icon)->SetDimensions(Vector2(60, 60));
        // x 80..120, y 30..70; the sliced one x 70..130, y 20..80. The mark sits in the middle.
        const std::string name = std::string(c.name) + ".png";
        // The case's name goes into the file name because a second capture under the same name
        // would fail.
        const Picture picture = Capture(name);
        // Close to the corner, clear of the mark in the middle, so the plain fill is measured.
        EXPECT_TRUE(Near(picture.At(88, 34), c.fill));
        // Column 76 is outside the plain icon (80..120) but inside the sliced one (70..130), which
        // shows that the picture is stretched over the sliced sprite's dimensions.
        EXPECT_TRUE(Near(picture.At(76, 50), c.sliced ? c.fill : kBackground));
        const auto ink = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; };
        // At a tenth of its strength even pure white ink reaches just about 51 in red over the
        // background, far below the 200 needed to count, so a faded mark must give zero.
        const int inked = picture.Count(80, 40, 120, 60, ink);
        if (c.tint.a < 1)
            EXPECT_EQ(inked, 0) << "the mark fades with its icon";
        else
            EXPECT_GT(inked, 15) << "the mark, in light ink on a dark fill";
        const nlohmann::json items = ItemsOf(folder_.path() / name);
        ASSERT_EQ(items["items"].size(), 1U) << items.dump();
        EXPECT_EQ(items["items"][0]["kind"], "sprite") << "a picture, not a frame";
        EXPECT_EQ(items["items"][0]["sprite"], "icoRepair");
    }
}

TEST_F(ScreenCaptureTest, ATurnedPictureIsDrawnTurnedInItsBox) {
    // A tall picture, red over blue, turned a quarter counter-clockwise: red to the left, blue to the right.
    const auto texture = Texture2D::Create(20, 40, TextureFormat::RGBA32, false);
    // Row 0 of a texture is its bottom row, so the lower half is blue and the upper half red.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            texture->SetPixel(x, y, y < 20 ? Color(0, 0, 1) : Color(1, 0, 0));
    struct Case {
        const char* name;
        float degrees;
        Rgb left, right;
    };
    // A positive angle about z turns counter-clockwise, taking the top (red) to the left; the
    // negative one takes it to the right.
    const Case cases[] = {{"left", 90, kRed, kBlue}, {"right", -90, kBlue, kRed}};
    GameObject* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (previous)
            previous->SetActive(false);
        auto* object = GameObject::Create("arrow");
        previous = object;
        object->transform()->SetLocalRotation(Quaternion::Euler({0, 0, c.degrees}));
        auto* sprite = object->AddComponent<ui::SlicedSprite>();
        // Matches the texture's 20 x 40 pixels, so the picture is turned but not stretched.
        sprite->SetDimensions(Vector2(20, 40));
        auto* picture = object->AddComponent<ui::SpriteFromTexture>();
        picture->SetTexture(texture.get());
        picture->ForceBuild();
        // Turned, the box spans x 80..120, y 40..60.
        const Picture drawn = Capture(std::string(c.name) + ".png");
        // Unturned, the sprite would span columns 90..110, so the points at 84 and 116 would both
        // be background. They also sit in opposite corners of the turned box, so the colours must
        // reach across its height.
        EXPECT_TRUE(Near(drawn.At(84, 55), c.left));
        EXPECT_TRUE(Near(drawn.At(116, 45), c.right));
    }
}

// Here the button sits on the same object as its sprite, unlike the buttons whose label is a
// child. The disabled one still gets a tag, told apart by its grey.
TEST_F(ScreenCaptureTest, ButtonsAreOutlinedWithTheirState) {
    auto* on = MakeSprite("on", Vector3(-50, 0, 0), Color(0.2F, 0.2F, 0.2F), 0);
    on->gameObject()->AddComponent<ui::Button>();
    auto* off = MakeSprite("off", Vector3(50, 0, 0), Color(0.2F, 0.2F, 0.2F), 0);
    off->gameObject()->AddComponent<ui::Button>()->SetEnabled(false);
    // Each button's sprite spans y 40..60 and x 30..70 or 130..170; its tag sits above the outline.
    const Picture picture = Capture("buttons.png");
    // Column 28 is left of the sprite (30..70) and row 30 above it (40..60), so this pixel belongs
    // to the button's tag and not to the sprite. The next line reads the same spot, 100 columns
    // further on.
    const Rgb onTag = picture.At(28, 30);
    const Rgb offTag = picture.At(128, 30);
    EXPECT_GT(onTag.g, 180);
    EXPECT_LT(onTag.r, 120);
    EXPECT_TRUE(Near(offTag, Rgb{153, 153, 153}));
}

TEST_F(ScreenCaptureTest, PicturesGoInTheFolderAndNeverReplaceAnEarlierFile) {
    MakeSprite("green", Vector3(0, 0, 0), Color(0, 1, 0), 0);
    // Runs before the log capture starts, so the error count at the end covers the three refused
    // captures alone.
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot("run/one.png"));
    EXPECT_TRUE(Picture(folder_.path() / "run" / "one.png").valid()) << "missing folders are made";

    folder_.Write("kept.png", "earlier");
    testing::LogCapture log;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("kept.png"));
    EXPECT_TRUE(log.Contains(LogType::Error, "kept.png' not written: the file exists already"));
    // Reads the file's contents again: the refusal has to leave them untouched, not merely return
    // false.
    std::ifstream kept(folder_.path() / "kept.png");
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "earlier");

    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(""));
    // 1000 times the screen would be 200,000 x 100,000 pixels. The size must be refused before any
    // file is made.
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("huge.png", 1000));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "huge.png"));
    // One line for each refusal: the existing file, the empty name and the oversized picture.
    EXPECT_EQ(log.Errors(), 3);
}

// The texture's rows run from the bottom, the picture's from the top.
Rgb TexturePixel(const Texture2D& texture, int x, int y) {
    // Channels are floats from 0 to 1. They are rounded rather than truncated, since a stored byte
    // divided by 255 and multiplied back may end up just below its whole number.
    const Color color = texture.GetPixel(x, y);
    return {static_cast<int>(std::lround(color.r * 255)), static_cast<int>(std::lround(color.g * 255)),
            static_cast<int>(std::lround(color.b * 255))};
}

TEST_F(ScreenCaptureTest, ScreenPixelsFillATextureFromTheLowerLeftCornerAsFarAsItReaches) {
    // Picture x 0..40, y 0..20: the upper left corner of the screen.
    MakeSprite("red", Vector3(-80, 40, 0), Color(1, 0, 0), 0);
    // Picture x 0..40, y 80..100: the lower left corner.
    MakeSprite("blue", Vector3(-80, -40, 0), Color(0, 0, 1), 0);
    const auto screen = Texture2D::Create(200, 100, TextureFormat::RGB24, false);
    ScreenCapture::ReadPixels(*screen);
    // Texture row 95 is picture row 99 - 95 = 4, inside red's rows 0..20; row 5 on the next line
    // is picture row 94, inside blue's 80..100. An upside-down copy would swap the two.
    EXPECT_TRUE(Near(TexturePixel(*screen, 20, 95), kRed));
    EXPECT_TRUE(Near(TexturePixel(*screen, 20, 5), kBlue));
    EXPECT_TRUE(Near(TexturePixel(*screen, 100, 50), kBackground));
    EXPECT_EQ(screen->GetPixel(20, 95).a, 1.0F);

    // A smaller texture takes the lower left part of the screen; the rest of a larger one stays as it was.
    const auto corner = Texture2D::Create(50, 30, TextureFormat::RGBA32, false);
    // The 50 x 30 texture receives picture columns 0..49 and rows 70..99. Its pixel (45, 25) is
    // picture (45, 74), to the right of and above the blue sprite, hence background.
    ScreenCapture::ReadPixels(*corner);
    EXPECT_TRUE(Near(TexturePixel(*corner, 20, 5), kBlue));
    EXPECT_TRUE(Near(TexturePixel(*corner, 45, 25), kBackground));
    // Copied pixels become opaque even where the texture stores alpha and nothing but the
    // background was drawn.
    EXPECT_EQ(corner->GetPixel(45, 25).a, 1.0F);
    const auto large = Texture2D::Create(300, 150, TextureFormat::RGBA32, false);
    ScreenCapture::ReadPixels(*large);
    EXPECT_TRUE(Near(TexturePixel(*large, 20, 95), kRed));
    // The screen fills columns 0..199 and rows 0..99. This pixel is right of that and the next one
    // above it, and both must keep the texture's starting value.
    EXPECT_EQ(large->GetPixel(250, 50), Color(0, 0, 0, 0));
    EXPECT_EQ(large->GetPixel(20, 120), Color(0, 0, 0, 0));

    // One pixel wider than a texture may be, so the screen cannot be read. The call must log one
    // error and leave the target alone, even though the target itself is small.
    Screen::SetResolution(Texture2D::kMaxSide + 1, 10, true);
    testing::LogCapture log;
    const auto untouched = Texture2D::Create(10, 10, TextureFormat::RGBA32, false);
    ScreenCapture::ReadPixels(*untouched);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(untouched->GetPixel(5, 5), Color(0, 0, 0, 0));
}

// A battle's view: the main camera at the origin looking along +z with a 60 degree view, so that at a
// distance d the 100-pixel-high screen spans 2 d tan 30 world units.
class SceneCaptureTest : public ScreenCaptureTest {
protected:
    // Adds the perspective camera to the interface camera of the base fixture. The tag is what
    // makes it the main camera. With 60 degrees of view, a world unit at distance d is 50 / (d *
    // tan 30), about 86.6 / d, pixels.
    SceneCaptureTest() {
        auto* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Camera>();
    }

    // The box is centred on the object and `size` is its full extent: at z 10 with size 2 it runs
    // from 9 to 11. The renderer gets a raw pointer to the material, which the fixture owns; each
    // is allocated on its own, so its address stays valid while the vector grows.
    MeshRenderer* MakeBox(const char* name, Vector3 at, Vector3 size, Color color) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMeshBounds(Bounds(Vector3::zero(), size));
        materials_.push_back(std::make_unique<Material>("Standard"));
        materials_.back()->SetColor("_Color", color);
        renderer->SetMaterial(materials_.back().get());
        return renderer;
    }

    // Picks out the mesh entries in list order, which is drawing order, so tests can check the
    // far-to-near sorting even with widgets in the list.
    static std::vector<nlohmann::json> Meshes(const nlohmann::json& items) {
        std::vector<nlohmann::json> meshes;
        for (const nlohmann::json& item : items["items"])
            if (item["kind"] == "mesh")
                meshes.push_back(item);
        return meshes;
    }

    // These tests go by hue, not exact colour, because a mesh's brightness changes with its
    // distance and the way its faces turn. One channel above 90 with the others below 30 also
    // rules out the background.
    static bool Reddish(Rgb p) { return p.r > 90 && p.g < 30 && p.b < 30; }
    static bool Greenish(Rgb p) { return p.g > 90 && p.r < 30 && p.b < 30; }
    static bool Bluish(Rgb p) { return p.b > 90 && p.r < 30 && p.g < 30; }
    static bool Yellowish(Rgb p) { return p.r > 90 && p.g > 90 && p.b < 30; }

    // The scene's camera, owned by its object; camera_ of the base fixture is the interface's.
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<Material>> materials_;
};

TEST_F(SceneCaptureTest, MeshesAreDrawnAsTheMainCameraSeesThemFarOnesFirst) {
    // Made near to far, so the tree's order would draw them wrong.
    MakeBox("Ships/Near", {0, 0, 10}, {2, 2, 2}, Color(1, 0, 0));
    MakeBox("Ships/Middle", {0, 0, 20}, {6, 6, 2}, Color(0, 1, 0));
    MakeBox("Island", {0, 0, 40}, {20, 20, 2}, Color(0, 0, 1));
    MakeBox("Behind", {0, 0, -10}, {40, 40, 4}, Color(1, 1, 1));
    // Reaching from behind the camera to 15 ahead, below the view's middle: cut at the near plane.
    MakeBox("Pier", {0, -3, 0}, {2, 2, 30}, Color(1, 1, 0));

    const Picture picture = Capture("scene.png");
    ASSERT_TRUE(picture.valid());
    // At 9 ahead the near box's front spans +-9.6 pixels, the middle one's at 19 +-13.7, the far one's
    // at 39 +-22.2.
    EXPECT_TRUE(Reddish(picture.At(100, 50)));
    // Column 112 is 12 pixels from the middle: past the near box (9.6) and inside the middle one
    // (13.7). Column 119 is in turn past the middle one and inside the far one (22.2).
    EXPECT_TRUE(Greenish(picture.At(112, 50)));
    EXPECT_TRUE(Bluish(picture.At(119, 50)));
    EXPECT_TRUE(Near(picture.At(130, 50), kBackground));
    // Row 70 looks down 20 / 86.6, about 0.23 units per unit ahead. That ray meets the pier's top,
    // at y -2, some 8.7 ahead, and would meet the far box about 9 below the axis, still within its
    // half height of 10.
    EXPECT_TRUE(Yellowish(picture.At(100, 70))) << "the pier's top, over the far box";
    EXPECT_GT(picture.At(100, 50).r, picture.At(112, 50).g) << "faces turned alike are darker further off";
    EXPECT_GT(picture.At(112, 50).g, picture.At(119, 50).b);

    const std::vector<nlohmann::json> meshes = Meshes(ItemsOf(folder_.path() / "scene.png"));
    ASSERT_EQ(meshes.size(), 4u) << "nothing behind the camera";
    std::vector<std::string> paths;
    for (const nlohmann::json& mesh : meshes)
        paths.push_back(mesh["path"]);
    // Sorted by the farthest corner along the view, not by the object's position: the pier's
    // object is at z 0 but its far end at 15 puts it between the middle box (21) and the near one
    // (11).
    EXPECT_EQ(paths, (std::vector<std::string>{"Island", "Ships/Middle", "Pier", "Ships/Near"}));
    EXPECT_DOUBLE_EQ(meshes[0]["depth"].get<double>(), 41);
    EXPECT_DOUBLE_EQ(meshes[1]["depth"].get<double>(), 21);
    EXPECT_DOUBLE_EQ(meshes[2]["depth"].get<double>(), 15);
    EXPECT_DOUBLE_EQ(meshes[3]["depth"].get<double>(), 11);
    // The front face is 9 ahead, where one unit is 86.6 / 9 = 9.6 pixels, so the box runs from 100
    // - 9.6 to 100 + 9.6 across and 50 - 9.6 to 50 + 9.6 down.
    const nlohmann::json& near = meshes[3]["box"];
    EXPECT_NEAR(near[0].get<double>(), 90.4, 0.1);
    EXPECT_NEAR(near[1].get<double>(), 40.4, 0.1);
    EXPECT_NEAR(near[2].get<double>(), 109.6, 0.1);
    EXPECT_NEAR(near[3].get<double>(), 59.6, 0.1);
}

// A camouflage's mask picks one of the material's three colours per texel, and the texture's scale repeats it
// across the mesh; the list names the mask.
TEST_F(SceneCaptureTest, AMeshPaintedThroughAMaskShowsTheMaskInTheMaterialsColours) {
    MeshRenderer* hull = MakeBox("Hull", {0, 0, 10}, {8, 8, 0.1F}, Color(1, 1, 1));
    // The material is given a raw pointer to this texture, so it has to live until the mask is
    // taken off again below.
    std::unique_ptr<Texture2D> mask = Texture2D::Create(2, 1);
    mask->SetName("camo_test");
    // A red texel chooses _Color1, here green, and a blue one _Color3, here yellow. The mask's own
    // colours must not show up in the picture.
    mask->SetPixel(0, 0, Color(1, 0, 0));
    mask->SetPixel(1, 0, Color(0, 0, 1));
    Material& paint = *hull->material();
    paint.SetTexture("_MaskTex", mask.get());
    paint.SetColor("_Color1", Color(0, 1, 0));
    paint.SetColor("_Color3", Color(1, 1, 0));
    // Repeats the two texels twice across the face, which makes the four columns checked below.
    paint.SetTextureScale("_MaskTex", Vector2(2, 1));

    const Picture picture = Capture("painted.png");
    ASSERT_TRUE(picture.valid());
    // The front spans 100 +- 33.7 pixels across: four texel columns of about 17 pixels, green, yellow, green,
    // yellow.
    EXPECT_TRUE(Greenish(picture.At(75, 50)));
    EXPECT_TRUE(Yellowish(picture.At(92, 50)));
    EXPECT_TRUE(Greenish(picture.At(108, 50)));
    EXPECT_TRUE(Yellowish(picture.At(125, 50)));
    const std::vector<nlohmann::json> meshes = Meshes(ItemsOf(folder_.path() / "painted.png"));
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]["pattern"], "camo_test");

    paint.SetTexture("_MaskTex", nullptr);
    const Picture plain = Capture("plain.png");
    // With the mask these two columns were green and yellow; without it both must show the one
    // _Color.
    EXPECT_TRUE(Near(plain.At(75, 50), plain.At(125, 50))) << "without a mask the material's own colour";
    EXPECT_FALSE(Meshes(ItemsOf(folder_.path() / "plain.png"))[0].contains("pattern"));
}

// The sea reaches millions of pixels past the picture's edges through a narrow view; it still fills the
// picture below the horizon and nothing above it.
TEST_F(SceneCaptureTest, AFaceFarWiderThanThePictureFillsItsShareOfThePicture) {
    // At 10 degrees a unit at distance d is 50 / (d * tan 5), about 571 / d, pixels. The sea's top
    // is at y -4.5, so picture row 60, ten rows below the middle, sees it about 257 ahead and row
    // 97 about 55 ahead.
    camera->SetFieldOfView(10);
    MakeBox("Sea", {0, -5, 0}, {2.0e7F, 1, 2.0e7F}, Color(0, 0, 1));

    const Picture picture = Capture("sea.png");
    ASSERT_TRUE(picture.valid());
    for (int x : {2, 60, 100, 140, 197})
        for (int y : {60, 80, 97})
            EXPECT_TRUE(Bluish(picture.At(x, y))) << x << "," << y;
    for (int x : {2, 100, 197})
        EXPECT_TRUE(Near(picture.At(x, 10), kBackground)) << x;
}

TEST_F(SceneCaptureTest, OnlyWhatTheMainCameraRendersIsDrawnAndTheInterfaceGoesOverIt) {
    MakeBox("Ship", {0, 0, 10}, {2, 2, 2}, Color(1, 0, 0));
    MeshRenderer* hidden = MakeBox("Hidden", {0, 0, 30}, {40, 40, 2}, Color(0, 1, 0));
    // Layer 4 is cleared from the main camera's mask on the next line, so this box is enabled and
    // in view but not rendered.
    hidden->gameObject()->SetLayer(4);
    camera->SetCullingMask(~(1 << 4));
    MakeBox("Off", {0, 0, 30}, {40, 40, 2}, Color(0, 0, 1))->SetEnabled(false);
    // Its front, at 1499, lies past the far plane. It is made so large that it would still cover
    // the picture's width if it were drawn.
    MakeBox("Beyond", {0, 0, 1500}, {4000, 4000, 2}, Color(1, 1, 0));
    MakeSprite("Gunsight", Vector3(0, 0, 0), Color(0, 0, 1), 0);

    const Picture picture = Capture("hud.png");
    ASSERT_TRUE(picture.valid());
    EXPECT_TRUE(Near(picture.At(100, 50), kBlue)) << "the interface over the scene";
    // Fifty pixels right of the middle is outside the ship but within reach of the other three
    // boxes: 20 units at distance 29 are about 60 pixels. A background pixel here rules out all of
    // them at once.
    EXPECT_TRUE(Near(picture.At(150, 50), kBackground));
    const std::vector<nlohmann::json> meshes = Meshes(ItemsOf(folder_.path() / "hud.png"));
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]["path"], "Ship");

    camera->gameObject()->SetTag("Untagged");
    // The comma operator runs the capture first and then yields the file name, so the list exists
    // by the time ItemsOf opens it.
    EXPECT_TRUE(Meshes(ItemsOf(folder_.path() / (Capture("untagged.png"), "untagged.png"))).empty())
        << "without a main camera the scene is not drawn";
}


// A content folder of the test's own, in place of the title's, while it lives.
class OwnContent {
public:
    // The old root is saved in the initialiser list, before the body points the content at the new
    // folder. The destructor's body restores it before the folder member is removed.
    OwnContent() : saved_(Content::Root()) { Content::SetRoot(folder_.path().string()); }
    ~OwnContent() { Content::SetRoot(saved_); }
    // Makes the parent folders as well, so a caller can hand the path straight to something that
    // does not create them, such as Cairo's PNG writer.
    std::filesystem::path Path(const std::string& relative) const {
        const std::filesystem::path path = folder_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        return path;
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(Path(relative), std::ios::binary) << text;
    }

private:
    std::string saved_;
    testing::TempFolder folder_{"capture-content"};
};

// An OBJ box whose faces are wound to point out of it, as the models' parts are.
std::string ObjBox(const std::string& name, const std::string& material, Vector3 min, Vector3 max, int first) {
    std::string text = "o " + name + "\nusemtl " + material + "\n";
    // The bits of i choose the corner: bit 0 the larger x, bit 1 the larger y, bit 2 the larger z.
    // Corner 5 is thus (max x, min y, max z). The corner lambda below must keep to the same rule.
    for (int i = 0; i < 8; ++i)
        text += "v " + std::to_string(i & 1 ? max.x : min.x) + " " + std::to_string(i & 2 ? max.y : min.y) + " " +
                std::to_string(i & 4 ? max.z : min.z) + "\n";
    // Four corner numbers a side, listed around its edge so that the first and third are diagonal.
    // For example {0, 4, 6, 2} has bit 0 clear throughout: the side at min x.
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    const Vector3 centre = (min + max) * 0.5F;
    for (const auto& face : faces) {
        const auto corner = [&](int k) {
            return Vector3(k & 1 ? max.x : min.x, k & 2 ? max.y : min.y, k & 4 ? max.z : min.z);
        };
        const Vector3 a = corner(face[0]), b = corner(face[1]), c = corner(face[2]);
        // The cross product of two edges gives the face's normal, and (a + c) / 2 is its middle. A
        // positive dot product with the direction from the box's centre means it points out.
        // Otherwise the second and fourth corners are swapped, which reverses the winding but
        // keeps the diagonal.
        const bool outward = Vector3::Dot(Vector3::Cross(b - a, c - a), (a + c) * 0.5F - centre) > 0;
        const int order[4] = {face[0], outward ? face[1] : face[3], face[2], outward ? face[3] : face[1]};
        text += "f";
        // OBJ vertex numbers start at 1 and run on through the whole file, not per object. The
        // first box therefore passes 1 and, having written 8 vertices, the second passes 9.
        for (int k : order)
            text += " " + std::to_string(first + k);
        text += "\n";
    }
    return text;
}

// A tower at the far end of a deck, seen from above and in front: its face stands nearer than the deck behind
// it, though its middle lies further off than the deck's.
TEST_F(SceneCaptureTest, AModelsPartsAreDrawnAsItsShapeEachStandingOnThoseBelow) {
    OwnContent content;
    content.Write("resources/Models/Ship.mtl", "newmtl deck\nKd 0 0 1\nnewmtl tower\nKd 1 0 0\n");
    content.Write("resources/Models/Ship.obj", "mtllib Ship.mtl\n" + ObjBox("deck", "deck", {-5, 0, -5}, {5, 1, 5}, 1) +
                                                   ObjBox("tower", "tower", {-1, 1, 3}, {1, 3, 5}, 9));
    camera->transform()->SetPosition({0, 10, -10});
    camera->transform()->LookAt({0, 0, 2});
    MeshRenderer* ship = MakeBox("Ship", {0, 0, 0}, {10, 3, 10}, Color(1, 1, 1));
    // Replaces the centred box from MakeBox (y -1.5..1.5) with one from 0 to 3, the model's own
    // extent. The model is fitted to this box, so it keeps its own coordinates and the points
    // checked below can be read off the OBJ numbers.
    ship->SetMeshBounds(Bounds({0, 1.5F, 0}, {10, 3, 10}));
    // Named without folder root or extension; it resolves to resources/Models/Ship.obj under the
    // test's content folder.
    ship->gameObject()->AddComponent<MeshFilter>()->SetMesh("Models/Ship");

    const Picture picture = Capture("model.png");
    ASSERT_TRUE(picture.valid());
    // Screen points count y from the bottom and picture rows from the top, hence the 100 - y in
    // the checks below.
    const Vector3 towerFace = camera->WorldToScreenPoint({0, 2, 3});
    const Vector3 deckFront = camera->WorldToScreenPoint({0, 1, -3});
    const Vector3 beside = camera->WorldToScreenPoint({12, 0, 0});
    EXPECT_TRUE(Reddish(picture.At(static_cast<int>(towerFace.x), 100 - static_cast<int>(towerFace.y))))
        << "the tower over the deck behind it";
    EXPECT_TRUE(Bluish(picture.At(static_cast<int>(deckFront.x), 100 - static_cast<int>(deckFront.y))));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(beside.x), 100 - static_cast<int>(beside.y)), kBackground))
        << "a ship's shape, not its box";
    const std::vector<nlohmann::json> meshes = Meshes(ItemsOf(folder_.path() / "model.png"));
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]["path"], "Ship");
}

// A built mesh shows its own triangles where they lie, in its vertices' colours; a triangle turned away
// does not show.
TEST_F(SceneCaptureTest, ABuiltMeshIsDrawnAsItsTrianglesInTheirVertexColours) {
    // The mesh box has no size, so nothing can be fitted to it: whatever shows must come from the
    // mesh's own vertices at their own places.
    MeshRenderer* marks = MakeBox("Marks", {0, 0, 10}, {0, 0, 0}, Color(1, 1, 1));
    auto mesh = std::make_shared<engine::Mesh>();
    // A red square left of the view's middle, facing the camera, and a green one right of it, facing away.
    ASSERT_TRUE(mesh->SetVertices(
        {{-4, -1, 0}, {-2, -1, 0}, {-2, 1, 0}, {-4, 1, 0}, {2, -1, 0}, {4, -1, 0}, {4, 1, 0}, {2, 1, 0}}));
    // Vertices 0..3 are red; growing the list to 8 fills in green for vertices 4..7.
    std::vector<Color32> colors(4, Color32(255, 0, 0, 255));
    colors.resize(8, Color32(0, 255, 0, 255));
    ASSERT_TRUE(mesh->SetColors(colors));
    // Triangles wound clockwise as the camera sees them face it. 0, 2, 1 goes lower left, upper
    // right, lower right: clockwise. 4, 5, 6 goes lower left, lower right, upper right: the other
    // way, so the green square is seen from behind.
    ASSERT_TRUE(mesh->SetTriangles({0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7}));
    marks->gameObject()->AddComponent<MeshFilter>()->SetMesh(mesh);

    const Picture picture = Capture("built.png");
    ASSERT_TRUE(picture.valid());
    const Vector3 red = camera->WorldToScreenPoint({-3, 0, 10});
    const Vector3 green = camera->WorldToScreenPoint({3, 0, 10});
    EXPECT_TRUE(Reddish(picture.At(static_cast<int>(red.x), 100 - static_cast<int>(red.y))));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(green.x), 100 - static_cast<int>(green.y)), kBackground));
    EXPECT_TRUE(Near(picture.At(100, 50), kBackground)) << "its triangles, not its box";
    const std::vector<nlohmann::json> meshes = Meshes(ItemsOf(folder_.path() / "built.png"));
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]["path"], "Marks");
}

// A loading page's picture over the whole screen: what it covers is neither drawn nor listed.
TEST_F(SceneCaptureTest, AnOpaquePictureOverTheWholeScreenHidesWhatLiesBehindIt) {
    OwnContent content;
    // The RGB24 format has no alpha, so the PNG is opaque throughout, which a picture must be to
    // hide what is behind it.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> white(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(white.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(white.get(), content.Path("resources/Pictures/White.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    ui::SpriteArt art;
    // Given like a model's name, relative to resources and without extension, and so matching the
    // PNG written just above.
    art.image = "Pictures/White";
    ui::SpriteCollections::Register(ui::SpriteCollection("CaptureCover", {{"cover", {200, 100}, art}}));
    MakeBox("Ship", {0, 0, 10}, {2, 2, 2}, Color(1, 0, 0));
    MakeSprite("Hud", Vector3(-60, 0, 0), Color(0, 1, 0), 0);
    // Sorting order 100 puts the page over Hud (0) and under Spinner (110). It starts as a 40 x 20
    // block; the next two lines give it the cover art, which at 200 x 100 fills the screen.
    ui::Sprite* cover = MakeSprite("Loading", Vector3::zero(), Color(0, 0, 1), 0, 100);
    cover->SetCollection("CaptureCover");
    cover->SetSprite("cover");
    MakeSprite("Spinner", Vector3(60, 0, 0), Color(1, 0, 0), 0, 110);

    const Picture picture = Capture("cover.png");
    ASSERT_TRUE(picture.valid());
    EXPECT_TRUE(Near(picture.At(100, 50), kBlue)) << "the white picture tinted by its colour";
    EXPECT_TRUE(Near(picture.At(40, 50), kBlue)) << "the battle screen is behind the loading page";
    EXPECT_TRUE(Near(picture.At(160, 50), kRed)) << "the waiting sign over it";
    const nlohmann::json items = ItemsOf(folder_.path() / "cover.png");
    std::vector<std::string> paths;
    for (const nlohmann::json& item : items["items"])
        paths.push_back(item["path"]);
    // Neither the ship nor Hud may be listed, though both are enabled and in view.
    EXPECT_EQ(paths, (std::vector<std::string>{"Loading", "Spinner"}));

    // Half transparent now, so the page no longer hides anything and the ship has to return to the
    // list.
    cover->SetColor(Color(0, 0, 1, 0.5F));
    const Picture seeThrough = Capture("see-through.png");
    EXPECT_FALSE(Near(seeThrough.At(100, 50), kBlue)) << "a see-through page hides nothing";
    EXPECT_EQ(Meshes(ItemsOf(folder_.path() / "see-through.png")).size(), 1u);
}

// A panel over the battle screen (the score table): a widget wholly behind it is neither drawn nor listed,
// one that reaches out from under it is, and the scene still shows around it.
TEST_F(SceneCaptureTest, AnOpaquePanelHidesOnlyWhatLiesWhollyBehindIt) {
    ui::SpriteArt art;
    art.fill = Color(1, 1, 1);
    ui::SpriteCollections::Register(ui::SpriteCollection("CapturePanel", {{"panel", {100, 60}, art}}));
    MakeBox("Ship", {0, 0, 10}, {2, 2, 2}, Color(1, 0, 0));
    // Covers columns 80..120 and rows 30..50, entirely inside the panel's columns 50..150 and rows
    // 20..80. Edge, on the next line, covers 120..160 and so reaches past the panel's right side.
    MakeSprite("Arrow", Vector3(0, 10, 0), Color(0, 1, 0), 0);
    MakeSprite("Edge", Vector3(40, 0, 0), Color(0, 1, 0), 0);
    ui::Sprite* panel = MakeSprite("Panel", Vector3::zero(), Color(0, 0, 1), 80);
    panel->SetCollection("CapturePanel");
    panel->SetSprite("panel");
    // Counts the entries with a given path in the list of a capture already made, so a widget can
    // be shown to be missing as well as present.
    const auto listed = [this](const std::string& name, const std::string& path) {
        const nlohmann::json items = ItemsOf(folder_.path() / name);
        return std::ranges::count_if(items["items"], [&](const nlohmann::json& item) {
            return item.value("path", std::string()) == path;
        });
    };

    const Picture picture = Capture("panel.png");
    ASSERT_TRUE(picture.valid());
    EXPECT_TRUE(Near(picture.At(100, 40), kBlue)) << "the arrow is behind the panel";
    EXPECT_EQ(listed("panel.png", "Arrow"), 0);
    EXPECT_EQ(listed("panel.png", "Edge"), 1) << "half of it shows beside the panel";
    // The ship's front, columns 90..110 and rows 40..60, is entirely behind the panel and is
    // listed all the same: a panel smaller than the screen hides widgets, not meshes.
    EXPECT_EQ(Meshes(ItemsOf(folder_.path() / "panel.png")).size(), 1u);

    panel->SetColor(Color(0, 0, 1, 0.5F));
    Capture("see-through-panel.png");
    EXPECT_EQ(listed("see-through-panel.png", "Arrow"), 1) << "a see-through panel hides nothing";
}

}  // namespace
}  // namespace engine::draw
