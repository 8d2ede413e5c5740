#include "engine/sdk/ServiceRecord.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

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

}  // namespace
}  // namespace engine::sdk
