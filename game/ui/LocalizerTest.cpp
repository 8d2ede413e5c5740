/*
 * Runs Localizer inside a test engine and checks texts, fonts, language choice and server
 * translations through its public calls and the log. The fixture gives a test its own client
 * state, temporary content and event bus, and counts language announcements. A test writes its
 * files and sets its hooks first, then creates the localiser, since creating it already starts a
 * load. File texts are published during that call; server texts come from a loopback HTTP server
 * on another thread, so those tests tick frames until a condition holds. The last test leaves the
 * fixture aside and reads the title's own text files.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/LocalizationFontAgent.h"
#include "game/ui/Localizer.h"

namespace {

using engine::LogType;
using Lang = Localizer::LocalizationLanguage;

// The game server's translation files on a free loopback port. Paths listed in `stalled` wait until the
// test opens the gate.
class TranslationServer {
public:
    TranslationServer() {
        // One request per connection, so no worker stays behind on an idle connection when the
        // server is stopped.
        server.set_keep_alive_max_count(1);
        server.Get(R"(/translations/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted on arrival, before any stall and before the lookup, so held requests and
            // those answered 404 count too.
            ++hits;
            {
                // The wait gives up the mutex while it sleeps. The test can therefore still call
                // Serve or OpenGate, and requests for other paths are answered while one is held.
                std::unique_lock lock(mutex);
                if (stalled == req.path)
                    opened.wait(lock, [this] { return open; });
                // Looked up after the wait, so a held path answers with whatever is stored once
                // the gate opens. A path that was never served gives 404, which the tests use as
                // "the server has no texts for this stamp".
                auto it = files.find(req.path);
                if (it == files.end()) {
                    res.status = 404;
                    return;
                }
                res.set_content(it->second, "application/json");
            }
        });
        // Binding happens before the thread starts, so the port is known to Url as soon as the
        // constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop that comes before the accept loop runs is lost, and the loop would never end.
        for (int i = 0; i < 10'000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TranslationServer() {
        // The gate comes first: a handler still waiting on it would keep the server from winding
        // down. Then stop ends the accept loop, and the join must come before the members go,
        // because destroying a joinable std::thread terminates the program.
        OpenGate();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    void Serve(const std::string& path, std::string json) {
        std::lock_guard lock(mutex);
        files[path] = std::move(json);
    }
    // Holds one path at a time; a second call replaces the first. Call it before the request is
    // made, as the handler checks the path only once on arrival.
    void Stall(const std::string& path) {
        std::lock_guard lock(mutex);
        stalled = path;
    }
    // Opens for good: nothing closes the gate again, so a later Stall on the same server holds
    // nothing back.
    void OpenGate() {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }

    // Atomic because server threads raise it while the test reads it without the mutex.
    std::atomic<int> hits{0};

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    // Guards files, stalled and open, which the test thread and the handlers share.
    std::mutex mutex;
    std::condition_variable opened;
    std::map<std::string, std::string> files;
    std::string stalled;
    bool open = false;
};

// Members are built in the order written: the client state is put in force before the engine
// starts, and the engine exists before the Dispatcher object is created in it. Keep that order
// when adding members; destruction runs the other way round.
class LocalizerTest : public ::testing::Test {
protected:
    // A client of its own for each test, so the game data it sets ends with it.
    engine::ClientStates client;
    engine::ClientStatesScope clientScope{client};
    engine::testing::TestEngine t;
    engine::testing::TempContent content;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    int languageChanges = 0;

    void SetUp() override {
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
        // The handler captures the fixture, so it must not be called once the fixture is gone;
        // TearDown resets the bus for that reason.
        Dispatcher::Subscribe(
            EventId::OnLanguageChange,
            Dispatcher::EventSubscribeHandler([this](EventId, EventInfo*) { ++languageChanges; }));
    }
    void TearDown() override {
        // The test body's locals are already destroyed here, yet handlers and hooks set by the
        // test may still refer to them, such as a serverUrl that captures its server by reference.
        // Nothing may tick between the end of the body and these resets.
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        engine::Application::ResetForTests();
    }

    // The file name is the enum name, so Lang::English goes to
    // "bundles/common/localization/English.txt". Write it before the localiser is created or
    // switched to that language, as both load at once.
    void WriteTexts(Lang language, const std::string& text) {
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + engine::EnumName(language) + ".txt",
                      text);
    }
    // Adding the component starts the load. With a text file in place and no localisation stamp
    // the texts are published before this returns; with a stamp and a server they arrive some
    // frames later.
    Localizer* CreateLocalizer() {
        return engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
    }
    // Frames until the condition holds; transfers need real time, which frames do not measure.
    template <class Done>
    bool TickUntil(Done done) {
        // The bound turns a condition that never comes true into a failed assertion instead of an
        // endless run.
        for (long i = 0; i < 5'000'000 && !done(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
};

TEST_F(LocalizerTest, TextFileLinesFollowTheFormat) {
    // One line per rule: a second '=' ends the value, so "Battle=Now" gives "Battle"; a backslash
    // becomes a line break; blanks and the carriage return around key and value are dropped; the
    // first of two equal keys wins.
    WriteTexts(Lang::English,
               "# comment\n"
               "title=Battle=Now\n"
               "#x=y\n"
               "a#=b\n"
               "key\n"
               "x\n"
               "\xD0\xAF\n"
               "empty=\n"
               "multi = Line one\\Line two \r\n"
               "dup=first\n"
               "dup=second\n"
               "  spaced  =  value  \r\n");
    engine::testing::LogCapture log;
    CreateLocalizer();
    ASSERT_TRUE(Localizer::Loaded());

    EXPECT_EQ(Localizer::GetText("title"), "Battle");
    EXPECT_FALSE(Localizer::ContainsKey("#x"));
    EXPECT_FALSE(Localizer::ContainsKey("a#"));
    EXPECT_FALSE(Localizer::ContainsKey("x"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Localization loading error (English): line = key"));
    EXPECT_EQ(Localizer::GetText("multi"), "Line one\nLine two");
    EXPECT_EQ(Localizer::GetText("spaced"), "value");
    EXPECT_EQ(Localizer::GetText("dup"), "first");
    EXPECT_TRUE(log.Contains(LogType::Error, "Localization key dup already exists for English"));
    // The two errors are the line "key" without '=' and the second "dup". The comments, "a#=b",
    // the lone "x" and the two-byte letter pass without a report.
    EXPECT_EQ(log.Errors(), 2) << log.Text();

    // An empty text counts as present for ContainsKey, while GetText reports it as not found.
    // These lookups log errors of their own, so they have to follow the count above.
    EXPECT_TRUE(Localizer::ContainsKey("empty"));
    EXPECT_EQ(Localizer::GetText("empty"), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "Localization: key 'empty' not found."));
    EXPECT_EQ(Localizer::GetText("absent"), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "Localization: key 'absent' not found."));
}

TEST_F(LocalizerTest, PlaceholdersAreFilledByWholeIndex) {
    WriteTexts(Lang::English,
               "coins=You have %%0 coins\n"
               "many=%%0 %%1 %%2 %%3 %%4 %%5 %%6 %%7 %%8 %%9 %%10\n"
               "first=%%1 then %%10\n"
               "gap=%%0 and %%3\n"
               "zero=%%01 %%00 %%05\n"
               "marks=%%%1 %% %%x 100%%\n"
               "pair=%%0 and %%1\n");
    CreateLocalizer();
    EXPECT_EQ(Localizer::GetText("coins", 5), "You have 5 coins");
    // A nullptr becomes a parameter without a value. It still takes index 0, so "x" does not move
    // up into its place and the placeholder stays as written.
    EXPECT_EQ(Localizer::GetText("coins", nullptr, "x"), "You have %%0 coins") << "a null first parameter";
    EXPECT_EQ(Localizer::GetText("coins"), "You have %%0 coins");
    EXPECT_EQ(Localizer::GetText("coins", 2.5), "You have 2.5 coins");
    EXPECT_EQ(Localizer::GetText("coins", std::string("many")), "You have many coins");
    EXPECT_EQ(Localizer::GetText("many", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"),
              "a b c d e f g h i j k");
    // With eleven parameters 10 is a valid index, so "%%10" is the last one. The same text is
    // filled from two parameters below, where it reads as "%%1" followed by "0".
    EXPECT_EQ(Localizer::GetText("first", 0, "one", 2, 3, 4, 5, 6, 7, 8, 9, "ten"), "one then ten");
    // Without the parameters they would name, placeholders are read as the plain replacement reads them.
    const struct {
        const char* key;
        std::string filled;
    } cases[] = {
        {"first", "one then one0"},
        {"gap", "x and %%3"},
        {"zero", "x1 x0 x5"},
        {"marks", "%one %% %%x 100%%"},
    };
    // Two parameters make 0 and 1 the valid indexes. "%%3" therefore stays, "%%01" is parameter 0
    // followed by "1", giving "x1", and in "%%%1" the first sign is left over before "%%1", giving
    // "%one".
    for (const auto& c : cases)
        EXPECT_EQ(Localizer::GetText(c.key, "x", "one"), c.filled) << c.key;
    // Filling is a single pass: searching the inserted "%%1" again would give "b and b".
    EXPECT_EQ(Localizer::GetText("pair", "%%1", "b"), "%%1 and b")
        << "parameter texts are not searched again";
}

TEST_F(LocalizerTest, TextsAskedForBeforeTheFirstLoadAreEmpty) {
    engine::testing::LogCapture log;
    // No text file was written, so this load fails and leaves the localiser without a dictionary.
    CreateLocalizer();
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Localizer.LoadDictionaryAsync: localization asset for English is null"));
    EXPECT_FALSE(Localizer::Loaded());
    // Drops the error of the failed load, so the count below covers the two lookups alone.
    log.Clear();
    EXPECT_EQ(Localizer::GetText("title"), "");
    EXPECT_FALSE(Localizer::ContainsKey("title"));
    EXPECT_EQ(log.Errors(), 0) << "quiet until the options have arrived";

    // From here on a lookup without texts is an error and no longer an expected early call.
    GameData::SetServerDataReceived(true);
    EXPECT_EQ(Localizer::GetText("title"), "");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Localization is not loaded. Trying to get value for key 'title'"));
}

TEST_F(LocalizerTest, LanguageChangePublishesTextsThenTellsAgentsAndTheBus) {
    WriteTexts(Lang::English, "title=Fleet\n");
    WriteTexts(Lang::Russian, "title=Флот\n");
    CreateLocalizer();
    t.Tick();
    EXPECT_EQ(Localizer::Language(), Lang::English);
    EXPECT_EQ(languageChanges, 1);

    // The object's name is the only place where the key "title" is given, so the agent takes its
    // key from there.
    auto* labelObject = engine::GameObject::Create("title");
    auto* label = labelObject->AddComponent<engine::ui::Label>();
    labelObject->AddComponent<LabelLocalizationAgent>();
    EXPECT_EQ(label->text(), "Fleet") << "an agent made after the load fills its label at once";

    std::string labelWhenAnnounced;
    // Records the label at the moment of the announcement. Reading it after the frame could not
    // tell whether the label or the bus came first.
    Dispatcher::Subscribe(
        EventId::OnLanguageChange,
        Dispatcher::EventSubscribeHandler([&](EventId, EventInfo*) { labelWhenAnnounced = label->text(); }));
    // With no server texts to wait for, the new texts are published inside this call; the agents
    // and the bus follow in the next frame.
    Localizer::SetLanguage(Lang::Russian);
    EXPECT_EQ(Localizer::GetText("title"), "Флот");
    EXPECT_EQ(languageChanges, 1) << "the announcement waits a frame";
    t.Tick();
    EXPECT_EQ(languageChanges, 2);
    EXPECT_EQ(labelWhenAnnounced, "Флот") << "labels are refreshed before the bus hears of it";

    engine::testing::LogCapture log;
    Localizer::SetLanguage(Lang::Russian);
    t.Tick(2);
    EXPECT_EQ(languageChanges, 2) << "the same language loads nothing";
    EXPECT_TRUE(log.Lines().empty());

    Localizer::SetLanguage(Lang::Undefined);
    EXPECT_EQ(Localizer::Language(), Lang::English) << "Undefined picks the default language";
    t.Tick();
    EXPECT_EQ(label->text(), "Fleet");
    EXPECT_EQ(languageChanges, 3);

    // The language is English already, but the value passed in differs from it, so the whole load
    // and its announcement run again.
    Localizer::SetLanguage(Lang::Undefined);
    t.Tick();
    EXPECT_EQ(languageChanges, 4) << "Undefined is compared before it becomes the default: it reloads";
}

TEST_F(LocalizerTest, DefaultLanguageFollowsDeviceThenSocialNetworkThenSystem) {
    // The rows run down the order of precedence. A known device code wins even over a Russian
    // network ("deu" gives German), an unknown one falls to the network, then to the system
    // language, and a system language without texts ends at English.
    const struct {
        const char* deviceCode;
        bool russianNetwork;
        engine::SystemLanguage system;
        Lang expected;
    } cases[] = {
        {"ukr", false, engine::SystemLanguage::English, Lang::Russian},
        {"esl", false, engine::SystemLanguage::English, Lang::Spanish},
        {"deu", true, engine::SystemLanguage::English, Lang::German},
        {"jpn", false, engine::SystemLanguage::English, Lang::Japanese},
        {"xyz", true, engine::SystemLanguage::German, Lang::Russian},
        {"xyz", false, engine::SystemLanguage::Italian, Lang::Italian},
        {nullptr, false, engine::SystemLanguage::Korean, Lang::Korean},
        {"xyz", false, engine::SystemLanguage::Dutch, Lang::English},
        {"xyz", false, engine::SystemLanguage::Unknown, Lang::English},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the row without a code really runs with no hook and does not
        // inherit the one before it.
        Localizer::deviceLanguageCode = nullptr;
        if (c.deviceCode)
            Localizer::deviceLanguageCode = [code = std::string(c.deviceCode)] { return code; };
        Localizer::isRussianSocialNetwork = [russian = c.russianNetwork] { return russian; };
        engine::Application::SetSystemLanguage(c.system);
        EXPECT_EQ(Localizer::GetDefaultLanguage(), c.expected) << (c.deviceCode ? c.deviceCode : "none");
    }

    engine::testing::LogCapture log;
    // A throwing hook is logged and then treated like a missing code: the choice moves on to the
    // system language.
    Localizer::deviceLanguageCode = []() -> std::string { throw std::runtime_error("no activity"); };
    Localizer::isRussianSocialNetwork = nullptr;
    engine::Application::SetSystemLanguage(engine::SystemLanguage::French);
    EXPECT_EQ(Localizer::GetDefaultLanguage(), Lang::French);
    EXPECT_TRUE(log.Contains("Can`t get default language: no activity"));
}

TEST_F(LocalizerTest, ServerTextsOverrideAndExtendTheFile) {
    TranslationServer server;
    // Server values go through the same clean-up as file values: the JSON text is A, backslash, B
    // and a blank, and becomes two lines with the blank dropped. A number is taken as its text, so
    // 5 gives "5".
    server.Serve("/translations/7/client.en.json", R"({"title": "Server title", "new": "A\\B ", "n": 5})");
    // The stamp is part of the request path, and without one no request is made. It and the
    // serverUrl hook must be set before the localiser is created.
    GameData::localizationStamp = "7";
    Localizer::serverUrl = [&](const std::string& path) { return server.Url(path); };
    WriteTexts(Lang::English, "title=Fleet\nkept=Kept\n");
    engine::testing::LogCapture log;
    CreateLocalizer();
    EXPECT_FALSE(Localizer::Loaded()) << "the file waits for the server's texts";
    ASSERT_TRUE(TickUntil([] { return Localizer::Loaded(); }));

    EXPECT_EQ(Localizer::GetText("title"), "Server title");
    EXPECT_EQ(Localizer::GetText("new"), "A\nB");
    EXPECT_EQ(Localizer::GetText("n"), "5");
    EXPECT_EQ(Localizer::GetText("kept"), "Kept");
    EXPECT_TRUE(log.Contains(LogType::Log, "Load localization for English"));
    EXPECT_EQ(server.hits, 1);
}

TEST_F(LocalizerTest, ServerTextsLoadedOnTheirOwnMergeIntoThePublishedTexts) {
    TranslationServer server;
    server.Serve("/translations/8/client.en.json", R"({"title": "Later"})");
    Localizer::serverUrl = [&](const std::string& path) { return server.Url(path); };
    WriteTexts(Lang::English, "title=Fleet\n");
    CreateLocalizer();
    ASSERT_TRUE(Localizer::Loaded());
    EXPECT_EQ(server.hits, 0) << "no stamp, no request";
    EXPECT_FALSE(Localizer::LoadServerLocalization().IsRunning());
    EXPECT_EQ(server.hits, 0);

    GameData::localizationStamp = "8";
    engine::Coroutine load = Localizer::LoadServerLocalization();
    // Waits on the coroutine, since Loaded is already true from the file and says nothing about
    // the merge.
    ASSERT_TRUE(TickUntil([&] { return !load.IsRunning(); }));
    EXPECT_EQ(Localizer::GetText("title"), "Later");
}

TEST_F(LocalizerTest, BadOrMissingServerTextsLeaveTheTextsAlone) {
    TranslationServer server;
    // Valid JSON that is not an object, then JSON cut off in the middle: both count as decode
    // errors. Stamp "3" is not served at all, and its 404 logs no error.
    server.Serve("/translations/1/client.en.json", "[1, 2]");
    server.Serve("/translations/2/client.en.json", "{\"title\": ");
    Localizer::serverUrl = [&](const std::string& path) { return server.Url(path); };
    WriteTexts(Lang::English, "title=Fleet\n");
    CreateLocalizer();
    const struct {
        const char* stamp;
        bool decodeError;
    } cases[] = {{"1", true}, {"2", true}, {"3", false}};
    for (const auto& c : cases) {
        // A fresh capture per row keeps the error counts apart, while the localiser is shared, so
        // damage done by one answer would still show in the next row.
        engine::testing::LogCapture log;
        GameData::localizationStamp = c.stamp;
        engine::Coroutine load = Localizer::LoadServerLocalization();
        ASSERT_TRUE(TickUntil([&] { return !load.IsRunning(); }));
        EXPECT_EQ(Localizer::GetText("title"), "Fleet") << c.stamp;
        EXPECT_EQ(log.Contains(LogType::Error, "Can't decode server localization, error: "), c.decodeError)
            << c.stamp;
        EXPECT_EQ(log.Errors(), c.decodeError ? 1 : 0) << log.Text();
    }
}

TEST_F(LocalizerTest, RemotePathCarriesStampAndServerCode) {
    GameData::localizationStamp = "42";
    // The server has codes of its own: Korean is "kr" here. Undefined has no code and leaves two
    // dots side by side, as the path is built without a check.
    EXPECT_EQ(Localizer::LangToRemotePath(Lang::Korean), "/translations/42/client.kr.json");
    EXPECT_EQ(Localizer::LangToRemotePath(Lang::Undefined), "/translations/42/client..json");
}

TEST_F(LocalizerTest, SlowLoadOfAnAbandonedLanguageNeverPublishes) {
    TranslationServer server;
    server.Serve("/translations/5/client.en.json", R"({"title": "Fleet from server"})");
    server.Serve("/translations/5/client.ru.json", R"({"title": "Флот с сервера"})");
    // Set before the localiser exists, because its first request is for this path.
    server.Stall("/translations/5/client.en.json");
    t.SetAnswerSeconds(0);
    GameData::localizationStamp = "5";
    Localizer::serverUrl = [&](const std::string& path) { return server.Url(path); };
    WriteTexts(Lang::English, "title=Fleet\n");
    WriteTexts(Lang::Russian, "title=Флот\n");
    engine::testing::LogCapture log;
    CreateLocalizer();
    // Lets the English load get under way before the language changes.
    t.Tick(2);
    Localizer::SetLanguage(Lang::Russian);
    ASSERT_TRUE(TickUntil([] { return Localizer::Loaded(); }));
    EXPECT_EQ(Localizer::GetText("title"), "Флот с сервера");

    // Opened only after the Russian texts are out, so the English load is certain to finish last
    // and would overwrite them if it were allowed to publish.
    server.OpenGate();
    ASSERT_TRUE(TickUntil([&] { return log.Contains(LogType::Warning, "Skip load localization"); }));
    // A few more frames give a wrong publication or a late announcement time to show.
    t.Tick(3);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "Skip load localization for English becase lang was changed to Russian"));
    EXPECT_EQ(Localizer::GetText("title"), "Флот с сервера")
        << "the abandoned English texts are not published";
    // The single announcement belongs to Russian; the dropped load makes none.
    EXPECT_EQ(languageChanges, 1);
}

TEST_F(LocalizerTest, FontFollowsTheLanguageAndLoadsOnlyWhenItsNameChanges) {
    content.Write("resources/DeepReign/Fonts/fntShare.json", R"({"characterWidth": 10, "lineHeight": 20})");
    content.Write("resources/Common/Fonts/fntChinese.json", R"({"characterWidth": 16, "lineHeight": 22})");
    WriteTexts(Lang::English, "title=Fleet\n");
    CreateLocalizer();
    auto* object = engine::GameObject::Create("Caption");
    auto* label = object->AddComponent<engine::ui::Label>();
    object->AddComponent<LocalizationFontAgent>();
    EXPECT_EQ(label->font(), "DeepReign/Fonts/fntShare") << "registering hands out the current font";

    // Blanks the name as a probe: had German handed the font out again, the label would have a
    // name once more.
    label->SetFont("");
    Localizer::SetLanguage(Lang::German);
    EXPECT_EQ(label->font(), "") << "German shares the font: nothing is reloaded";

    Localizer::SetLanguage(Lang::Chinese);
    EXPECT_EQ(label->font(), "Common/Fonts/fntChinese");
    ASSERT_NE(Localizer::CurrentFontData(), nullptr);
    EXPECT_EQ(Localizer::CurrentFontData()->characterWidth, 16.0F);

    // No Korean font was written in this test, so the load finds nothing. The current font becomes
    // null, and the agents are not told, which keeps the label on a font that exists.
    Localizer::SetLanguage(Lang::Korean);
    EXPECT_EQ(Localizer::CurrentFontData(), nullptr) << "no such font resource";
    EXPECT_EQ(label->font(), "Common/Fonts/fntChinese") << "agents keep their fonts";
}

TEST_F(LocalizerTest, AFontChangeReleasesTheFontsNoLabelNames) {
    content.Write("resources/DeepReign/Fonts/fntShare.json", R"({"characterWidth": 10, "lineHeight": 20})");
    content.Write("resources/Common/Fonts/fntChinese.json", R"({"characterWidth": 16, "lineHeight": 22})");
    content.Write("resources/Common/Fonts/fntKorean.json", R"({"characterWidth": 14, "lineHeight": 22})");
    engine::ui::Fonts::Register({"Coded", 8.0F, 16.0F});
    WriteTexts(Lang::English, "title=Fleet\n");
    CreateLocalizer();
    auto* object = engine::GameObject::Create("Caption");
    auto* agentLabel = object->AddComponent<engine::ui::Label>();
    object->AddComponent<LocalizationFontAgent>();
    // A label without an agent, on an inactive object: its font name never follows the language,
    // yet it must still keep that font loaded.
    auto* plain = engine::GameObject::Create("Plain");
    plain->SetActive(false);
    plain->AddComponent<engine::ui::Label>()->SetFont("DeepReign/Fonts/fntShare");

    Localizer::SetLanguage(Lang::Chinese);
    EXPECT_NE(engine::ui::Fonts::Find("DeepReign/Fonts/fntShare"), nullptr) << "an inactive label names it";
    engine::Object::Destroy(plain);
    // The frame lets the destruction take effect, so the label no longer names the shared font at
    // the next change.
    t.Tick();
    // Fonts are released during a change. The Chinese one goes in the same change that moves the
    // agent's label to Korean, so the agents are told before unused fonts are looked for.
    Localizer::SetLanguage(Lang::Korean);
    EXPECT_EQ(agentLabel->font(), "Common/Fonts/fntKorean");
    EXPECT_EQ(engine::ui::Fonts::Find("DeepReign/Fonts/fntShare"), nullptr);
    EXPECT_EQ(engine::ui::Fonts::Find("Common/Fonts/fntChinese"), nullptr);
    // The localiser holds a plain pointer to the registered font, so the current font must stay
    // registered for as long as it is current.
    EXPECT_EQ(engine::ui::Fonts::Find("Common/Fonts/fntKorean"), Localizer::CurrentFontData());
    EXPECT_NE(engine::ui::Fonts::Find("Coded"), nullptr) << "fonts registered by code stay";

    Localizer::SetLanguage(Lang::English);
    EXPECT_EQ(agentLabel->font(), "DeepReign/Fonts/fntShare") << "a released font loads again";
    // The width of 10 comes from the file, which shows that the data was read again and not just
    // the name set.
    EXPECT_EQ(agentLabel->fontData().characterWidth, 10.0F);
}

TEST_F(LocalizerTest, SecondLocalizerRemovesItself) {
    WriteTexts(Lang::English, "title=Fleet\n");
    Localizer* first = CreateLocalizer();
    engine::testing::LogCapture log;
    Localizer* second = CreateLocalizer();
    // Fetched before the frame, as the second component is removed in it and its pointer must not
    // be used afterwards. The object itself stays.
    engine::GameObject* secondObject = second->gameObject();
    t.Tick();
    EXPECT_TRUE(log.Contains(LogType::Error, "There is more than one Localizer on the scene"));
    EXPECT_EQ(Localizer::Instance(), first);
    EXPECT_EQ(secondObject->GetComponent<Localizer>(), nullptr);
}

// The keys of a text file, read the simple way: every line with '=' that is not a comment.
std::vector<std::string> KeysOf(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts; start then moves past the end and the
        // loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        // "multi = x" gives "multi". For a key of blanks only, the search returns npos, which plus
        // one is 0, so the whole key is erased.
        key.erase(key.find_last_not_of(' ') + 1);
        keys.push_back(key);
    }
    return keys;
}

TEST(LocalizerContent, TitleTextsParseCleanlyAndRussianHasEveryEnglishKey) {
    engine::testing::TestEngine t;
    // Without the fixture nothing has cleared the shared state, so the test does it here and again
    // at its end.
    Localizer::ResetForTests();
    engine::testing::LogCapture log;
    engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
    ASSERT_TRUE(Localizer::Loaded()) << log.Text();
    EXPECT_EQ(Localizer::GetText("lblPing"), "Ping");
    EXPECT_EQ(Localizer::GetText("lblNewVersionUpdate"),
              "A new version of the game is available.\nPlease update to keep playing.");

    std::string english;
    ASSERT_TRUE(
        engine::Content::ReadFile(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt", english));
    const std::vector<std::string> keys = KeysOf(english);
    // Guards the loop further down: with an empty or misread key list it would pass without
    // checking anything.
    for (const char* needed : {"btnOk", "btnYes", "btnNo"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), needed), keys.end()) << needed;

    Localizer::SetLanguage(Localizer::LocalizationLanguage::Russian);
    EXPECT_EQ(Localizer::GetText("btnYes"), "Да");
    for (const auto& key : keys)
        EXPECT_FALSE(Localizer::GetText(key).empty()) << key;
    // The capture began before the localiser was created, so a malformed line or a repeated key in
    // either language's file fails here too. A key that only the Russian file has goes unnoticed.
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    Localizer::ResetForTests();
}

}  // namespace
