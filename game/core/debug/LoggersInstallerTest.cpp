/*
 * Tests the logging setup end to end: an installer fills a container, loggers resolved from it
 * write lines, and a log capture shows what got through. The fixture pins the loggers' clock to a
 * fixed local time, so the time prefix can be compared as exact text. Levels are changed through
 * the LogsManager while the checks look at the loggers, which shows that a logger follows its
 * channel. The clock is static and outlives a test, so teardown puts it back along with the
 * run-wide level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "game/core/debug/EngineLogger.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/debug/LogsManager.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/Hook.h"

namespace {

using engine::LogType;
using HV::ILogger;
using HV::Logger::ChannelOptions;
using HV::Logger::EngineLogger;
using HV::Logger::LogLevel;
using HV::Logger::LogsManager;

// The order counts: the defaults test compares this list with the manager's channels element by
// element, and the template test uses its size.
const std::vector<std::string> StandardChannels = {
    "http",   "gameData", "input",  "options", "camera", "adsServices", "chat", "socials", "bank",
    "scenes", "vehicles", "aiming", "battle",  "tutor",  "tasks",       "clan", "buffs"};

class LoggersTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::di::Container container;
    engine::testing::LogCapture log;

    void SetUp() override {
        // All three parts are single digits, so the expected prefix <09:05:03> also checks the
        // zero padding.
        EngineLogger::clock = [] {
            return core::DateTime(2024, 3, 1, 9, 5, 3, 0, core::DateTimeKind::Local);
        };
    }
    // A run-wide level left set here could reach managers made by later tests and hide their
    // channels' defaults.
    void TearDown() override {
        EngineLogger::clock = &core::DateTime::Now;
        LogsManager::SetAllLevels(std::nullopt);
    }

    // Installs into the fixture's container with the given channels standing for the template's.
    // An empty list leaves every standard channel to the defaults.
    HV::DI::LoggersInstaller* Install(std::vector<ChannelOptions> channels = {}) {
        auto* object = engine::GameObject::Create("Loggers");
        object->SetActive(false);
        auto* installer = object->AddComponent<HV::DI::LoggersInstaller>();
        installer->m_channels = std::move(channels);
        installer->InstallInto(container);
        return installer;
    }
    // Dereferences what it resolves, so Install must have run first.
    LogsManager& Manager() { return *container.Resolve<LogsManager>(); }
};

TEST_F(LoggersTest, WithoutTemplateEveryStandardChannelIsBoundWithItsDefaults) {
    Install();
    std::vector<std::string> names;
    for (const ChannelOptions& channel : Manager().Channels())
        names.push_back(channel.name);
    EXPECT_EQ(names, StandardChannels);
    for (const std::string& name : StandardChannels) {
        // Level and colour are read from the concrete logger. The assertion below ends the test
        // before a failed cast is dereferenced.
        auto* logger = dynamic_cast<EngineLogger*>(container.Resolve<ILogger>(name));
        ASSERT_NE(logger, nullptr) << name;
        // Two channels start quieter than the rest: http and gameData at Error, the other fifteen
        // at Warning.
        EXPECT_EQ(logger->Level(), name == "http" || name == "gameData" ? LogLevel::Error : LogLevel::Warning)
            << name;
        EXPECT_TRUE(logger->UseColor()) << name;
    }
    EXPECT_EQ(dynamic_cast<EngineLogger*>(container.Resolve<ILogger>("http"))->Color(), "D28737");
    EXPECT_EQ(dynamic_cast<EngineLogger*>(container.Resolve<ILogger>("gameData"))->Color(), "FF00FF");
    EXPECT_EQ(container.Resolve<ILogger>("chat"), container.Resolve<ILogger>("chat")) << "made once and kept";
    EXPECT_NE(container.Resolve<ILogger>("chat"), container.Resolve<ILogger>("bank"));
    EXPECT_EQ(Manager().GetChannel("nowhere"), nullptr);
}

TEST_F(LoggersTest, ChannelAtErrorWritesOnlyErrorsPrefixedWithTheLocalTime) {
    Install();
    ILogger& http = *container.Resolve<ILogger>("http");
    EXPECT_FALSE(http.IsWarningEnabled());
    EXPECT_TRUE(http.IsErrorEnabled());
    // The first three calls lie below Error and are dropped, so the error has to be the only line
    // captured.
    http.Verbose("v");
    http.Log("l");
    http.Warning("w");
    http.Error("request failed");
    // An assertion rather than an expectation, because the lines after it index into the list.
    ASSERT_EQ(log.Lines().size(), 1U) << log.Text();
    EXPECT_EQ(log.Lines()[0].type, LogType::Error);
    EXPECT_EQ(log.Lines()[0].message, "<09:05:03> request failed");
}

TEST_F(LoggersTest, LevelsGoToTheirEngineLogsAndParametersAreFormatted) {
    Install();
    // At its default, Warning, the channel would drop the first two of the four calls below.
    Manager().GetChannel("input")->level.SetValue(LogLevel::Verbose);
    ILogger& input = *container.Resolve<ILogger>("input");
    input.Verbose("{0} of {1}", 3, "keys");
    input.Log("log");
    input.Warning("warn {0}", 1.5);
    input.Error("err");
    ASSERT_EQ(log.Lines().size(), 4U) << log.Text();
    EXPECT_EQ(log.Lines()[0].message, "<09:05:03> 3 of keys");
    // Verbose and Log both arrive as LogType::Log, so the type alone does not tell them apart.
    EXPECT_EQ(log.Lines()[0].type, LogType::Log);
    EXPECT_EQ(log.Lines()[1].type, LogType::Log);
    EXPECT_EQ(log.Lines()[2].message, "<09:05:03> warn 1.5");
    EXPECT_EQ(log.Lines()[2].type, LogType::Warning);
    EXPECT_EQ(log.Lines()[3].type, LogType::Error);
}

TEST_F(LoggersTest, LevelChangedAtRunTimeAppliesToTheNextLine) {
    Install();
    // Resolved once, before the level changes, so a logger that kept its starting level would fail
    // this test.
    ILogger& chat = *container.Resolve<ILogger>("chat");
    chat.Verbose("dropped");
    EXPECT_TRUE(log.Lines().empty());

    Manager().GetChannel("chat")->level.SetValue(LogLevel::Verbose);
    EXPECT_TRUE(chat.IsVerboseEnabled());
    chat.Verbose("shown");
    EXPECT_TRUE(log.Contains(LogType::Log, "<09:05:03> shown"));

    Manager().GetChannel("chat")->level.SetValue(LogLevel::Disable);
    // Removes the line "shown", which would otherwise fail the emptiness check below.
    log.Clear();
    chat.Error("silenced");
    EXPECT_FALSE(chat.IsErrorEnabled());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LoggersTest, TemplateChannelsKeepTheirValuesAndTheMissingOnesAreAdded) {
    // The template is written before ProjectContext::Instance is called, so that the context can
    // be built from it.
    engine::testing::TempContent content;
    content.Write("resources/ProjectContext.json", R"({"name": "ProjectContext", "components": [
        {"type": "ProjectContext"},
        {"type": "LoggersInstaller", "fields": {"m_channels": [{"name": "http", "level": 100}]}}]})");
    engine::di::Container& project = *engine::di::ProjectContext::Instance().container();
    auto* manager = project.Resolve<LogsManager>();
    ASSERT_NE(manager, nullptr);
    // The http channel of the template is not added a second time, so the total stays at
    // seventeen.
    ASSERT_EQ(manager->Channels().size(), StandardChannels.size());
    EXPECT_EQ(manager->Channels()[0].name, "http");
    EXPECT_EQ(manager->GetChannel("http")->level.Value(), LogLevel::Verbose);
    EXPECT_EQ(manager->GetChannel("gameData")->level.Value(), LogLevel::Error);
    EXPECT_EQ(manager->GetChannel("buffs")->level.Value(), LogLevel::Warning);
    EXPECT_TRUE(project.Resolve<ILogger>("http")->IsVerboseEnabled());
    // The template does not name scenes, so it has its default, Warning, at which Log is off.
    EXPECT_FALSE(project.Resolve<ILogger>("scenes")->IsLogEnabled());
}

TEST_F(LoggersTest, OneLevelForEveryChannelOfTheRun) {
    Install();
    LogsManager::SetAllLevels(LogLevel::Verbose);
    EXPECT_TRUE(container.Resolve<ILogger>("http")->IsVerboseEnabled()) << "channels that exist";

    // This manager is made after the call, so it gets the level in its constructor, not from the
    // loop over live managers.
    engine::di::Container later;
    auto* object = engine::GameObject::Create("Later");
    object->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(later);
    EXPECT_TRUE(later.Resolve<ILogger>("gameData")->IsVerboseEnabled()) << "and channels made later";

    LogsManager::SetAllLevels(std::nullopt);
    engine::di::Container afterwards;
    engine::GameObject::Create("Afterwards")
        ->AddComponent<HV::DI::LoggersInstaller>()
        ->InstallInto(afterwards);
    // With the run-wide level cleared, gameData is back at its own default, Error, at which
    // warnings are off.
    EXPECT_FALSE(afterwards.Resolve<ILogger>("gameData")->IsWarningEnabled());
    EXPECT_TRUE(container.Resolve<ILogger>("http")->IsVerboseEnabled()) << "existing channels keep the level";
}

TEST_F(LoggersTest, LevelNamesParse) {
    EXPECT_EQ(engine::EnumParse<LogLevel>("Verbose"), LogLevel::Verbose);
    EXPECT_EQ(engine::EnumParse<LogLevel>("Disable"), LogLevel::Disable);
    // An unknown name gives no value rather than some fallback level.
    EXPECT_EQ(engine::EnumParse<LogLevel>("Loud"), std::nullopt);
}

}  // namespace
