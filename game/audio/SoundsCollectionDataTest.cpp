/*
 * Checks the sound collection classes on one collection whose three items share two data assets.
 * The tests change the selection type of the main data and compare what a kit keeps, written as
 * entry indices. Others cover value ranges on an AudioSource, the separation of the random
 * generators, and playback through an AudioPlayer3d. Listener and dispatcher are set up inside the
 * tests that need them.
 */
#include "game/audio/SoundsCollectionData.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/AudioTesting.h"
#include "game/core/tools/HookSwap.h"
#include "game/core/tools/MiscTools.h"

namespace {

using Halvo::ObjectEnum;
using Kind = SoundsCollectionEnum;
using Size = SoundEventsEnum;
using Selection = SoundEventsSelectionEnum;

// Unknown acts as a type of its own, not as an empty set of flags: a lookup by Unknown finds an
// entry built with this default. Without a clip the entry counts as not filled.
SoundEventsItem Entry(Size size, ObjectEnum types = ObjectEnum::Unknown, std::vector<SoundRange> ranges = {},
                      engine::AudioClip* clip = nullptr) {
    SoundEventsItem item;
    item.soundEventsType = size;
    item.objectTypes = types;
    item.soundRanges = std::move(ranges);
    if (clip)
        item.clips.emplace_back(clip);
    return item;
}

SoundRange Distance(float min, float max) {
    return {SoundRangeEnum::Distance, {min, max}};
}

class SoundsCollectionDataTest : public ::testing::Test {
protected:
    SoundsCollectionDataTest() {
        clip.SetLength(1);
        // Entry 0 is Default-sized up to distance 50, entry 1 Default-sized from 40 to 200, entry
        // 2 Big up to 500. The overlap between 40 and 50 lets one distance match two Default-sized
        // entries.
        events.soundEventsItems = {Entry(Size::Default, ObjectEnum::Unknown, {Distance(0, 50)}, &clip),
                                   Entry(Size::Default, ObjectEnum::Vehicle_02, {Distance(40, 200)}, &clip),
                                   Entry(Size::Big, ObjectEnum::Vehicle_04, {Distance(0, 500)}, &clip)};
        // Two items share the kind Hit so that tests can see the first one win. The other two
        // items use otherEvents, whose single default entry has no clips.
        collection.soundsCollectionItemArray = {
            {"Hits", {}, Kind::Hit, false, {}, &events, 1000},
            {"Water", {}, Kind::HitWater, false, {}, &otherEvents, 1000},
            {"Second hits", {}, Kind::Hit, false, {}, &otherEvents, 1000}};
    }

    // The selected entries as their indices in `events`.
    std::vector<long> Selected(const SoundEventsKit& kit) const {
        std::vector<long> indices;
        // Subtracting the start of the vector turns a pointer into its index. This is valid only
        // for kits over `events`, since pointers into another vector cannot be subtracted from it.
        for (const SoundEventsItem* item : kit.ListEvents())
            indices.push_back(item - events.soundEventsItems.data());
        return indices;
    }

