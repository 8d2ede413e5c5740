/*
 * Drives one Skidmarks component through AddSkidMark and checks the slots it returns, the sections
 * it stores and the mesh drawn from them. A test extends a chain by passing the returned slot back
 * in as the next last index, and starts one with -1. Mesh checks come after a tick, and slot i is
 * read at vertices 4i to 4i + 3 and at six indices from 6i.
 */
#include "game/effects/Skidmarks.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Vector3;

constexpr Vector3 UP(0, 1, 0);

struct SkidmarksTest : ::testing::Test {
    void SetUp() override {
        marks = engine::GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
        // One frame runs before a test adds marks, so the component has been started.
        t.Tick();
    }
    // A chain along x from the origin, one section a metre; the slot of its last section.
    int Chain(int sections, int lastIndex = -1) {
        // Steps of 1 exceed MIN_DISTANCE (0.25), so no point is refused and n calls use n slots.
        for (int i = 0; i < sections; ++i)
            lastIndex = marks->AddSkidMark(Vector3(static_cast<float>(i), 0, 0), UP, 1, lastIndex, 0, false);
        return lastIndex;
    }
    const engine::Mesh& Mesh() const { return *marks->GetComponent<engine::MeshFilter>()->sharedMesh(); }

    engine::testing::TestEngine t;
    Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, AChainDrawsNothingThenAZeroLengthQuadThenAVisibleOne) {
    EXPECT_EQ(Skidmarks::Instance(), marks);
    const int first = marks->AddSkidMark(Vector3(0, 0, 0), UP, 1, -1, 0, false);
    EXPECT_EQ(first, 0);
    t.Tick();
    EXPECT_TRUE(Mesh().vertices().empty()) << "a chain's start writes no quad";

    const int second = marks->AddSkidMark(Vector3(0, 0, 1), UP, 1, first, 0, false);
    EXPECT_EQ(second, 1);
    t.Tick();
    // The arrays cover the whole ring at once: 256 slots of 4 vertices, though only two sections
    // exist.
    ASSERT_EQ(Mesh().vertices().size(), 256U * 4);
    const auto& v = Mesh().vertices();
    // Slot 1 owns vertices 4 to 7: 4 and 5 are the edge at its predecessor, 6 and 7 its own.
    EXPECT_EQ(v[4], v[6]) << "the first quad has no length";
    EXPECT_EQ(v[5], v[7]);
    // Square to the track, 0.56 wide, lifted off the ground.
    EXPECT_NEAR(Vector3::Distance(v[6], v[7]), 0.56F, 1e-5F);
    EXPECT_FLOAT_EQ(v[6].y, Skidmarks::GROUND_OFFSET);
    EXPECT_FLOAT_EQ(v[6].z, 1);

    const int third = marks->AddSkidMark(Vector3(0, 0, 2), UP, 0.5F, second, 0, false);
    t.Tick();
    EXPECT_EQ(third, 2);
    EXPECT_NEAR(Vector3::Distance(Mesh().vertices()[8], Mesh().vertices()[10]), 1, 1e-5F);
    // Each end of a quad takes the alpha of its own section, so this one goes from 255 to 127
    // along its length.
    EXPECT_EQ(Mesh().colors()[8].a, 255);
    EXPECT_EQ(Mesh().colors()[10].a, 127);
    const std::vector<int> quad(Mesh().triangles().begin() + 12, Mesh().triangles().begin() + 18);
    EXPECT_EQ(quad, (std::vector<int>{8, 10, 9, 10, 11, 9}));
    EXPECT_FLOAT_EQ(Mesh().bounds.size().x, 10000) << "the one mesh is never culled";
}

TEST_F(SkidmarksTest, IntensityWidthAndSpacingDecideWhatIsAdded) {
    // 1.5 is clamped to 255, 0.5 * 255 = 127.5 is cut to 127, and 0 still takes a slot.
    const struct {
        float intensity;
        int stored;
    } intensities[] = {{1.5F, 255}, {0.5F, 127}, {0, 0}};
    for (const auto& c : intensities) {
        const int slot = marks->AddSkidMark(Vector3(), UP, c.intensity, -1, 0, false);
        EXPECT_EQ(marks->Sections()[static_cast<size_t>(slot)].Intensity, c.stored) << c.intensity;
    }
    const int before = marks->MarkIndex();
    // The point also coincides with slot 0, so -1 rather than 0 shows that the intensity decides
    // first.
    EXPECT_EQ(marks->AddSkidMark(Vector3(), UP, -0.1F, 0, 0, false), -1);
    EXPECT_EQ(marks->MarkIndex(), before) << "a negative intensity adds nothing";

    const int start = marks->AddSkidMark(Vector3(10, 0, 0), UP, 1, -1, 0, false);
    EXPECT_EQ(marks->AddSkidMark(Vector3(10.2F, 0, 0), UP, 1, start, 0, false), start) << "too close";
    // The distance counts from the stored section at 10, not from the refused point at 10.2: 0.3
    // is enough.
    const int next = marks->AddSkidMark(Vector3(10.3F, 0, 0), UP, 1, start, 1.5F, true);
    EXPECT_NE(next, start);
    const Skidmarks::MarkSection& wide = marks->Sections()[static_cast<size_t>(next)];
    EXPECT_NEAR(Vector3::Distance(wide.Posl, wide.Posr), 1.5F, 1e-5F) << "the caller's own width";

    // An index no slot has starts a chain instead of reading past the ring.
    const int stray = marks->AddSkidMark(Vector3(20, 0, 0), UP, 1, 5000, 0, false);
    EXPECT_EQ(marks->Sections()[static_cast<size_t>(stray)].LastIndex, -1);
}

TEST_F(SkidmarksTest, TheRingWrapsAndTheOldestQuadGivesWay) {
    const int last = Chain(256);
    EXPECT_EQ(last, 255);
    t.Tick();
    // A copy, because the mesh changes with the next marks.
    const Vector3 firstQuad = Mesh().vertices()[4];
    // The 257th section, of a new chain's second point, lands in slot 0 and overwrites the first mark.
    const int start = marks->AddSkidMark(Vector3(0, 0, 50), UP, 1, -1, 0, false);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(marks->AddSkidMark(Vector3(0, 0, 51), UP, 1, start, 0, false), 1);
    t.Tick();
    EXPECT_NE(Mesh().vertices()[4], firstQuad);
    EXPECT_FLOAT_EQ(Mesh().vertices()[6].z, 51);
}

}  // namespace
