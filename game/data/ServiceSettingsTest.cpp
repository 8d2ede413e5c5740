/*
 * Runs the settings object inside a test engine and checks the single instance, the two lookups
 * and the field update. Each test builds its own engine first and then its objects through Make,
 * whose list holds a duplicate service on purpose.
 */
#include "game/data/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::LogType;
using Key = ServiceSettingsKeys::Field;
using Name = ServiceSettingsKeys::Service;

// The object is inactive while the list is filled, so that Awake runs on activation with the
// services in place. VantaAds appears twice: a lookup has to give the first entry, never
// "shadowed".
ServiceSettings* Make(const char* gameId) {
    engine::GameObject* object = engine::GameObject::Create("ServiceSettings");
    object->SetActive(false);
    auto* settings = object->AddComponent<ServiceSettings>();
    settings->services = {{Name::VantaAds, {{Key::GameID, gameId}, {Key::RewardedZoneKey, "rewarded"}}},
                          {Name::GooglePlayGames, {{Key::GettingGoldEventKey, "gold+"}}},
                          {Name::VantaAds, {{Key::GameID, "shadowed"}}}};
    object->SetActive(true);
    return settings;
}

TEST(ServiceSettingsTest, TheFirstObjectStaysTheServicesAndASecondDestroysItself) {
    engine::testing::TestEngine engine;
    EXPECT_EQ(ServiceSettings::Services(), nullptr);
    ServiceSettings* first = Make("first");
    Make("second");
    // The second object is gone only after the engine has run a frame, so the count below has to
    // wait for this tick.
    engine.Tick();
    EXPECT_EQ(ServiceSettings::Services(), first);
    EXPECT_EQ(engine::FindObjectsOfType<ServiceSettings>(true).size(), 1U);
    EXPECT_EQ(first->Item(Name::VantaAds)->Item(Key::GameID), "first");
}

TEST(ServiceSettingsTest, MissingServicesAndFieldsAreLoggedAndGiveNothing) {
    engine::testing::TestEngine engine;
    ServiceSettings* settings = Make("ads");
    engine::testing::LogCapture log;
    EXPECT_EQ(settings->Item(Name::Steam), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Service Steam doesn't exist in ServiceSettings! You may have to set "
                             "it in ServiceSettings prefab!"));
    ServiceSettings::Service* games = settings->Item(Name::GooglePlayGames);
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->Item(Key::GettingGoldEventKey), "gold+");
    EXPECT_EQ(games->Item(Key::SpendingGoldEventKey), "");
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Field SpendingGoldEventKey doesn't exist in ServiceSettings!You "
                             "may have to set it in ServiceSettings prefab!"));
    // Two misses, two errors: the lookups that succeeded logged nothing.
    EXPECT_EQ(log.Errors(), 2);
}

TEST(ServiceSettingsTest, SettingAFieldReplacesItsValueOnlyWhenTheServiceHasIt) {
    engine::testing::TestEngine engine;
    ServiceSettings::Service* ads = Make("ads")->Item(Name::VantaAds);
    EXPECT_TRUE(ads->SetItem(Key::RewardedZoneKey, "video"));
    EXPECT_EQ(ads->Item(Key::RewardedZoneKey), "video");
    EXPECT_FALSE(ads->SetItem(Key::AppId, "app"));
    // Still the two fields from Make: the failed SetItem did not append AppId.
    EXPECT_EQ(ads->fields.size(), 2U);
}

}  // namespace
