/*
 * Tests the layered player in two ways: loaded from a JSON document, to check what the layers
 * hold, and built in code, to check its clocks over quarter-second frames. Disabling and enabling
 * drives the restart, and a component with one float field shows what was written.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

class Tilt : public Script {
public:
    // No curve here gives -1, so it means that nothing has been written.
    float angle = -1;
    void Fields(FieldVisitor& f) override { f("angle", angle); }
};

// The second layer leaves out its clip, whose length therefore stays 0. The keys of "Fall" stop at
// 1 while the clip lasts 1.5, so 90 is held for the last half second.
constexpr const char* kModel = R"({"name": "Model", "components": [
  {"type": "Animator", "enabled": false, "fields": {"layers": [
    {"name": "Base", "clip": {"name": "Fall", "length": 1.5,
      "curves": [{"property": "angle", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}},
    {"name": "Empty"}]}}]})";

class AnimatorTest : public ::testing::Test {
protected:
    testing::TestEngine frames{0.25};
    testing::TempContent content;
};

TEST_F(AnimatorTest, ADocumentNamesTheLayersAndTheClipEachPlays) {
    content.Write("resources/Model.json", kModel);
    // The name given to Load leaves out the "resources" folder and the extension of the file
    // written above.
    GameObject* model = Instantiate(Resources::Load<Template>("Model"));
    ASSERT_NE(model, nullptr);
    auto* animator = model->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled());
    ASSERT_EQ(animator->layers.size(), 2u);
    // The animator is disabled here, yet the clip is found: the lookup reads `layers`, not the
    // clocks.
    const AnimationClip* fall = animator->GetCurrentClip(0);
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->name, "Fall");
    EXPECT_FLOAT_EQ(fall->length, 1.5F);
    struct Case {
        int layer;
        const char* why;
    };
    for (Case c : {Case{1, "a clip without length"}, Case{2, "past the last layer"}, Case{-1, "negative"}})
        EXPECT_EQ(animator->GetCurrentClip(c.layer), nullptr) << c.why;
}

TEST_F(AnimatorTest, PlaysOnlyWhileEnabledAndRestartsWhenEnabledAgain) {
    GameObject* object = GameObject::Create("Model");
    auto* tilt = object->AddComponent<Tilt>();
    auto* animator = object->AddComponent<Animator>();
    // Disabled before the layers are set, so that enabling it below is what first samples them.
    animator->SetEnabled(false);
    animator->layers = {{"Base", {"Fall", 1.5F, false, {{"angle", {{0, 0}, {1, 90}}}}}}};
    frames.Tick(3);
    EXPECT_FLOAT_EQ(tilt->angle, -1) << "a disabled animator writes nothing";
    EXPECT_FLOAT_EQ(animator->GetLayerTime(0), 0);

    animator->SetEnabled(true);
    EXPECT_FLOAT_EQ(tilt->angle, 0) << "sampled when enabled";
    // Two ticks are 0.5 seconds, halfway between the keys at 0 and 1, hence 45.
    frames.Tick(2);
    EXPECT_FLOAT_EQ(tilt->angle, 45);
    EXPECT_FLOAT_EQ(animator->GetLayerTime(0), 0.5F);
    // Ten ticks in all would make 2.5 seconds, but the clock stops at the length, 1.5.
    frames.Tick(8);
    EXPECT_FLOAT_EQ(animator->GetLayerTime(0), 1.5F) << "held at the end";
    EXPECT_FLOAT_EQ(tilt->angle, 90);

    animator->SetEnabled(false);
    frames.Tick();
    animator->SetEnabled(true);
    EXPECT_FLOAT_EQ(animator->GetLayerTime(0), 0);
    EXPECT_FLOAT_EQ(tilt->angle, 0);
}

TEST_F(AnimatorTest, ALoopingLayerWrapsAround) {
    GameObject* object = GameObject::Create("Model");
    auto* animator = object->AddComponent<Animator>();
    animator->layers = {{"Base", {"Spin", 1, true, {}}}};
    // Toggled so that OnEnable runs with the layer in place and its clock starts at 0.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // The fourth tick reaches 1 and wraps to 0, and the fifth leaves 0.25.
    frames.Tick(5);
    EXPECT_FLOAT_EQ(animator->GetLayerTime(0), 0.25F);
}

}  // namespace
}  // namespace engine
