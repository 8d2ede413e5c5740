/*
 * Starts GameData inside a small test engine and checks what start-up leaves behind: sprite set,
 * clock, pause time, culture, helper objects, room types and scene cameras. GameData and the bus
 * keep static state, so the fixture resets them, along with the platform fakes, around each test.
 * A test usually prepares the fakes and the static hooks first, then wakes a GameData object, then
 * moves time by running frames. For the clock the order is ReceiveServerTime, InitTime, then
 * GameTimerTick. Hooks and fakes that wake-up reads have to be set before the object is made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/app/SystemInfo.h"
#include "engine/assets/Resources.h"
#include "engine/base/Object.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UICamera.h"
#include "game/core/text/Culture.h"
#include "game/core/time/DateTime.h"
#include "game/core/text/DecimalDigits.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

namespace {

using core::DateTime;
using core::DateTimeKind;
using engine::LogType;
using engine::sdk::AndroidBridge;

// The kind is fixed to Utc, so device dates and expected server dates are built the same way.
DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t ServerUnixTime = 1'700'000'000;

class GameDataStartTest : public ::testing::Test {
protected:
    // A quarter second keeps game time in step with real time (frames stay below the longest game step).
    engine::testing::TestEngine frames{0.25};
    engine::testing::LogCapture log;

    // The first reset gives the bus a clean start and the second undoes what its wake-up did to
    // the game data. The bus object itself stays, so tests can still send events and reach
    // Dispatcher::Instance(). The device clock hook is set last, after both resets; it reads
    // deviceNow at each call, so a test may change the date later.
    GameDataStartTest() {
        Reset();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        // The bus's wake-up started the game data; the tests start it themselves.
        Reset();
        log.Clear();
        GameData::deviceUtcNow = [this] { return deviceNow; };
    }
    // The body runs before the members are destroyed, so the static state is reset while the
    // engine and the log capture still exist.
    ~GameDataStartTest() override { Reset(); }
    static void Reset() {
        Dispatcher::ResetForTests();
        GameData::ResetForTests();
        AndroidBridge::ResetForTests();
        engine::Screen::ResetForTests();
        engine::SystemInfo::ResetForTests();
        engine::Application::ResetForTests();
        core::Culture::SetCurrent(core::Culture::Invariant());
    }

    // Wake-up runs inside AddComponent, so its results can be checked as soon as this returns,
    // without a frame. Whatever wake-up reads must therefore be in place before the call.
    static GameData* Wake() { return engine::GameObject::Create("GameData")->AddComponent<GameData>(); }
    // Runs whole frames until the real time is reached, so targets are best given in quarter
    // seconds. The 1e-9 tolerance prevents an extra frame when the clock stands a rounding error
    // below the target. A target already passed runs no frame.
    void TickTo(double realtime) {
        while (engine::Time::realtimeSinceStartupAsDouble() < realtime - 1e-9)
            frames.Tick();
    }
    // Handlers run before Send returns: the hangar tests check the result with no frame in
    // between. The event info lives on the stack for just this call.
    static void Send(EventId id) {
        EventInfo_SimpleEvent info;
        Dispatcher::Send(id, &info, Dispatcher::EventTargetType::Local);
    }

    // Falls in the same year as ServerUnixTime, so tests that leave it alone don't meet the error
    // for an older server year.
    DateTime deviceNow = Utc(2023, 11, 20);
};

// "2x" needs a width of at least 1280 and at least 700 of memory. The cases stand on both edges:
// 1280 with 700 passes, while 1279 with 700 and 1280 with 699 each miss one limit and give "1x". A
// wide screen doesn't make up for little memory, as 1920 with 512 shows.
TEST_F(GameDataStartTest, SpriteResolutionNeedsAWideScreenAndEnoughMemory) {
    struct Case {
        int width;
        int memory;
        const char* set;
    };
    for (Case c : {Case{1920, 512, "1x"}, Case{1280, 700, "2x"}, Case{1279, 700, "1x"}, Case{1280, 699, "1x"},
                   Case{2560, 8192, "2x"}}) {
        SCOPED_TRACE(c.width);
        // The choice outlives the object that made it, so without this reset each later case would
        // see the first case's "1x".
        GameData::ResetForTests();
        log.Clear();
        engine::Screen::SetResolution(c.width, 720, true);
        engine::SystemInfo::SetSystemMemorySize(c.memory);
        GameData* gameData = Wake();
        EXPECT_EQ(GameData::SpriteResolution(), c.set);
        EXPECT_TRUE(log.Contains(LogType::Log, std::string("Sprite resolution set: ") + c.set));
        engine::Object::DestroyImmediate(gameData->gameObject());
    }
}

// By the limits in the test above, a width of 800 would give "1x". The second object still reports
// "2x", because the choice is kept in static state and not in the destroyed object.
TEST_F(GameDataStartTest, SpriteResolutionIsChosenOncePerProcess) {
    engine::Screen::SetResolution(1920, 1080, true);
    engine::SystemInfo::SetSystemMemorySize(2048);
    engine::Object::DestroyImmediate(Wake()->gameObject());
    engine::Screen::SetResolution(800, 480, true);
    Wake();
    EXPECT_EQ(GameData::SpriteResolution(), "2x");
}

TEST_F(GameDataStartTest, ClockFollowsRealTimeFromTheServerTime) {
    // Values other than zero, so that the checks for 0 below prove that InitTime cleared them.
    ProfileInfo::lastVisit = 5;
    ProfileInfo::lastProfileSaveTimestamp = 7;
    // Until a server time arrives the clock counts as failed: TimeGettingError is true from the
    // start, not just after a failed attempt.
    GameData* gameData = Wake();
    EXPECT_FALSE(GameData::TimeLoaded());
    EXPECT_TRUE(GameData::TimeGettingError());
    EXPECT_EQ(GameData::ServerTime(), DateTime());

    // The clock starts well after the engine does, so counting from engine start would show: 20.5
    // - 12.5 gives the expected 8 seconds, not 20.
    TickTo(12.5);
    GameData::ReceiveServerTime(ServerUnixTime);
    gameData->InitTime();
    EXPECT_TRUE(GameData::TimeLoaded());
    EXPECT_FALSE(GameData::TimeGettingError());
    EXPECT_EQ(GameData::ServerTime(), Utc(2023, 11, 14, 22, 13, 20));
    EXPECT_EQ(ProfileInfo::lastVisit, 0) << "the clock start resets the profile's visit times";
    EXPECT_EQ(ProfileInfo::lastProfileSaveTimestamp, 0);
    // The plain time stamp runs 365 days behind the server: 1'700'000'000 - 31'536'000 =
    // 1'668'464'000. The Corrected variants add those days back, which is why the two dates below
    // differ by exactly one year.
    EXPECT_EQ(GameData::CurrentTimeStamp(), 1'668'464'000.0);

    TickTo(20.5);
    EXPECT_EQ(GameData::CurrentTimeStamp(), 1'668'464'000.0) << "only the tick moves the clock";
    gameData->GameTimerTick();
    EXPECT_EQ(GameData::CurrentTimeStamp(), 1'668'464'008.0);
    EXPECT_EQ(GameData::CorrectedCurrentTimeStamp(), 1'700'000'008.0);
    EXPECT_EQ(GameData::CurrentDateTime(), Utc(2022, 11, 14, 22, 13, 28));
    EXPECT_EQ(GameData::CorrectedDateTime(), Utc(2023, 11, 14, 22, 13, 28));
    EXPECT_EQ(HalvoTimer::correctedCurrentTimeStamp(), 1'700'000'008.0) << "the timer service's clock";
}

// Only the years are compared, and only a device year above the server's 2023 is an error.
// 2024-01-01 fails, whereas 2023-12-31 23:59:59 passes though it is weeks ahead of the server
// time. A device clock that is behind, as in 2022, passes too.
TEST_F(GameDataStartTest, ServerTimeOfAnEarlierYearThanTheDeviceEndsStartUp) {
    struct Case {
        DateTime deviceNow;
        bool error;
    };
    for (Case c : {Case{Utc(2024, 1, 1), true}, Case{Utc(2030, 6, 1), true},
                   Case{Utc(2023, 12, 31, 23, 59, 59), false}, Case{Utc(2023, 1, 1), false},
                   Case{Utc(2022, 12, 31), false}}) {
        SCOPED_TRACE(c.deviceNow.Year());
        GameData::ResetForTests();
        deviceNow = c.deviceNow;
        // Set again after the reset, as in the constructor, so that the comparison reads this
        // case's date.
        GameData::deviceUtcNow = [this] { return deviceNow; };
        std::vector<std::string> calls;
        GameData::getText = [](std::string_view key) { return "text of " + std::string(key); };
        // These hooks write to this pass's own calls vector, so each pass installs new ones before
        // it wakes an object.
        GameData::hideSplashWaitingIndicator = [&] { calls.push_back("hide indicator"); };
        GameData::showCriticalMessage = [&](const std::string& text) {
            calls.push_back("critical: " + text);
        };
        GameData::clearServerChoice = [&] { calls.push_back("clear server"); };
        GameData* gameData = Wake();

        // Targets are relative because real time runs on from one case to the next.
        TickTo(engine::Time::realtimeSinceStartupAsDouble() + 1);
        GameData::ReceiveServerTime(ServerUnixTime);
        gameData->InitTime();
        TickTo(engine::Time::realtimeSinceStartupAsDouble() + 8);
        gameData->GameTimerTick();
        if (c.error) {
            // The order matters here: the waiting indicator goes before the message appears, and
            // the server choice is cleared last.
            EXPECT_EQ(calls, (std::vector<std::string>{
                                 "hide indicator", "critical: text of NTPConnectionError", "clear server"}));
            EXPECT_TRUE(GameData::TimeGettingError());
            // After the error no server time is used as a base, so the 8 seconds run since
            // InitTime are the whole value. In the good cases the same 8 seconds are added to
            // 1'668'464'000.
            EXPECT_EQ(GameData::CurrentTimeStamp(), 8.0) << "the clock counts from 0";
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_FALSE(GameData::TimeGettingError());
            EXPECT_EQ(GameData::CurrentTimeStamp(), 1'668'464'008.0);
        }
        engine::Object::DestroyImmediate(gameData->gameObject());
    }
}

// No text or message hook is set here, so the error path has to manage without both and ends in
// the error log.
TEST_F(GameDataStartTest, ClockWithoutAServerTimeIsACriticalErrorEvenWithoutTheMessageBox) {
    GameData* gameData = Wake();
    gameData->InitTime();
    EXPECT_TRUE(log.Contains(LogType::Error, "NTPConnectionError")) << "the key stands for its text";
    EXPECT_TRUE(GameData::TimeGettingError());
}

TEST_F(GameDataStartTest, ClockGoesOnFromItsLastValueAfterTheObjectIsDestroyed) {
    GameData* gameData = Wake();
    TickTo(12.5);
    GameData::ReceiveServerTime(ServerUnixTime);
    gameData->InitTime();
    TickTo(20.5);
    gameData->GameTimerTick();

    // Destroy takes effect with the next frame, hence the tick before the instance is checked.
    engine::Object::Destroy(gameData->gameObject());
    frames.Tick();
    ASSERT_EQ(GameData::Instance(), nullptr);
    EXPECT_EQ(GameData::CurrentTimeStamp(), 1'668'464'008.0);
    TickTo(22.75);
    // With the object gone nothing calls GameTimerTick, yet the clock moves with real time. From
    // 12.5 to 22.75 is 10.25 seconds, and the stamp shows 10 because it holds whole seconds; the
    // frame at 20.75 likewise still showed 8.
    EXPECT_EQ(GameData::CurrentTimeStamp(), 1'668'464'010.0);
    EXPECT_EQ(GameData::CorrectedCurrentTimeStamp(), 1'700'000'010.0);
}

// The corrected time equals the engine's game time until a pause has ended; from then on it is
// ahead by the length of the pause.
TEST_F(GameDataStartTest, PauseTimeIsAddedToTheCorrectedGameTime) {
    Wake();
    TickTo(2);
    EXPECT_FLOAT_EQ(GameData::GetCorrectedTime(), engine::Time::time());

    frames.engine().Pause(true);
    // One single frame of 30 seconds stands for the whole pause. The frame length is set back
    // before the resume, so the four frames after it add just one second to both clocks and leave
    // the difference at 30.
    frames.SetFrameSeconds(30);
    frames.Tick();
    frames.SetFrameSeconds(0.25);
    frames.engine().Pause(false);
    frames.Tick(4);
    EXPECT_FLOAT_EQ(GameData::GetCorrectedTime() - engine::Time::time(), 30.0F);

    frames.engine().Pause(false);
    frames.Tick(4);
    EXPECT_FLOAT_EQ(GameData::GetCorrectedTime() - engine::Time::time(), 30.0F) << "a resume without a pause";
}

// A resume can arrive without an earlier pause. The 5 seconds run so far must not be taken for a
// pause.
TEST_F(GameDataStartTest, ResumeAtStartCountsNothing) {
    Wake();
    TickTo(5);
    frames.engine().Pause(false);
    EXPECT_FLOAT_EQ(GameData::GetCorrectedTime(), engine::Time::time());
}

// Wake-up looks up the culture as language-country and falls back to en-US when there is none, as
// for "xx-YY" or the incomplete "en-". With no package name set, the locale is logged as "Error"
// and en-US is used, although "de" and "DE" are given.
TEST_F(GameDataStartTest, LocaleGivesThePlayersCultureAndTheThreadStaysInvariant) {
    struct Case {
        bool activity;
        const char* language;
        const char* country;
        const char* logged;
        const char* culture;
    };
    for (Case c : {Case{true, "de", "DE", "Loaded locale de-DE", "de-DE"},
                   Case{true, "xx", "YY", "Loaded locale xx-YY", "en-US"},
                   Case{true, "en", "", "Loaded locale en-", "en-US"},
                   Case{false, "de", "DE", "Loaded locale Error", "en-US"}}) {
        SCOPED_TRACE(c.logged);
        GameData::ResetForTests();
        AndroidBridge::ResetForTests();
        log.Clear();
        if (c.activity)
            AndroidBridge::SetPackageName("com.deepreign.game");
        AndroidBridge::SetDefaultLocale(c.language, c.country);
        // Starts from a foreign culture, so the check of Culture::Current() below proves that
        // wake-up itself changed it.
        core::Culture::SetCurrent(*core::Culture::Find("ru-RU"));

        GameData* gameData = Wake();
        ASSERT_NE(gameData->cultureInfo, nullptr);
        EXPECT_EQ(gameData->cultureInfo->Name, c.culture);
        EXPECT_TRUE(log.Contains(LogType::Log, c.logged));
        EXPECT_EQ(core::Culture::Current().Name, "");
        // The player's culture reaches number formatting through the GameData object, not through
        // the current culture. Once the object is destroyed, the digits come out ungrouped.
        EXPECT_EQ(MiscTools::GetCultureSpecificFormatOfNumber(1234567),
                  gameData->cultureInfo->FormatNumber(core::DecimalDigits::FromInteger(1234567, false), 0));
        engine::Object::DestroyImmediate(gameData->gameObject());
        EXPECT_EQ(MiscTools::GetCultureSpecificFormatOfNumber(1234567), "1234567") << "no object, no culture";
    }
}

TEST_F(GameDataStartTest, SecondObjectDestroysItself) {
    GameData* first = Wake();
    engine::GameObject* second = engine::GameObject::Create("GameData 2");
    // The Ref reads null once its object is gone, so the check below needs no access through the
    // raw pointer.
    engine::Ref<engine::GameObject> secondRef(second);
    second->AddComponent<GameData>();
    frames.Tick();
    EXPECT_EQ(GameData::Instance(), first);
    EXPECT_EQ(secondRef.get(), nullptr);
    EXPECT_EQ(HalvoTimer::Instance(), first->GetComponent<HalvoTimer>());
    EXPECT_EQ(first->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

// The constructor cleared both the start state and the log, so the warning can come only from the
// second bus waking up.
TEST_F(GameDataStartTest, TheBusWakingStartsTheGameData) {
    engine::Object::Destroy(Dispatcher::Instance()->gameObject());
    frames.Tick();
    engine::GameObject::Create("Dispatcher 2")->AddComponent<Dispatcher>();
    EXPECT_TRUE(log.Contains(LogType::Warning, "<color=yellow>Game = DeepReign</color>"));
}

TEST_F(GameDataStartTest, InitRunsOnceAndMakesTheQualityManagerWhenThereIsNone) {
    engine::testing::TempContent content;
    content.Write("resources/Common/QualityManager.json", R"({"name": "QualityTemplate", "components": []})");
    GameData::Init();
    GameData::Init();
    Wake();
    engine::GameObject* manager = engine::GameObject::Find("QualityManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(engine::GameObject::Find("QualityTemplate(Clone)"), nullptr);
    // Init is reached three times, twice directly and once through Wake, but only the first run
    // may log its warning.
    int warnings = 0;
    for (const auto& line : log.Lines())
        warnings += line.type == LogType::Warning && line.message == "<color=yellow>Game = DeepReign</color>";
    EXPECT_EQ(warnings, 1);

    // The reset lets Init run again but leaves the scene's objects alone, so this run meets the
    // manager from before.
    GameData::ResetForTests();
    GameData::Init();
    EXPECT_EQ(engine::GameObject::Find("QualityManager"), manager) << "an existing manager is kept";
}

TEST_F(GameDataStartTest, InitWithoutTheQualityManagerResourceLogsAndGoesOn) {
    engine::testing::TempContent content;
    // The bus's wake-up made one from the title's content, which holds the resource.
    if (engine::GameObject* made = engine::GameObject::Find("QualityManager"))
        engine::Object::DestroyImmediate(made);
    // Drops loaded assets, so that a template left from the bus's wake-up can't answer the load in
    // place of the empty temporary content.
    frames.engine().UnloadAssets([](const engine::Object&) { return true; });
    GameData* gameData = Wake();
    EXPECT_TRUE(log.Contains(LogType::Error, "Common/QualityManager"));
    EXPECT_EQ(GameData::Instance(), gameData);
}

// The object is made by the first hangar event, not by wake-up. It gets the name
// "PushNotifications" in place of the template's "Push" and moves to the scene that survives scene
// changes.
TEST_F(GameDataStartTest, FirstHangarCreatesThePushNotificationsOnce) {
    engine::testing::TempContent content;
    content.Write("resources/Common/PushNotifications.json", R"({"name": "Push", "components": []})");
    GameData* gameData = Wake();
    EXPECT_FALSE(gameData->pushNotifications);
    Send(EventId::AfterHangarInit);
    engine::GameObject* push = gameData->pushNotifications.get();
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->name(), "PushNotifications");
    engine::Scene* kept = push->scene();
    EXPECT_EQ(kept->name(), "DontDestroyOnLoad");
    // The pointer check alone would miss a stray second copy, so the root objects of the kept
    // scene are counted as well.
    const int keptObjects = kept->rootCount();

    Send(EventId::AfterHangarInit);
    EXPECT_EQ(gameData->pushNotifications.get(), push);
    EXPECT_EQ(kept->rootCount(), keptObjects) << "later hangars create nothing";
}

TEST_F(GameDataStartTest, HangarWithoutThePushNotificationsResourceLogsAnError) {
    engine::testing::TempContent content;
    GameData* gameData = Wake();
    log.Clear();
    Send(EventId::AfterHangarInit);
    EXPECT_TRUE(log.Contains(LogType::Error, "Common/PushNotifications"));
    EXPECT_FALSE(gameData->pushNotifications);
}

// Two separate types of the same shape, because RegisterType binds each code to a type of its own.
struct TankRecord {
    int value = 0;
};
struct BonusRecord {
    int value = 0;
};

// Notes the code in order, checks that the bus's own type is already known to the client, then
// registers Record. The encoding is a single byte, so only values from 0 to 255 survive a round
// trip: 300 would become 44. Decoding refuses any other length with nullopt.
template <class Record>
void RegisterRecord(engine::rooms::RoomClient& client, std::uint8_t code, std::vector<int>& order) {
    order.push_back(code);
    EXPECT_TRUE(client.Types().IsRegistered(Dispatcher::ADAPTER_TYPE_CODE)) << "the bus's events come first";
    client.RegisterType<Record>(
        code, [](const Record& r) { return engine::rooms::Bytes{static_cast<std::uint8_t>(r.value)}; },
        [](std::span<const std::uint8_t> bytes) -> std::optional<Record> {
            if (bytes.size() != 1)
                return std::nullopt;
            return Record{bytes[0]};
        });
}

// Codes 84 and 66 are added in falling order, so the result shows that the list's order counts and
// not the code's value. The bus's entry is already at the front and doesn't write to order. A
// second call for the same client must register nothing again and log no warning.
TEST_F(GameDataStartTest, RoomTypesRegisterInTheirOrderOncePerClient) {
    std::vector<int> order;
    GameData::RoomTypes().push_back(
        {84, [&](auto& client) { RegisterRecord<TankRecord>(client, 84, order); }});
    GameData::RoomTypes().push_back(
        {66, [&](auto& client) { RegisterRecord<BonusRecord>(client, 66, order); }});
    ASSERT_EQ(GameData::RoomTypes().front().code, Dispatcher::ADAPTER_TYPE_CODE);

    engine::rooms::RoomClient client;
    GameData::RegisterRoomTypes(client);
    EXPECT_EQ(order, (std::vector<int>{84, 66}));
    for (std::uint8_t code : {65, 84, 66})
        EXPECT_TRUE(client.Types().IsRegistered(code)) << int{code};

    GameData::RegisterRoomTypes(client);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(GameDataStartTest, WakeUpRegistersTheRoomTypesOnTheBussClient) {
    std::vector<int> order;
    GameData::RoomTypes().push_back(
        {84, [&](auto& client) { RegisterRecord<TankRecord>(client, 84, order); }});
    engine::rooms::RoomClient client;
    Dispatcher::SetRoomClient(&client);
    Wake();
    // The client is a local variable, so the bus must let go of it before the test returns.
    Dispatcher::SetRoomClient(nullptr);
    EXPECT_EQ(order, (std::vector<int>{84}));
    EXPECT_TRUE(client.Types().IsRegistered(84));
}

TEST_F(GameDataStartTest, SceneCamerasComeFromTheFirstLivingOwner) {
    auto camera = [](const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::ui::UICamera>();
    };
    engine::ui::UICamera* hangarGui = camera("HangarGui");
    engine::ui::UICamera* hangarSprites = camera("HangarSprites");
    engine::ui::UICamera* battleGui = camera("BattleGui");
    engine::ui::UICamera* battleSprites = camera("BattleSprites");
    engine::ui::UICamera* loadingGui = camera("LoadingGui");
    engine::ui::UICamera* loadingSprites = camera("LoadingSprites");
    using Gui = std::optional<GameData::SceneGui>;
    // An owner with null cameras is not the same as no owner: the optional is set, so the scene
    // still counts as present.
    auto owner = [](engine::ui::UICamera* gui, engine::ui::UICamera* sprites) {
        return Gui(GameData::SceneGui{gui, sprites});
    };
    struct Case {
        const char* name;
        Gui hangar, battle, loading;
        engine::ui::UICamera* gui;
        engine::ui::UICamera* sprites;
    };
    const Gui none;
    // The hangar goes before the battle and the battle before loading, but the two cameras are
    // chosen by different rules. A hangar without cameras lets the GUI camera fall through to the
    // battle's, while the sprite camera stays null. A loading screen without a GUI camera gives no
    // sprite camera either, even though it has one.
    const std::vector<Case> cases = {
        {"none", none, none, none, nullptr, nullptr},
        {"hangar", owner(hangarGui, hangarSprites), owner(battleGui, battleSprites), none, hangarGui,
         hangarSprites},
        {"hangar without cameras", owner(nullptr, nullptr), owner(battleGui, battleSprites), none, battleGui,
         nullptr},
        {"battle", none, owner(battleGui, battleSprites), owner(loadingGui, loadingSprites), battleGui,
         battleSprites},
        {"loading", none, none, owner(loadingGui, loadingSprites), loadingGui, loadingSprites},
        {"loading without its gui camera", none, none, owner(nullptr, loadingSprites), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::hangarGui = [&] { return c.hangar; };
        GameData::battleGui = [&] { return c.battle; };
        GameData::loadingGui = [&] { return c.loading; };
        EXPECT_EQ(GameData::CurSceneGuiCamera(), c.gui);
        EXPECT_EQ(GameData::CurSceneTk2dGuiCamera(), c.sprites);
        EXPECT_EQ(GameData::IsHangarScene(), c.hangar.has_value());
    }
    GameData::ResetForTests();
    EXPECT_EQ(GameData::CurSceneGuiCamera(), nullptr);
    EXPECT_EQ(GameData::CurSceneTk2dGuiCamera(), nullptr);
}

// With no hangar hook set, the active scene's name decides.
TEST_F(GameDataStartTest, HangarSceneByNameWithoutAController) {
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnh_dr_standart"));
    EXPECT_TRUE(GameData::IsHangarScene());
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnh_dr_premium"));
    EXPECT_FALSE(GameData::IsHangarScene()) << "not the hangar of a player without VIP";
}

// The fields come from the template's JSON, and rewiredInputManager names another resource, which
// wake-up copies under the object.
TEST_F(GameDataStartTest, EditorSetFieldsComeFromTheTemplate) {
    engine::testing::TempContent content;
    content.Write("resources/Input/Manager.json", R"({"name": "InputTemplate", "components": []})");
    content.Write("resources/Common/GameData.json", R"({"name": "GameData", "components": [
        {"type": "GameData", "fields": {"forcedGUID": "device-7", "rewiredInputManager": "Input/Manager",
                                        "AuthenticationKey": "k", "buildNumber": "12"}}]})");
    // Must be set before Instantiate, since wake-up gives this name to the copy; the lookup below
    // searches for it and not for "InputTemplate".
    GameData::inputManagerName = "Input Manager";
    engine::GameObject* object =
        engine::Instantiate(engine::Resources::Load<engine::Template>("Common/GameData"));
    ASSERT_NE(object, nullptr);
    GameData* gameData = object->GetComponent<GameData>();
    ASSERT_EQ(GameData::Instance(), gameData);
    EXPECT_EQ(GameData::GetForcedGUID(), "device-7");
    EXPECT_EQ(gameData->AuthenticationKey, "k");
    EXPECT_EQ(gameData->buildNumber, "12");
    engine::Transform* manager = object->transform()->Find("Input Manager");
    EXPECT_NE(manager, nullptr) << "the input manager's copy lives under the game data";

    // An empty GUID counts as none, and so does a missing GameData object.
    gameData->forcedGUID.clear();
    EXPECT_EQ(GameData::GetForcedGUID(), std::nullopt);
    engine::Object::DestroyImmediate(object);
    EXPECT_EQ(GameData::GetForcedGUID(), std::nullopt);
}

// QuitGame only places a request and returns, so the flag can be read afterwards.
TEST_F(GameDataStartTest, QuitGameEndsTheApplication) {
    GameData::QuitGame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

}  // namespace