    // Declared first so that it is built before the clip and the assets and destroyed after them.
    engine::testing::TestEngine t;
    engine::AudioClip clip{"Boom"};
    SoundEventsData events{"HitEvents"};
    SoundEventsData otherEvents{"WaterEvents"};
    SoundsCollectionData collection{"ShipSounds"};
};

TEST_F(SoundsCollectionDataTest, AutoNarrowsByTheSelectionTypeOfTheData) {
    struct Case {
        Selection selection;
        Size size;
        ObjectEnum type;
        float distance;
        std::vector<long> kept;
    };
    const ObjectEnum vehicle0304 = static_cast<ObjectEnum>(24);
    // Distance selection with size Big still gives 0 and 1 at 45, because the size argument is
    // ignored there. At 300 only entry 2 is in range, but it is Big and distance selection takes
    // just Default-sized entries, so nothing is left. The value 77 has no case of its own and
    // keeps the first entry, as Default does.
    for (const Case& c : {
             Case{Selection::Distance, Size::Default, ObjectEnum::Unknown, 45, {0, 1}},
             Case{Selection::Distance, Size::Big, ObjectEnum::Unknown, 45, {0, 1}},
             Case{Selection::Distance, Size::Default, ObjectEnum::Unknown, 300, {}},
             Case{Selection::EventType, Size::Big, ObjectEnum::Unknown, 0, {2}},
             Case{Selection::EventType, Size::Medium, ObjectEnum::Unknown, 0, {}},
             Case{Selection::ObjectType, Size::Default, ObjectEnum::Vehicle_04, 0, {2}},
             Case{Selection::ObjectType, Size::Default, vehicle0304, 0, {2}},
             Case{Selection::ObjectType, Size::Default, ObjectEnum::Unknown, 0, {0}},
             Case{Selection::Default, Size::Big, ObjectEnum::Vehicle_04, 300, {0}},
             Case{static_cast<Selection>(77), Size::Big, ObjectEnum::Vehicle_04, 300, {0}},
         }) {
        events.selectionType = c.selection;
        // Each case gets a new kit, since narrowing adds up on one kit. Selected copies the
        // indices out while the temporary kit still exists.
        EXPECT_EQ(Selected(collection.Kit(Kind::Hit).Auto(c.size, c.type, c.distance)), c.kept)
            << static_cast<int>(c.selection) << " " << static_cast<int>(c.size) << " " << c.distance;
    }
    EXPECT_EQ(events.soundEventsItems.size(), 3U) << "narrowing never changes the asset";
}

TEST_F(SoundsCollectionDataTest, AnEntrySuitsTheVehiclesOfItsFlags) {
    // 24 carries the flags of Vehicle_03 and Vehicle_04 together, so either type finds the entry,
    // while Vehicle_05 and Unknown share no bit with it.
    events.soundEventsItems = {Entry(Size::Default, static_cast<ObjectEnum>(24))};
    events.selectionType = Selection::ObjectType;
    EXPECT_TRUE(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Vehicle_04, 0).IsNotEmpty());
    EXPECT_FALSE(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 0).IsNotEmpty());
    EXPECT_EQ(events[ObjectEnum::Vehicle_03], &events.soundEventsItems[0]);
    EXPECT_EQ(events[ObjectEnum::Vehicle_05], nullptr);
}

TEST_F(SoundsCollectionDataTest, RandomSelectionKeepsOneEntryOfTheSelection) {
    events.selectionType = Selection::Random;
    for (int i = 0; i < 20; ++i) {
        const std::vector<long> kept =
            Selected(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 0));
        ASSERT_EQ(kept.size(), 1U);
        EXPECT_GE(kept[0], 0);
        EXPECT_LT(kept[0], 3);
    }
}

// What only sounds different draws from the presentation generator: the battle's own draws come out as
// they would with no sound at all.
TEST_F(SoundsCollectionDataTest, PicksAndRandomRangesLeaveTheBattlesGeneratorAlone) {
    events.selectionType = Selection::Random;
    engine::GameObject* object = engine::GameObject::Create("Source");
    auto* source = object->AddComponent<engine::AudioSource>();
    const SoundEventsItem shot = Entry(
        Size::Default, ObjectEnum::Unknown,
        {{SoundRangeEnum::PitchRandom, {0.8F, 1.2F}}, {SoundRangeEnum::VolumeRandomRatio, {0.5F, 1.0F}}},
        &clip);
    MiscTools::random->Seed(5);
    // Each round makes every sort of sound draw: the entry, the values of both ranges and the
    // clip.
    for (int i = 0; i < 10; ++i) {
        collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 0);
        shot.ApplyAll(*source);
        ASSERT_NE(shot.Clip(), nullptr);
    }
    // Had a sound drawn from MiscTools::random, the sequence would have moved on and this number
    // would differ from the first one after a new Seed(5). The wide bound makes a chance match
    // very unlikely.
    const int afterSounds = MiscTools::random->Next(0, 1 << 30);
    MiscTools::random->Seed(5);
    EXPECT_EQ(afterSounds, MiscTools::random->Next(0, 1 << 30));
}

