/*
 * Tests the settings logic with hardly any page around it: default quality, volumes, language and
 * quality cycling, the material switch on the level object, and the settings text exchanged in a
 * room. Hooks are replaced so that mixer values, applied levels and material switches end up in
 * the fixture's lists. A material switch spans several frames: SetQuality starts it, the test sets
 * the status of the recorded task, and the next tick applies the level or logs the failure. The
 * hooks are static, so the fixture saves them while it is built and puts them back in TearDown.
 */
#include "game/ui/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/SystemInfo.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"

namespace {

using engine::GameObject;
using Lang = Localizer::LocalizationLanguage;
using Status = Settings::MaterialsTask::Status;

// Holds the recorded calls and the inputs the hooks read, such as battleVolume and inHangar, which
// a test changes to put the settings in another situation.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localizer::ResetForTests();
        engine::SystemInfo::ResetForTests();
        engine::Application::ResetForTests();
        // One small file for each language the tests switch to, since a change of language loads
        // that language's own file.
        for (const char* file : {"English.txt", "Russian.txt", "German.txt", "Japanese.txt"})
            content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + file, "lblNormalQuality=Normal\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        Settings::setMixerVolume = [this](const std::string& parameter, float value) {
            mixer.emplace_back(parameter, value);
            return true;
        };
        Settings::setQualityLevel = [this](int32_t level) { appliedLevels.push_back(level); };
        // Hands out an unfinished task and keeps it, with its cancellation source, so the test
        // decides when and how the switch ends.
        Settings::objectMaterialsChanging = [this](GameObject* object,
                                                   std::shared_ptr<Settings::CancellationSource> cts) {
            switched.push_back(object->name());
            sources.push_back(cts);
            tasks.push_back(std::make_shared<Settings::MaterialsTask>());
            return tasks.back();
        };
        Settings::battleSettingsSoundVolume = [this] { return battleVolume; };
        // Supplies the map part of the level object's name: with this scene name the object looked
        // for is Level_dr_map_01.
        Settings::currentMapName = [] { return std::string("scnb_dr_map_01"); };
        // An empty value means that the game is not in the hangar.
        GameData::hangarGui = [this] {
            return inHangar ? std::optional<GameData::SceneGui>(GameData::SceneGui{}) : std::nullopt;
        };
        Dispatcher::Subscribe<EventId::SoundVolumeChanged>(
            engine::MakeDelegate(this, &SettingsTest::OnSound));
        Dispatcher::Subscribe<EventId::QualitySettingsChanged>(
            engine::MakeDelegate(this, &SettingsTest::OnQuality));
    }
    void TearDown() override {
        Settings::setMixerVolume = saved.mixer;
        Settings::setQualityLevel = saved.quality;
        Settings::objectMaterialsChanging = saved.materials;
        Settings::battleSettingsSoundVolume = saved.battle;
        Settings::currentMapName = saved.map;
        GameData::hangarGui = saved.hangar;
        Localizer::ResetForTests();
        engine::SystemInfo::ResetForTests();
        engine::Application::ResetForTests();
    }

    void OnSound(EventInfo_SimpleEvent&) { ++soundEvents; }
    void OnQuality(EventInfo_SimpleEvent&) { ++qualityEvents; }

    // Sets just the two labels that the language and quality methods write to. The other controls
    // stay unset, so tests here keep to methods that do without them.
    Settings* MakePage() {
        auto* page = GameObject::Create("Settings")->AddComponent<Settings>();
        page->lblLanguage = GameObject::Create("lblLanguage")->AddComponent<engine::ui::Label>();
        page->qualityLabel = GameObject::Create("lblQuality")->AddComponent<LabelLocalizationAgent>();
        return page;
    }

    // The initialisers copy the hooks while the fixture is being built, before SetUp replaces
    // them.
    struct Saved {
        decltype(Settings::setMixerVolume)::Function mixer = Settings::setMixerVolume.Get();
        decltype(Settings::setQualityLevel)::Function quality = Settings::setQualityLevel.Get();
        decltype(Settings::objectMaterialsChanging)::Function materials =
            Settings::objectMaterialsChanging.Get();
        decltype(Settings::battleSettingsSoundVolume)::Function battle =
            Settings::battleSettingsSoundVolume.Get();
        decltype(Settings::currentMapName)::Function map = Settings::currentMapName.Get();
        decltype(GameData::hangarGui)::Function hangar = GameData::hangarGui.Get();
    } saved;

    // Declared before bus and helper, whose initialisers create game objects and need the engine.
    engine::testing::TestEngine engine;
    engine::testing::TempContent content;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    CoroutineHelper* helper = GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
    std::vector<std::pair<std::string, float>> mixer;
    std::vector<int32_t> appliedLevels;
    std::vector<std::string> switched;
    std::vector<std::shared_ptr<Settings::CancellationSource>> sources;
    std::vector<std::shared_ptr<Settings::MaterialsTask>> tasks;
    std::optional<float> battleVolume;
    bool inHangar = false;
    int soundEvents = 0;
    int qualityEvents = 0;
};

