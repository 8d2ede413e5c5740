/*
 * Covers the marking of a vehicle's outlines and the depth tests behind each outline mode. The
 * first test needs a tick between adding the manager and marking it, because the outlines are
 * gathered at its start. The second works on the settings alone, first without materials and then
 * with two local ones whose values it reads back.
 */
#include "game/effects/Outline.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::GameObject;

TEST(OutlineTest, AVehiclesOutlinesStartOffAndAllComeOnWhenItIsMarked) {
    engine::testing::TestEngine t;
    GameObject* ship = GameObject::Create("Ship");
    std::vector<Outliner*> outlines;
    // The outlines sit on children, as the manager looks through its object's whole subtree.
    for (const char* part : {"Hull", "Turret"}) {
        GameObject* child = GameObject::Create(part);
        child->transform()->SetParent(ship->transform(), false);
        outlines.push_back(child->AddComponent<Outliner>());
    }
    auto* manager = ship->AddComponent<OutlineManager>();
    manager->SetIsMarked(true);  // before its start: only stored
    // The manager's start runs here: it gathers both outlines and resets the mark, so the earlier
    // true is lost.
    t.Tick();
    EXPECT_FALSE(manager->IsMarked());
    for (const Outliner* outline : outlines)
        EXPECT_FALSE(outline->enabled());
    manager->SetIsMarked(true);
    for (const Outliner* outline : outlines)
        EXPECT_TRUE(outline->enabled());
    manager->SetIsMarked(false);
    EXPECT_FALSE(outlines[1]->enabled());
}

TEST(OutlineTest, EachModeSetsTheMaskAndFillDepthTestsOnlyWithBothMaterials) {
    engine::Material mask("Outline/Mask");
    engine::Material fill("Outline/Fill");
    OutlinerSO settings("Outline");
    EXPECT_FALSE(settings.isValid());
    // Without materials the call returns before storing the mode, so the default remains.
    settings.SetOutlineMode(OutlineMode::OutlineAll);
    EXPECT_EQ(settings.outlineMode(), OutlineMode::OutlineAndSilhouette) << "ignored without materials";
    EXPECT_FLOAT_EQ(settings.outlineWidth(), 5);
    EXPECT_EQ(settings.outlineColor(), engine::Color::red());

    settings._maskMaterial = &mask;
    settings._fillMaterial = &fill;
    // Each row holds a mode, the mask's depth test and the fill's.
    const std::vector<std::tuple<OutlineMode, float, float>> table = {
        {OutlineMode::OutlineAll, 8, 8},     {OutlineMode::OutlineVisible, 8, 4},
        {OutlineMode::OutlineHidden, 8, 5},  {OutlineMode::OutlineAndSilhouette, 4, 8},
        {OutlineMode::SilhouetteOnly, 4, 5},
    };
    for (const auto& [mode, maskTest, fillTest] : table) {
        settings.SetOutlineMode(mode);
        EXPECT_EQ(settings.outlineMode(), mode);
        EXPECT_FLOAT_EQ(mask.GetFloat("_ZTest"), maskTest) << static_cast<int>(mode);
        EXPECT_FLOAT_EQ(fill.GetFloat("_ZTest"), fillTest) << static_cast<int>(mode);
    }
    settings.SetOutlineWidth(0.04F);
    settings.SetOutlineColor(engine::Color(0, 1, 0, 1));
    // The width is read from the fill material, the only place where it is stored.
    EXPECT_FLOAT_EQ(fill.GetFloat("_OutlineWidth"), 0.04F);
    EXPECT_EQ(settings.outlineColor(), engine::Color(0, 1, 0, 1));
}

}  // namespace