TEST_F(SoundsCollectionDataTest, TheDistanceToAPointIsTheListenersWhenThereIsOne) {
    events.selectionType = Selection::Distance;
    engine::GameObject* ear = engine::GameObject::Create("Ear");
    core::HookSwap listener(AudioDispatcher::listener, [ear] { return ear->transform(); });
    // The listener's distance of 45 replaces the given 300, which alone would keep nothing.
    EXPECT_EQ(Selected(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 300,
                                                      engine::Vector3(0, 0, 45))),
              (std::vector<long>{0, 1}));
    // At 100 entry 0 is out of range and entry 2 is in range but Big, which leaves entry 1.
    EXPECT_EQ(Selected(collection.Kit(Kind::Hit).Where(engine::Vector3(0, 0, 100))), (std::vector<long>{1}));
    // A hook that yields null counts as no listener, so Auto goes back to 300, past the 50 and 200
    // where the Default-sized ranges end.
    core::HookSwap nobody(AudioDispatcher::listener, [] { return static_cast<engine::Transform*>(nullptr); });
    EXPECT_EQ(Selected(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 300,
                                                      engine::Vector3(0, 0, 45))),
              (std::vector<long>{}))
        << "without a listener the given distance counts";
}

TEST_F(SoundsCollectionDataTest, ReplaceRetargetsTheKitAndAMissingKindOnlyEmptiesIt) {
    SoundEventsKit kit = collection.Kit(Kind::Hit);
    EXPECT_TRUE(kit.IsFill());
    EXPECT_EQ(kit.Item(), &collection.soundsCollectionItemArray[0]) << "the first item of a kind wins";
    // The selection type is Default, so one entry is kept; the return to three further down then
    // proves that the list was refilled.
    kit.Auto(Size::Default, ObjectEnum::Unknown, 0);
    ASSERT_EQ(kit.ListEvents().size(), 1U);

    kit.Replace(Kind::HitVehicle);
    EXPECT_FALSE(kit.IsFill());
    EXPECT_EQ(kit.Item(), nullptr);
    EXPECT_EQ(kit.SoundsCollectionType(), Kind::Hit) << "the kind and selection keep their values";
    EXPECT_EQ(kit.ListEvents().size(), 1U);

    kit.Replace(Kind::Hit);
    EXPECT_TRUE(kit.IsFill());
    EXPECT_EQ(kit.ListEvents().size(), 3U) << "reset to every entry of the data";
    kit.Replace(Kind::HitWater);
    EXPECT_EQ(kit.SoundsCollectionType(), Kind::HitWater);
    EXPECT_EQ(kit.First(), &otherEvents.soundEventsItems[0]);
}

TEST_F(SoundsCollectionDataTest, TryPicksTheFirstGivenKindTheCollectionHolds) {
    Kind chosen = Kind::Engine;
    EXPECT_TRUE(collection.Try(chosen, {Kind::Hit, Kind::HitWater}));
    EXPECT_EQ(chosen, Kind::Hit);
    // The order of the given kinds decides, not that of the items: Hit comes first in the
    // collection, yet HitWater is asked for earlier.
    EXPECT_TRUE(collection.Try(chosen, {Kind::HitTerrain, Kind::HitWater, Kind::Hit}));
    EXPECT_EQ(chosen, Kind::HitWater);
    // Both Hit items have to go, the first and the last; with one left, it would still answer for
    // the kind.
    collection.soundsCollectionItemArray.erase(collection.soundsCollectionItemArray.begin());
    collection.soundsCollectionItemArray.pop_back();
    EXPECT_TRUE(collection.Try(chosen, {Kind::Hit, Kind::HitWater}));
    EXPECT_EQ(chosen, Kind::HitWater);
    EXPECT_FALSE(collection.Try(chosen, {Kind::Hit, Kind::HitTerrain}));
    EXPECT_EQ(chosen, Kind::None);
}

