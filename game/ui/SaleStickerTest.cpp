/*
 * Checks the sticker component on a small button with a badge child: switching the badge, filling
 * the label from a format, and the error logged when no label is set. Each test builds its own
 * fixture and adds a label only if it needs one.
 */
#include "game/ui/SaleSticker.h"

#include <gtest/gtest.h>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"

namespace {

using engine::GameObject;

struct StickerFixture {
    // Declared first because members initialise in order: the engine must exist before the objects
    // below are created.
    engine::testing::TestEngine engine;
    GameObject* button = GameObject::Create("btnShop");
    GameObject* badge = GameObject::Create("sticker");
    SaleSticker* sticker = button->AddComponent<SaleSticker>();

    StickerFixture() {
        badge->transform()->SetParent(button->transform());
        // Starts hidden, so SetActive(true) has a real change to make.
        badge->SetActive(false);
        sticker->sprSaleSticker = badge;
    }
};

TEST(SaleSticker, ShowsAndHidesItsBadgeAndFillsItsLabelWithLineBreaks) {
    StickerFixture f;
    auto* label = GameObject::Create("lblSale")->AddComponent<engine::ui::Label>();
    f.sticker->lblSaleText = label;
    // The doubled backslash in the literal puts one backslash and an "n" into the format, the mark
    // the component converts.
    f.sticker->formatString = "-{0}%\\nsale";
    f.sticker->SetActive(true);
    EXPECT_TRUE(f.badge->activeSelf());
    f.sticker->SetTextWithFormatString(25);
    EXPECT_EQ(label->text(), "-25%\nsale");
    f.sticker->SetTextWithFormatString(40);
    EXPECT_EQ(label->text(), "-40%\nsale") << "the format keeps its line break once converted";
    f.sticker->SetActive(false);
    EXPECT_FALSE(f.badge->activeSelf());
}

TEST(SaleSticker, WithoutALabelItNamesItsObjectInAnError) {
    StickerFixture f;
    f.sticker->formatString = "-{0}%";
    engine::testing::LogCapture log;
    f.sticker->SetTextWithFormatString(10);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "lblSaleText is not defined on object")) << log.Text();
    EXPECT_TRUE(log.Contains("btnShop")) << log.Text();
}

}  // namespace
