#include "engine/sdk/ServiceRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/base/ClientState.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/testing/TempFolder.h"

namespace engine::sdk {
namespace {

// Every call is kept and, once a file is asked for, written as one line of JSON, also a text that is not
// UTF-8 and calls added from another thread; the oldest calls go past the capacity.
TEST(ServiceRecordTest, CallsAreKeptAndWrittenOneLineEach) {
    testing::TempFolder folder;
    ServiceRecord record;
    std::string error;
    ASSERT_TRUE(record.WriteTo((folder.path() / "services.jsonl").string(), error)) << error;
    record.Add("analytics", "Event", {{"name", "Battle start"}, {"level", 3}});
    std::thread worker([&record] { record.Add("crash", "Ready"); });
    worker.join();
    record.Add("ads", "Show", {{"place", std::string("bad \xff byte")}});
    record.StopWriting();
    record.Add("ads", "Closed");

    EXPECT_EQ(record.Calls().size(), 4u);
    ASSERT_EQ(record.Calls("ads").size(), 2u);
    EXPECT_EQ(record.Calls("ads", "Closed").size(), 1u);
    EXPECT_EQ(record.Calls("analytics")[0].parameters["level"], 3);

    std::ifstream file(folder.path() / "services.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u) << "nothing after the file was closed";
    EXPECT_EQ(lines[0]["service"], "analytics");
    EXPECT_EQ(lines[0]["call"], "Event");
    EXPECT_EQ(lines[0]["parameters"]["name"], "Battle start");
    EXPECT_TRUE(lines[0].contains("time"));
    EXPECT_EQ(lines[1]["service"], "crash");
    EXPECT_TRUE(lines[2]["parameters"]["place"].get<std::string>().starts_with("bad "));

    for (size_t i = 0; i < ServiceRecord::kCapacity; ++i)
        record.Add("analytics", "Event", {{"index", i}});
    EXPECT_EQ(record.Calls().size(), ServiceRecord::kCapacity);
    EXPECT_EQ(record.Calls().front().parameters["index"], 0) << "the oldest went first";
}

TEST(ServiceRecordTest, AFolderThatIsNotThereIsRefusedWithItsReason) {
    ServiceRecord record;
    std::string error;
    EXPECT_FALSE(record.WriteTo("/nonexistent-folder/services.jsonl", error));
    EXPECT_FALSE(error.empty());
}

// The device id's answer comes on a thread of the service's own, which may still be on its way when the
// client that asked has ended: both calls are in that client's record when the request returns, and the
// thread touches nothing of the client's.
TEST(ServiceRecordTest, ADeviceIdAnswerIsRecordedForTheAskingClientBeforeItsThreadAnswers) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> answered{false};
    std::optional<MobileAnalytics> analytics;
    analytics.emplace();
    {
        ClientStates asking;
        ClientStatesScope scope{asking};
        analytics->RequestDeviceId([released, &answered](std::optional<std::string> id, const std::string&) {
            released.wait();
            answered = id && id->size() == 32;
        });
        ServiceRecord& record = ServiceRecord::Current();
        EXPECT_EQ(record.Calls(MobileAnalytics::SERVICE, "requestDeviceId").size(), 1u);
        const std::vector<ServiceCall> answers = record.Calls(MobileAnalytics::SERVICE, "deviceId");
        EXPECT_EQ(answers.size(), 1u);
        if (!answers.empty()) {
            EXPECT_EQ(answers[0].parameters["deviceId"].get<std::string>().size(), 32u);
        }
    }
    release.set_value();
    analytics.reset();
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace engine::sdk