TEST_F(SoundsCollectionDataTest, ContainsAsksForEveryKindAndFilledForClips) {
    EXPECT_TRUE(SoundsCollectionData::Contains(&collection, {}));
    EXPECT_TRUE(SoundsCollectionData::Contains(&collection, {Kind::Hit, Kind::HitWater}));
    EXPECT_FALSE(SoundsCollectionData::Contains(&collection, {Kind::Hit, Kind::Engine}));
    EXPECT_FALSE(SoundsCollectionData::Contains(nullptr, {}));
    // Judged by the first Hit item, whose data has clips; the second, without clips, is not looked
    // at.
    EXPECT_TRUE(SoundsCollectionData::ContainsAndFilled(&collection, {Kind::Hit}));
    EXPECT_FALSE(SoundsCollectionData::ContainsAndFilled(&collection, {Kind::HitWater}))
        << "a new data asset holds one entry without clips";
    EXPECT_EQ(collection.soundsCollectionItemArray[1].ToString(), "[Type = \"HitWater\"]");
}

TEST_F(SoundsCollectionDataTest, NoDataLeavesAnEmptySelection) {
    // The item stays but refers to no data, so the kit counts as filled and still has nothing to
    // select.
    collection.soundsCollectionItemArray[0].soundEvents = nullptr;
    SoundEventsKit kit = collection.Kit(Kind::Hit);
    EXPECT_TRUE(kit.IsFill());
    EXPECT_FALSE(kit.Auto(Size::Default, ObjectEnum::Unknown, 0).IsNotEmpty());
    EXPECT_EQ(kit.First(), nullptr);
}

TEST_F(SoundsCollectionDataTest, ValueRangesSetPitchAndVolumeAndLaterRandomRangesWin) {
    engine::GameObject* object = engine::GameObject::Create("Source");
    auto* source = object->AddComponent<engine::AudioSource>();
    SoundEventsItem engineSound =
        Entry(Size::Default, ObjectEnum::Unknown,
              {{SoundRangeEnum::Pitch, {0.8F, 1.6F}}, {SoundRangeEnum::Volume, {0, 0.5F}}});
    // Halfway through 0.8 to 1.6 is 1.2, plus 0.1 is 1.3; halfway through 0 to 0.5 is 0.25, plus
    // 0.1 is 0.35.
    engineSound.ApplyAll(*source, 0.5F, 0.1F, 1.0F);
    EXPECT_FLOAT_EQ(source->pitch(), 1.3F);
    EXPECT_FLOAT_EQ(source->volume(), 0.35F);
    // The value 2 counts as 1 and gives 1.6; the 0.1 is added after the clamp, so the pitch passes
    // the range's upper end.
    engineSound.ApplyAll(*source, 2.0F, 0.1F, 1.0F);
    EXPECT_FLOAT_EQ(source->pitch(), 1.7F) << "the value is clamped";

    engine::Template prefab(
        "Audio", R"({"name": "Audio", "components": [{"type": "AudioSource", "fields": {"volume": 0.4}}]})");
    // A copy made and destroyed at once builds the template's tree. Without it TemplateSource
    // would be null and the ratio would scale 1 instead of 0.4.
    engine::Object::Destroy(engine::Instantiate(&prefab));
    // Equal bounds make the draws fixed. The first range sets 0.5, then the second sets 2 times
    // the template's 0.4, which is 0.8; scaling the source's own volume would give 1.
    SoundEventsItem blast =
        Entry(Size::Default, ObjectEnum::Unknown,
              {{SoundRangeEnum::VolumeRandom, {0.5F, 0.5F}}, {SoundRangeEnum::VolumeRandomRatio, {2, 2}}});
    blast.audioPrefab = &prefab;
    source->SetPitch(0.9F);
    blast.ApplyAll(*source);
    EXPECT_FLOAT_EQ(source->volume(), 0.8F);
    EXPECT_FLOAT_EQ(source->pitch(), 0.9F) << "nothing is reset first";
}