TEST_F(SettingsTest, DefaultGraphicsLevelFollowsTheDeviceAndItsMemory) {
    struct Case {
        engine::DeviceType device;
        int memory;
        int32_t level;
    };
    using enum engine::DeviceType;
    // The pairs sit on both sides of each limit: a handheld gets 0 up to 700, 1 up to 2000 and 2
    // above that. Other devices get 3 even with a memory of 100.
    for (const Case& c : std::vector<Case>{{Handheld, 700, 0},
                                           {Handheld, 701, 1},
                                           {Handheld, 2000, 1},
                                           {Handheld, 2001, 2},
                                           {Desktop, 100, 3},
                                           {Console, 100, 3}}) {
        engine::SystemInfo::SetDeviceType(c.device);
        engine::SystemInfo::SetSystemMemorySize(c.memory);
        Settings::DefaultGraphicsLevel();
        EXPECT_EQ(Settings::GraphicsLevel(), c.level) << c.memory;
    }
}

TEST_F(SettingsTest, OnlyARealChangeOfTheEffectsVolumeIsAnnounced) {
    Settings::SetSoundVolume(0.5f);
    Settings::SetSoundVolume(0.5f);
    // A difference of 0.0000005 is too small to count as a change, so no second event is sent.
    Settings::SetSoundVolume(0.5f + 0.0000005f);
    EXPECT_EQ(soundEvents, 1);
    Settings::SetMusicVolume(0.3f);
    EXPECT_EQ(soundEvents, 1);
    EXPECT_FLOAT_EQ(Settings::MusicVolume(), 0.3f);
    // The mixer is told at every call, changed or not: three for the effects and then one for the
    // music at index 3.
    ASSERT_EQ(mixer.size(), 4u);
    EXPECT_EQ(mixer[0].first, "sfxVolume");
    EXPECT_EQ(mixer[3], std::make_pair(std::string("musicVolume"), 0.3f));
}

TEST_F(SettingsTest, EffectsVolumeIsThePagesElseTheBattleWindowsElseNone) {
    Settings::SetSoundVolume(0.7f);
    // With no page and no battle window the answer is 0, although 0.7 has just been set.
    EXPECT_EQ(Settings::SoundVolume(), 0.0f);
    battleVolume = 0.4f;
    EXPECT_EQ(Settings::SoundVolume(), 0.4f);
    // Once a page exists its value wins over the battle window's 0.4.
    MakePage();
    EXPECT_EQ(Settings::SoundVolume(), 0.7f);
}

