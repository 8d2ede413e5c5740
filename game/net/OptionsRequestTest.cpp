#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/time/DateTime.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventId.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/OptionsRequest.h"
#include "game/ui/MessageBox.h"
#include "tools/gameserver/GameServer.h"

namespace {

using gameserver::Fault;
using Json = nlohmann::ordered_json;

constexpr const char* key = "options-test-signing-key";

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("options-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// A good reply with some members changed or left out.
std::string Envelope(Json changes, const std::vector<std::string>& without = {}) {
    Json body{{"status", 1},           {"version", Json{{"version", "0"}, {"important", 0}, {"market", ""}}},
              {"time", 1'700'000'000}, {"location", Json{{"country_code", "DE"}}},
              {"playerId", 7},         {"options", Json::object()}};
    for (auto& [name, value] : changes.items())
        body[name] = value;
    for (const auto& name : without)
        body.erase(name);
    return body.dump();
}

// The start-up from the chosen region to the options' end, against the stand-in server, with a message box
// laid out as the loading scene has it.
class OptionsRequestTest : public ::testing::Test {
protected:
    // Frames short enough that a transfer on loopback never outlasts an attempt.
    engine::testing::TestEngine t{1e-6};
    engine::testing::LogCapture log;
    TempFolder folder;
    std::unique_ptr<gameserver::GameServer> server;
    engine::di::Container container;
    std::vector<std::string> criticals;
    int received = 0;

    void SetUp() override {
        Http::Manager::ResetForTests();
        Http::OptionsRequest::ResetForTests();
        GameData::ResetForTests();
        engine::Application::ResetForTests();
        ProfileInfo::countryCode.clear();

        gameserver::ServerOptions options;
        options.authKey = key;
        options.dataDir = folder.path / "data";
        const char* content = std::getenv("DEEPREIGN_CONTENT_DIR");
        options.optionsFile = content ? std::filesystem::path(content) / "server" / "options.json"
                                      : folder.path / "options.json";
        options.clock = [] { return std::int64_t{1'700'000'000}; };
        server = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;

        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server->Url());
        Http::Manager::SetAuthenticationKey(key);
        MakeMessageBox();

        GameData::deviceUtcNow = [] { return core::DateTime(2023, 6, 1); };
        GameData::showCriticalMessage = [this](const std::string& text) { criticals.push_back(text); };
        GameData::receiveServerData = &Http::OptionsRequest::ReceiveServerData;
        Http::OptionsRequest::localizationLoaded = [] { return true; };
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        Dispatcher::Subscribe(EventId::ServerDataReceived,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo*) { ++received; }));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        server.reset();
        MessageBox::automaticAnswer = MessageBox::Answer::Uncertain;
        Http::OptionsRequest::ResetForTests();
        GameData::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    static engine::GameObject* MakeButton(const std::string& name, engine::GameObject* parent) {
        auto* button = engine::GameObject::Create(name, parent->transform());
        button->AddComponent<engine::ui::Button>();
        engine::GameObject::Create("Caption", button->transform())->AddComponent<engine::ui::Label>();
        return button;
    }
    static void MakeMessageBox() {
        auto* root = engine::GameObject::Create("MessageBox");
        root->SetActive(false);
        auto* wrapper = engine::GameObject::Create("Wrapper", root->transform());
        auto* text =
            engine::GameObject::Create("lblText", wrapper->transform())->AddComponent<engine::ui::Label>();
        auto* ok = MakeButton("btnOk", wrapper);
        auto* question = engine::GameObject::Create("Question", wrapper->transform());
        auto* box = root->AddComponent<MessageBox>();
        box->textMesh = text;
        box->okButton = ok;
        box->yesButton = MakeButton("btnYes", question);
        box->noButton = MakeButton("btnNo", question);
        box->question = question;
        box->wrapper = wrapper;
        root->SetActive(true);
    }

    void SetFault(Fault::Kind kind, std::string body = {}, int times = -1, std::int32_t code = 0) {
        Fault fault;
        fault.kind = kind;
        fault.errorCode = code;
        fault.body = std::move(body);
        fault.times = times;
        server->SetFault(fault);
    }
    // Chooses the region and runs frames until start-up has ended one way or another.
    bool RunStartUp() {
        Dispatcher::SendLocalEvent(EventId::ProfileServerChoosed, nullptr);
        return RunUntilEnded();
    }
    bool RunUntilEnded() {
        for (long i = 0; i < 5'000'000 && !Ended(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        t.Tick(3);
        return Ended();
    }
    bool Ended() const {
        return received > 0 || !criticals.empty() || engine::Application::IsQuitRequested() ||
               GameData::ServerDataReceived();
    }
};

TEST_F(OptionsRequestTest, TakesTheEnvelopeFillsTheCataloguesStartsTheClockAndAnnounces) {
    ASSERT_NE(std::getenv("DEEPREIGN_CONTENT_DIR"), nullptr) << "the sample options live in the content";
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(criticals.empty()) << criticals.front();
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(GameData::ServerDataReceived());
    EXPECT_TRUE(GameData::TimeLoaded());
    EXPECT_FALSE(GameData::TimeGettingError());
    EXPECT_DOUBLE_EQ(GameData::CorrectedCurrentTimeStamp(), 1'700'000'000.0);
    EXPECT_FALSE(Http::Manager::SessionToken().empty());
    EXPECT_NE(ProfileInfo::profileId, 0);
    EXPECT_EQ(ProfileInfo::CountryCode(), "de");
    EXPECT_FALSE(GameData::vehicleInfos.empty());

    std::vector<gameserver::ReceivedRequest> requests = server->Received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/options/load");
    EXPECT_TRUE(requests[0].body.starts_with("SystemInfo=%7B%22deviceType%22%3A")) << requests[0].body;
}

TEST_F(OptionsRequestTest, ASecondRegionChoiceOnlyWarns) {
    ASSERT_TRUE(RunStartUp());
    ASSERT_EQ(received, 1);
    Dispatcher::SendLocalEvent(EventId::ProfileServerChoosed, nullptr);
    t.Tick(5);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(server->Received().size(), 1u);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "Server data already received! Break double loading!"));
}

TEST_F(OptionsRequestTest, WaitsForTheTextsAndTheProfile) {
    bool texts = false;
    bool profile = false;
    Http::OptionsRequest::localizationLoaded = [&] { return texts; };
    Http::OptionsRequest::profileLoaded = [&] { return profile; };
    Dispatcher::SendLocalEvent(EventId::ProfileServerChoosed, nullptr);
    t.Tick(5);
    texts = true;
    t.Tick(5);
    EXPECT_TRUE(server->Received().empty());
    profile = true;
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(server->Received().size(), 1u);
}

struct FailureCase {
    const char* name;
    Fault::Kind kind;
    std::int32_t code;
    std::string body;
    std::string critical;
};

class OptionsFailureTest : public OptionsRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OptionsFailureTest, EndsStartUpWithTheCriticalMessage) {
    const FailureCase& c = GetParam();
    SetFault(c.kind, c.body, -1, c.code);
    ASSERT_TRUE(RunStartUp());
    ASSERT_EQ(criticals.size(), 1u);
    EXPECT_EQ(criticals[0], c.critical);
    EXPECT_EQ(received, 0);
    EXPECT_FALSE(GameData::ServerDataReceived());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, OptionsFailureTest,
    ::testing::Values(
        FailureCase{"BadGateway", Fault::Kind::BadGateway, 0, {}, "ServerUnavailable"},
        FailureCase{"UnavailableWithoutMessage", Fault::Kind::Unavailable, 0, {}, "ServerUnavailable"},
        FailureCase{"UnavailableWithMessage",
                    Fault::Kind::UnavailableWithMessage,
                    0,
                    {},
                    "The server is being updated. Please come back in a few minutes."},
        FailureCase{"WrongSignature", Fault::Kind::WrongSignature, 0, {}, "NTPConnectionError"},
        FailureCase{"NotJson", Fault::Kind::NotJson, 0, {}, "NTPConnectionError"},
        FailureCase{"Refused", Fault::Kind::Refuse, 1000, {}, "NTPConnectionError"},
        FailureCase{"Banned", Fault::Kind::Banned, 0, {}, "lblBannedMsg"},
        FailureCase{"NoVersion", Fault::Kind::Body, 0, Envelope({}, {"version"}), "Server data error"},
        FailureCase{"NoTime", Fault::Kind::Body, 0, Envelope({}, {"time"}), "Server data error"},
        FailureCase{"NoLocation", Fault::Kind::Body, 0, Envelope({}, {"location"}), "Server data error"},
        FailureCase{"NoPlayerId", Fault::Kind::Body, 0, Envelope({}, {"playerId"}), "Server data error"},
        FailureCase{"NoOptions", Fault::Kind::Body, 0, Envelope({}, {"options"}), "Server data error"},
        FailureCase{"OptionsNotParsed", Fault::Kind::Body, 0, Envelope({}), "Server data error"},
        FailureCase{"TimeOutOfRange", Fault::Kind::Body, 0, Envelope({{"time", 9'000'000'000'000'000'000}}),
                    "Server data error"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsRequestTest, AMissingTimeIsLoggedWithoutTheToken) {
    SetFault(Fault::Kind::Body, Envelope({{"token", "secret-session"}}, {"time"}));
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'time' key in loaded options not found, options: "));
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "secret-session"));
}

TEST_F(OptionsRequestTest, AForcedUpdateEndsWithTheFlagAndNoEvent) {
    SetFault(Fault::Kind::Body,
             Envelope({{"version", Json{{"version", "2.0"}, {"important", 1}, {"market", "store://x"}}}},
                      {"time", "options"}));
    ASSERT_TRUE(RunStartUp());
    t.Tick(5);
    EXPECT_TRUE(GameData::ServerDataReceived());
    EXPECT_TRUE(ProfileInfo::ImportantUpdate());
    EXPECT_EQ(ProfileInfo::Version(), "2.0");
    EXPECT_EQ(ProfileInfo::MarketURL(), "store://x");
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(criticals.empty());
    EXPECT_FALSE(GameData::TimeLoaded());
}

TEST_F(OptionsRequestTest, ACutTransportAsksAndYesRetries) {
    ASSERT_NE(std::getenv("DEEPREIGN_CONTENT_DIR"), nullptr) << "the sample options live in the content";
    SetFault(Fault::Kind::CutTransport, {}, 1);
    MessageBox::automaticAnswer = MessageBox::Answer::Yes;
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(criticals.empty()) << criticals.front();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(server->Received().size(), 2u);
    EXPECT_EQ(Http::OptionsRequest::UserAnswer(), MessageBox::Answer::Yes);
}

TEST_F(OptionsRequestTest, ACutTransportAnsweredNoQuits) {
    SetFault(Fault::Kind::CutTransport);
    MessageBox::automaticAnswer = MessageBox::Answer::No;
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(server->Received().size(), 1u);
    EXPECT_EQ(received, 0);
}

}  // namespace
