/*
 * Checks decoding and the address rule on plain values, and posting against a real HTTP server
 * that a fixture runs on loopback in its own thread. The server's handler records the form file it
 * receives and replies with `answer`, so a test sets `answer` before calling Post and reads
 * `received` after it returns.
 */
#include "tools/gameserver/WallUploads.h"

#include "tools/gameserver/TestPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <httplib.h>

namespace {

using namespace gameserver::wall_uploads;

using gameserver::testing_picture::Base64;
using gameserver::testing_picture::jpeg;

TEST(WallUploadsTest, OnlyABase64JpegWithinTheBoundIsAPicture) {
    EXPECT_EQ(Picture(Base64(jpeg)), jpeg);
    // In turn: no text, another format, one character beyond a whole encoding, characters outside
    // the alphabet, padding in the middle, and a picture of maxPictureBytes + 6 bytes.
    for (const std::string& refused : {std::string(), Base64("GIF89a not a jpeg"), Base64(jpeg) + "A",
                                       "!!" + Base64(jpeg).substr(2), Base64(jpeg).substr(0, 4) + "=" +
                                           Base64(jpeg).substr(5),
                                       Base64(std::string("\xFF\xD8", 2) + std::string(maxPictureBytes, 'x') +
                                              std::string("\xFF\xC0\xFF\xD9", 4))})
        EXPECT_FALSE(Picture(refused)) << refused.substr(0, 40);
}

TEST(WallUploadsTest, AnUploadAddressCountsOnlyOnTheConfiguredHost) {
    const std::string origin = "https://upload.vk.example";
    EXPECT_EQ(PathOnHost("https://upload.vk.example/upload.php?act=do_add&mid=42", origin),
              "/upload.php?act=do_add&mid=42");
    // These differ from the origin in host, scheme or port, lack a path, or carry a space or
    // fragment in it; one has the host's name only inside its path.
    for (const char* refused :
         {"https://upload.vk.example.attacker.example/x", "http://upload.vk.example/x", "https://upload.vk.example",
          "https://upload.vk.example:8443/x", "https://other.example/upload.vk.example/x",
          "https://upload.vk.example@attacker.example/x", "https://upload.vk.example/a b", "https://upload.vk.example/a#b",
          ""})
        EXPECT_FALSE(PathOnHost(refused, origin)) << refused;
    EXPECT_FALSE(PathOnHost("https://upload.vk.example/x", "")) << "no host configured takes nothing";
}

// An upload host on loopback that answers as it is told.
class WallUploadHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Post("/upload", [this](const httplib::Request& request, httplib::Response& response) {
            received = request.has_file("photo") ? request.get_file_value("photo").content : "";
            response.set_content(answer, "application/json");
        });
        // The system picks a free port, and binding before the thread starts makes the number
        // known here.
        port = host.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { host.listen_after_bind(); });
        // Holds the test back until the server loop runs, so that neither a post nor stop() comes
        // before it.
        while (!host.is_running())
        std::this_thread::yield();
    }
    void TearDown() override {
        // Ends listen_after_bind, without which join would wait forever.
        host.stop();
        thread.join();
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    httplib::Server host;
    std::thread thread;
    int port = 0;
    // `photo` is a string that itself holds JSON text.
    std::string answer = R"({"server":7,"photo":"[{\"photo\":\"p\"}]","hash":"h"})";
    std::string received;
};

TEST_F(WallUploadHostTest, ThePictureGoesToTheHostAndItsJsonAnswerComesBack) {
    std::string error;
    const std::optional<Json> reply = Post(Origin(), "/upload?mid=42", "photo", jpeg, error);
    ASSERT_TRUE(reply) << error;
    EXPECT_EQ((*reply)["hash"], "h");
    EXPECT_EQ(received, jpeg);
}

TEST_F(WallUploadHostTest, AnAnswerThatIsNoObjectOrTooLongIsRefused) {
    // The last one is a well-formed object of maxAnswerBytes + 8 bytes, so only its length can get
    // it refused.
    for (const std::string& bad : {std::string("[1]"), std::string("not json"),
                                   R"({"x":")" + std::string(maxAnswerBytes, 'a') + R"("})"}) {
        answer = bad;
        std::string error;
        EXPECT_FALSE(Post(Origin(), "/upload", "photo", jpeg, error)) << bad.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
    // Nothing is expected to listen on port 1, so this takes the path where no answer arrives at
    // all.
    std::string error;
    EXPECT_FALSE(Post("http://127.0.0.1:1", "/upload", "photo", jpeg, error));
    EXPECT_NE(error.find("did not answer"), std::string::npos) << error;
}

}  // namespace
