/*
 * Checks the three kinds of lookup against one fixture: by key, by vehicle parameter and by slot
 * flags. The fixture has a default list with a duplicate key and a dead template, and two slot
 * lists whose flags overlap, so the expected pointer shows which entry won. Comparing pointers is
 * enough, as each template is a separate object.
 */
#include "game/data/PrefabsCollectionData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/LogCapture.h"

namespace {

using Halvo::ObjectEnum;
using P = PrefabsCollectionEnum;
using Parameter = VehicleEffect::ParameterType;

// The template's text is a small JSON object with its name; Effect("Hit") carries {"name": "Hit"}.
std::unique_ptr<engine::Template> Effect(const std::string& name) {
    return std::make_unique<engine::Template>(name, R"({"name": ")" + name + R"("})");
}

class PrefabsCollectionDataTest : public ::testing::Test {
protected:
    PrefabsCollectionDataTest() {
        data.defaultArray = {{P::Shot, shot.get()},
                             {P::Hit, hit.get()},
                             {P::Shot, otherShot.get()},
                             {P::EffectParameterArmor, armor.get()},
                             {P::EffectParameterShield, shield.get()},
                             {P::Explosion, lost.get()}};
        // Vehicle_03 is in both lists: the first has the flags 4 and 8, so 12, the second 8 alone.
        // Their order decides which one answers.
        data.collection = {{"Frigates",
                            static_cast<ObjectEnum>(static_cast<int32_t>(ObjectEnum::Vehicle_02) |
                                                    static_cast<int32_t>(ObjectEnum::Vehicle_03)),
                            {{P::Shot, frigateShot.get()}}},
                           {"Cruisers", ObjectEnum::Vehicle_03, {{P::Hit, cruiserHit.get()}}}};
        // The template goes only after its entry is in the list, which leaves an Explosion entry
        // whose reference gives null.
        lost.reset();
    }

    // Declared before data, so the templates are built first and destroyed after it.
    std::unique_ptr<engine::Template> shot = Effect("Shot"), hit = Effect("Hit"),
                                      otherShot = Effect("OtherShot"), armor = Effect("Armor"),
                                      shield = Effect("Shield"), lost = Effect("Lost"),
                                      frigateShot = Effect("FrigateShot"), cruiserHit = Effect("CruiserHit");
    PrefabsCollectionData data{"Effects"};
};

TEST_F(PrefabsCollectionDataTest, TheDefaultListGivesTheFirstEntryOfAKey) {
    EXPECT_EQ(data.Item(P::Shot), shot.get());
    EXPECT_EQ(data.Item(P::Hit), hit.get());
    EXPECT_EQ(data.Item(P::WaterExplosion), nullptr);
    EXPECT_EQ(data.Item(P::Explosion), nullptr) << "a template that is gone";
    EXPECT_TRUE(PrefabsCollectionData::Has(&data, P::Hit));
    EXPECT_FALSE(PrefabsCollectionData::Has(&data, P::Explosion));
    EXPECT_FALSE(PrefabsCollectionData::Has(nullptr, P::Shot));
}

TEST_F(PrefabsCollectionDataTest, VehicleParametersMapOntoTheirEffectKeys) {
    struct Case {
        int32_t parameter;
        engine::Template* effect;
    };
    // 0 and 11 lie just outside the range. 2 is inside it and becomes key 5501, but the default
    // list has no such entry, so its null comes from the search.
    for (Case c : {Case{0, nullptr}, Case{1, armor.get()}, Case{10, shield.get()}, Case{11, nullptr},
                   Case{-1, nullptr}, Case{2, nullptr}}) {
        EXPECT_EQ(data.Item(static_cast<Parameter>(c.parameter)), c.effect) << c.parameter;
    }
}

TEST_F(PrefabsCollectionDataTest, TheFirstSlotListMeetingTheFlagsIsTheOnlyOneSearched) {
    engine::testing::LogCapture log;
    EXPECT_EQ(data.Item(ObjectEnum::Vehicle_02, P::Shot), frigateShot.get());
    EXPECT_EQ(data.Item(ObjectEnum::Vehicle_03, P::Shot), frigateShot.get()) << "both lists meet the flags";
    EXPECT_EQ(data.Item(ObjectEnum::Vehicle_03, P::Hit), nullptr) << "the default list is not consulted";
    EXPECT_FALSE(PrefabsCollectionData::Has(&data, ObjectEnum::Vehicle_03, P::Hit));
    EXPECT_EQ(data.Item(ObjectEnum::Vehicle_05, P::Hit), hit.get()) << "no list for the slot: the default";
    EXPECT_TRUE(PrefabsCollectionData::Has(&data, ObjectEnum::Vehicle_05, P::Hit));
    // Asked directly, the second list does hold Hit; the null above comes from the choice of list.
    EXPECT_EQ(data.collection[1].Item(P::Hit), cruiserHit.get());
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