TEST_F(SettingsTest, LanguagesCycleOverEveryLanguageButUndefined) {
    Settings* page = MakePage();
    // The index arrives through the profile, and SetLanguage takes it over into the settings.
    ProfileInfo::languageIndex = static_cast<int32_t>(Lang::Japanese);
    page->SetLanguage();
    EXPECT_EQ(Settings::LanguagesList().size(), 11u);
    // Stepping on from Japanese goes round to Russian, and stepping back returns to Japanese; the
    // label and the localizer follow each step.
    page->NextLanguage();
    EXPECT_EQ(Settings::LanguageIndex(), static_cast<int32_t>(Lang::Russian));
    EXPECT_EQ(page->lblLanguage->text(), "Russian");
    EXPECT_EQ(Localizer::Language(), Lang::Russian);
    page->PreviousLanguage();
    EXPECT_EQ(Settings::LanguageIndex(), static_cast<int32_t>(Lang::Japanese));
    EXPECT_EQ(page->lblLanguage->text(), "Japanese");
}

TEST_F(SettingsTest, AProfileLanguageIndexOutOfRangeEitherWayBecomesEnglish) {
    Settings* page = MakePage();
    // The list holds eleven languages, so 11 is just past the last index; -1 tests the lower end.
    for (int32_t wrong : {15, 11, -1}) {
        // Each round begins in German, so that English afterwards is the result of the wrong index
        // and not left over from the round before.
        ProfileInfo::languageIndex = static_cast<int32_t>(Lang::German);
        page->SetLanguage();
        ASSERT_EQ(Localizer::Language(), Lang::German);
        engine::testing::LogCapture log;
        ProfileInfo::languageIndex = wrong;
        page->SetLanguage();
        EXPECT_TRUE(
            log.Contains(engine::LogType::Error, "Wrong languageIndex <" + std::to_string(wrong) +
                                                     "> was received from server! Set Language To English!"));
        EXPECT_EQ(Settings::LanguageIndex(), static_cast<int32_t>(Lang::English)) << wrong;
        EXPECT_EQ(page->lblLanguage->text(), "English");
        EXPECT_EQ(Localizer::Language(), Lang::English);
    }
}

TEST_F(SettingsTest, QualityCyclesRoundAndNamesItsLevel) {
    Settings* page = MakePage();
    // Starts at the top level: next goes from 4 round to 0, and previous goes from 0 back to 4.
    Settings::SetGraphicsLevel(4);
    page->NextQualityLevel();
    EXPECT_EQ(Settings::GraphicsLevel(), 0);
    EXPECT_EQ(page->qualityLabel->key, "lblLowQuality");
    page->PreviousQualityLevel();
    EXPECT_EQ(Settings::GraphicsLevel(), 4);
    EXPECT_EQ(page->qualityLabel->key, "lblUltraQuality");
    // Level 7 does not exist and takes the same name as level 2.
    const std::vector<std::pair<int32_t, std::string>> keys{
        {1, "lblMediumQuality"}, {2, "lblNormalQuality"}, {3, "lblHighQuality"}, {7, "lblNormalQuality"}};
    for (const auto& [level, key] : keys) {
        Settings::SetGraphicsLevel(level);
        page->SetQualityLabelKey();
        EXPECT_EQ(page->qualityLabel->key, key) << level;
    }
}

