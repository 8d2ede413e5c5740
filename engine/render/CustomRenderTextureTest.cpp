/*
 * Checks which passes leave a stroke, both when the engine's ticks drive the updates and when the
 * test calls Update itself. The fixture gives the texture a material and one watched property, but
 * leaves Initialize to each test.
 */
#include "engine/render/CustomRenderTexture.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::CustomRenderTexture;
using engine::Vector4;

// A track texture that paints where its update material's "_DrawPosition" says.
class CustomRenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture.SetMaterial(&update);
        texture.AddStrokeProperty("_DrawPosition");
    }

    // Declared first, so the engine is built before the material and texture and destroyed after
    // them.
    engine::testing::TestEngine t;
    engine::Material update{"Tracks/Update"};
    CustomRenderTexture texture{"Tracks"};
};

TEST_F(CustomRenderTextureTest, TheEngineRepaintsItEachFrameOnceInitialised) {
    // SetUp already added this name; adding it again must leave the list at one.
    texture.AddStrokeProperty("_DrawPosition");
    EXPECT_EQ(texture.strokeProperties().size(), 1U);
    update.SetVector("_DrawPosition", Vector4(0.25F, 0.5F, 0, 0));
    update.SetVector("_Other", Vector4(1, 1, 1, 1));
    t.Tick();
    EXPECT_EQ(texture.passes(), 0) << "not redrawn before it is initialised";

    texture.Initialize();
    // Two passes with an unchanged position: both are counted, only the first is kept.
    t.Tick(2);
    EXPECT_EQ(texture.passes(), 2);
    ASSERT_EQ(texture.strokes().size(), 1U) << "the same place painted again adds nothing";
    EXPECT_EQ(texture.strokes().back().at("_DrawPosition"), Vector4(0.25F, 0.5F, 0, 0));
    EXPECT_EQ(texture.strokes().back().count("_Other"), 0U) << "only what the update shader paints by";

    update.SetVector("_DrawPosition", Vector4(0.75F, 0.5F, 0, 0));
    t.Tick();
    ASSERT_EQ(texture.strokes().size(), 2U);
    EXPECT_EQ(texture.strokes().back().at("_DrawPosition"), Vector4(0.75F, 0.5F, 0, 0));

    // Restarts the pass count too, and must not register the texture again: one tick then has to
    // give 1 pass, not 2.
    texture.Initialize();
    EXPECT_TRUE(texture.strokes().empty()) << "initialising clears the picture";
    t.Tick();
    EXPECT_EQ(texture.passes(), 1) << "and the engine still redraws it once a frame";
}

TEST_F(CustomRenderTextureTest, ALongRunKeepsOnlyTheLatestStrokes) {
    texture.Initialize();
    // With a limit of 1024 this makes 1034 distinct strokes, x from 0 to 1033; the ten oldest go,
    // leaving 10 to 1033.
    const int total = static_cast<int>(CustomRenderTexture::kMaxStrokes) + 10;
    for (int i = 0; i < total; ++i) {
        update.SetVector("_DrawPosition", Vector4(static_cast<float>(i), 0, 0, 0));
        texture.Update();
    }
    ASSERT_EQ(texture.strokes().size(), CustomRenderTexture::kMaxStrokes);
    EXPECT_EQ(texture.strokes().front().at("_DrawPosition").x, 10.0F);
    EXPECT_EQ(texture.strokes().back().at("_DrawPosition").x, static_cast<float>(total - 1));
}

}  // namespace
