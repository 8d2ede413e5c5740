/*
 * Checks the plan writer through what it leaves on disk: a picture, and beside it a JSON list of
 * the items drawn. One test works out by hand where world points must land in pixels and compares
 * that with the list. The other checks that a refused write returns false, for a name already
 * taken and for a world box without width.
 */
#include "engine/draw/PlanPicture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/draw/ScreenCapture.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace engine::draw {
namespace {

nlohmann::json Items(const std::filesystem::path& picture) {
    std::ifstream file(ScreenCapture::ItemsPathOf(picture.string()));
    // With exceptions off, a missing or malformed list gives a discarded value, so the caller's
    // contains("items") check fails instead of the parse throwing.
    return nlohmann::json::parse(file, nullptr, false);
}

TEST(PlanPictureTest, MarksStandWhereTheWorldPutsThemNorthUpAndTheListSaysSo) {
    testing::TestEngine engine;
    testing::TempFolder folder("plan");
    Plan plan;
    plan.caption = "From above";
    plan.worldMin = {-100, -100};
    plan.worldMax = {100, 100};
    plan.areas.push_back({"island", "Islands/A", {-100, -100}, {0, 0}, Color{0.5F, 0.5F, 0.3F, 1}});
    plan.marks.push_back({"ship", "Vehicle_1", "Vehicle_1 (Ann)", {50, 50}, 90, 10, Color{0, 0, 1, 1}, true});
    plan.marks.push_back({"shell", "Shell", "", {-50, 0}, 0, 0, Color{1, 1, 0, 1}, false});
    const std::filesystem::path picture = folder.path() / "Plan.png";
    // 248 leaves 248 - 2 * 24 = 200 pixels for 200 units, so one unit is one pixel.
    ASSERT_TRUE(PlanPicture::Write(picture.string(), plan, 248));
    ASSERT_TRUE(std::filesystem::exists(picture));
    const nlohmann::json items = Items(picture);
    ASSERT_TRUE(items.contains("items")) << items.dump();
    EXPECT_EQ(items["picture"], nlohmann::json::array({248, 248}));
    ASSERT_EQ(items["items"].size(), 3u);
    // 200 world units over 200 pixels inside a margin of 24: north-east is up and to the right.
    const nlohmann::json& ship = items["items"][1];
    EXPECT_EQ(ship["path"], "Vehicle_1");
    EXPECT_EQ(ship["text"], "Vehicle_1 (Ann)");
    // The box's middle is compared, so the arrow's size doesn't matter: x is 24 + (50 + 100) =
    // 174, y is 24 + (100 - 50) = 74.
    EXPECT_NEAR((ship["box"][0].get<double>() + ship["box"][2].get<double>()) / 2, 174, 1e-6);
    EXPECT_NEAR((ship["box"][1].get<double>() + ship["box"][3].get<double>()) / 2, 74, 1e-6);
    EXPECT_EQ(ship["world"], nlohmann::json::array({50.0, 50.0}));
    const nlohmann::json& island = items["items"][0];
    // The south edge, z = -100, becomes the larger y: 24 + 200 = 224.
    EXPECT_EQ(island["box"], nlohmann::json::array({24.0, 124.0, 124.0, 224.0}));
}

TEST(PlanPictureTest, AnEarlierPictureIsKeptAndAPlanWithoutAreaIsRefused) {
    testing::TestEngine engine;
    testing::LogCapture log;
    testing::TempFolder folder("plan");
    Plan plan;
    plan.worldMin = {0, 0};
    plan.worldMax = {10, 10};
    const std::filesystem::path picture = folder.path() / "Plan.png";
    ASSERT_TRUE(PlanPicture::Write(picture.string(), plan));
    EXPECT_FALSE(PlanPicture::Write(picture.string(), plan));
    EXPECT_TRUE(log.Contains("the file exists already")) << log.Text();
    // Both x bounds are now 0; the new file name below rules out a refusal for an existing file.
    plan.worldMax = {0, 10};
    EXPECT_FALSE(PlanPicture::Write((folder.path() / "Flat.png").string(), plan));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Flat.png"));
}

}  // namespace
}  // namespace engine::draw
