/*
 * Sends a photo over real loopback HTTP: VKManager posts it to a local game server, which passes
 * it to an httplib host in the role of VK's upload server, while a scripted page answers the API
 * calls. SetUp has to bring up the host before the game server, which is given the host's origin.
 * The host handles requests on its own thread, so the bytes it receives are guarded by a mutex.
 * Upload ticks the engine until one of the two outcome texts is set.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/PageScript.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/net/HttpManager.h"
#include "game/social/ScriptedPage.h"
#include "game/social/VKManager.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;
using engine::sdk::PageScript;

// A VK page client on the stand-in game server, whose VK upload host is a loopback server of the test.
class VKManagerUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Http::Manager::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        PageScript::ResetForTests();
        host.Post("/upload.php", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            received = request.has_file("photo") ? request.get_file_value("photo").content : "";
            // The photo value is itself JSON text inside a string, so the test can check that it
            // reaches the save call with its inner quotes kept.
            response.set_content(R"({"server":7,"photo":"[{\"photo\":\"p1\"}]","hash":"h1"})", "application/json");
        });
        // The system picks a free port, so the origin is known only after the bind.
        const int port = host.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { host.listen_after_bind(); });
        // Waits until the host is listening, so that no upload can come before it.
        while (!host.is_running())
            std::this_thread::yield();
        origin = "http://127.0.0.1:" + std::to_string(port);
        std::string error;
        ASSERT_TRUE(server.Start({.vkUploadHost = origin}, error)) << error;

        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        // The container is filled before the HTTP manager is injected from it.
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());

        PageScript::SetPageAddress("https://vk.example/app?viewer_id=42&access_token=tok");
        page = GameObject::Create("Page")->AddComponent<ScriptedPage>();
        page->answers["photos.saveWallPhoto"] = R"({"response":[{"id":9,"owner_id":42}]})";
        vk = GameObject::Create("VKManager")->AddComponent<VKManager>();
        // Reads the access token and viewer id now, so an upload does not depend on Init having
        // run.
        vk->GetUrlVars();
        picture = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGB24, false);
    }
    void TearDown() override {
        // Stopping the host makes listen_after_bind return; without that the join would wait
        // forever.
        host.stop();
        thread.join();
        Http::Manager::ResetForTests();
        Dispatcher::ResetForTests();
        PageScript::ResetForTests();
    }
    // Runs the upload until it tells its outcome; transfers take real time, which frames do not measure.
    void Upload() {
        vk->StartCoroutine(vk->UploadImage(picture.get(), [this](const std::string& text) { success = text; },
                                           [this](const std::string& text) { failure = text; }));
        // The bound ends the loop if neither callback comes; both texts then stay empty and the
        // test's expectation fails. The yield gives the server threads time to run.
        for (long i = 0; i < 5'000'000 && success.empty() && failure.empty(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
    }
    // Returns a copy made under the lock, because the handler writes the text on the host's
    // thread.
    std::string Received() {
        std::lock_guard lock(mutex);
        return received;
    }

    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    httplib::Server host;
    std::thread thread;
    std::mutex mutex;
    std::string received;
    std::string origin;
    gameserver::LocalServer server;
    engine::di::Container container;
    ScriptedPage* page = nullptr;
    VKManager* vk = nullptr;
    std::unique_ptr<engine::Texture2D> picture;
    std::string success;
    std::string failure;
};

TEST_F(VKManagerUploadTest, APhotoGoesThroughTheGameServerToTheUploadHostAndIsSaved) {
    // The address uses the same origin that SetUp gave the game server as vkUploadHost; path and
    // query are kept for the post.
    page->answers["photos.getWallUploadServer"] = R"({"response":{"upload_url":")" + origin + R"(/upload.php?mid=42"}})";
    Upload();
    EXPECT_EQ(success, R"({"response":[{"id":9,"owner_id":42}]})") << failure;
    // FF D8 are the opening bytes of a JPEG file, so the picture was encoded on the way rather
    // than sent as raw pixels.
    EXPECT_TRUE(Received().starts_with("\xFF\xD8")) << "the host got the JPEG";
    const std::string calls = [] {
        std::string all;
        for (const auto& call : PageScript::Calls())
            all += call.parameters;
        return all;
    }();
    // Call parameters are JSON text, hence the escaped quotes in the text searched for.
    EXPECT_NE(calls.find(R"("photo":"[{\"photo\":\"p1\"}]")"), std::string::npos) << "the save names the host's photo";
}

// Port 9 is not the port of the configured upload host. The transfer brings no reply, so
// uploadResponse stays empty, the save is skipped and the failure callback runs.
TEST_F(VKManagerUploadTest, AnUploadAddressOffTheNetworksHostPostsNothing) {
    page->answers["photos.getWallUploadServer"] = R"({"response":{"upload_url":"http://127.0.0.1:9/upload.php"}})";
    Upload();
    EXPECT_EQ(failure, "Error uploading photo");
    EXPECT_TRUE(Received().empty());
}

}  // namespace