TEST_F(SettingsTest, TheMapsLevelObjectIsSwitchedElseTheGenericOneElseTheLevelIsAppliedWithAWarning) {
    // The map has no level object of its own yet, so the generic one is taken.
    GameObject::Create("Level");
    Settings::SetGraphicsLevel(2);
    Settings::SetQuality();
    engine.Tick();
    ASSERT_EQ(switched, std::vector<std::string>{"Level"});
    // The switch has begun but its task is unfinished, and until it completes the quality level is
    // not applied.
    EXPECT_TRUE(appliedLevels.empty());
    tasks[0]->status = Status::Completed;
    engine.Tick();
    EXPECT_EQ(appliedLevels, std::vector<int32_t>{2});
    EXPECT_EQ(qualityEvents, 1);

    GameObject::Create("Level_dr_map_01");
    Settings::ChangeLevelMaterials();
    EXPECT_EQ(switched.back(), "Level_dr_map_01");

    // LevelObject finds the map's own object; the generic one goes too, which leaves nothing to
    // switch.
    GameObject::Destroy(Settings::LevelObject());
    GameObject::Destroy(GameObject::Find("Level"));
    engine.Tick();
    engine::testing::LogCapture log;
    Settings::SetQuality();
    engine.Tick(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Level wrapper object not found! Skipping materials changing."));
    // Without a level object the level is still applied and announced, so the lack costs only the
    // materials.
    EXPECT_EQ(appliedLevels.size(), 2u);
    EXPECT_EQ(qualityEvents, 2);
}

TEST_F(SettingsTest, TheHangarsLevelObjectIsNamedAfterTheTitleAndVipState) {
    inHangar = true;
    // Both objects exist from the start, so the VIP state alone decides which of them is switched.
    GameObject::Create("Hangar_DeepReign_Standart");
    GameObject::Create("Hangar_DeepReign_Premium");
    Settings::ChangeLevelMaterials();
    ProfileInfo::SetIsPlayerVIP(true);
    Settings::ChangeLevelMaterials();
    EXPECT_EQ(switched, (std::vector<std::string>{"Hangar_DeepReign_Standart", "Hangar_DeepReign_Premium"}));
}

TEST_F(SettingsTest, ANewSwitchCancelsTheRunningOneAndAFailedSwitchAppliesNothing) {
    GameObject::Create("Level");
    Settings::SetQuality();
    // A frame is run so that the first switch is really under way when the second one begins.
    engine.Tick();
    Settings::SetQuality();
    engine.Tick();
    ASSERT_EQ(sources.size(), 2u);
    // Each switch has its own source, so cancelling the first leaves the second running.
    EXPECT_TRUE(sources[0]->cancelled);
    EXPECT_FALSE(sources[1]->cancelled);

    engine::testing::LogCapture log;
    tasks[0]->status = Status::Cancelled;
    tasks[1]->status = Status::Faulted;
    tasks[1]->error = "renderer gone";
    engine.Tick();
    EXPECT_TRUE(appliedLevels.empty());
    EXPECT_EQ(qualityEvents, 0);
    EXPECT_TRUE(log.Contains("renderer gone"));
    // One entry for the cancelled task and one for the faulted task: both endings are logged, and
    // neither applies a level or sends the event.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2);
}

TEST_F(SettingsTest, AFinishedSwitchIsHeldByTheSettingsUntilTheNextSwitchDropsIt) {
    GameObject::Create("Level");
    Settings::SetQuality();
    ASSERT_EQ(tasks.size(), 1u);
    // Watches the task without keeping it alive.
    std::weak_ptr<Settings::MaterialsTask> first = tasks[0];
    tasks[0]->status = Status::Completed;
    // Gives up the fixture's own reference, so that from here on the settings alone decide how
    // long the task lives.
    tasks.clear();
    engine.Tick(2);
    EXPECT_EQ(appliedLevels.size(), 1u);
    EXPECT_FALSE(first.expired());
    Settings::SetQuality();
    // Checked without a tick in between: the old task is dropped as soon as the new switch is
    // asked for.
    EXPECT_TRUE(first.expired());
}

TEST_F(SettingsTest, TheRoomSettingsTextReadsBackWithANicknameHoldingTheSeparator) {
    ProfileInfo::SetPlayerName("Tern");
    ProfileInfo::isHideMyFlag = true;
    EXPECT_EQ(Settings::SerializedTransferableSettings(), "Tern, True");
    ProfileInfo::SetPlayerName("Salt, Spray");
    ProfileInfo::isHideMyFlag = false;
    // The text is "Salt, Spray, False", so reading has to split at the last separator; splitting
    // at the first would take "Salt" as the name.
    auto back = Settings::DeserializeTransferableSettings(Settings::SerializedTransferableSettings());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->playerName, "Salt, Spray");
    EXPECT_FALSE(back->isHideMyFlag);
    // Refused are an empty text, a text without a flag, a flag that is neither True nor False, and
    // a comma without the space that belongs to the separator.
    for (const char* refused : {"", "Tern", "Tern, Maybe", "Tern,True"})
        EXPECT_FALSE(Settings::DeserializeTransferableSettings(refused)) << refused;
}

}  // namespace