TEST_F(SoundsCollectionDataTest, APlayerSoundsEverySelectedEntryInHearingAndThenCoolsDown) {
    engine::Template prefab("Audio",
                            R"({"name": "Audio", "components": [{"type": "AudioSource", "fields": {}}]})");
    for (SoundEventsItem& item : events.soundEventsItems)
        item.audioPrefab = &prefab;
    engine::GameObject* ear = engine::GameObject::Create("Ear");
    core::HookSwap listener(AudioDispatcher::listener, [ear] { return ear->transform(); });
    // Entry 1 reaches out to 200, so the refusal at 150 comes from this limit of 100 and not from
    // an empty selection.
    collection.soundsCollectionItemArray[0].maxDistance = 100;
    events.selectionType = Selection::Distance;
    AudioPlayer3d player(2);
    EXPECT_TRUE(player.isCoolDown(0)) << "never played";
    player.SetPosition(engine::Vector3(0, 0, 45));
    // Emptied here so that the count of two further down covers this test's plays alone, with the
    // refused ones adding nothing.
    engine::AudioRecord::Clear();
    EXPECT_FALSE(player.Play(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 45), 0))
        << "no dispatcher";
    EXPECT_TRUE(engine::AudioRecord::Events().empty());
    EXPECT_TRUE(player.isCoolDown(0.5F)) << "nothing played, so no cool-down";

    audio::testing::MakeDispatcher();
    player.SetPosition(engine::Vector3(0, 0, 150));
    EXPECT_FALSE(player.Play(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 150), 0))
        << "beyond the kind's hearing distance";
    player.SetPosition(engine::Vector3(0, 0, 45));
    EXPECT_FALSE(player.Play(collection.Kit(Kind::HitVehicle), 0)) << "no such kind";
    // At 45 entries 0 and 1 are both selected, hence two records from one Play.
    EXPECT_TRUE(player.Play(collection.Kit(Kind::Hit).Auto(Size::Default, ObjectEnum::Unknown, 45), 1));
    ASSERT_EQ(engine::AudioRecord::Events().size(), 2U);
    EXPECT_EQ(engine::AudioRecord::Events()[0].clip, "Boom");
    // Played at 1 with a cool-down of 2, the player is still waiting at 2.5 and ready at exactly
    // 3.
    EXPECT_FALSE(player.isCoolDown(2.5F));
    EXPECT_TRUE(player.isCoolDown(3));
    // The clip lasts 1 second, so 1.5 seconds take both sources past its end.
    t.TickSeconds(1.5);
    for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
        EXPECT_FALSE(source->isPlaying()) << "the pooled sources fall silent at the clips' end";
}

}  // namespace

namespace {

TEST(SoundEventDataTest, TheOlderEntryGivesTheFirstRangeOfAKindItsClipAndItsTemplatesGroup) {
    engine::testing::TestEngine t;
    engine::AudioClip clip{"Splash"};
    SoundEventData old{"OldSplash"};
    EXPECT_FALSE(old.isFilled());
    EXPECT_EQ(old.Clip(), nullptr);
    EXPECT_EQ(old.AMG(), nullptr);
    old.clips.emplace_back(&clip);
    // Two ranges of one kind with different minimums show which one is returned: 0.5 comes from
    // the first, 2 would come from the second.
    old.soundRanges = {{SoundRangeEnum::Pitch, {0.5F, 1}}, {SoundRangeEnum::Pitch, {2, 3}}};
    EXPECT_TRUE(old.isFilled());
    EXPECT_EQ(old.Clip(), &clip);
    ASSERT_TRUE(old[SoundRangeEnum::Pitch].has_value());
    EXPECT_FLOAT_EQ(old[SoundRangeEnum::Pitch]->min, 0.5F);
    EXPECT_FALSE(old[SoundRangeEnum::Volume].has_value());
}

}  // namespace
