/*
 * Runs the avatar registry, the widget and the sprite script inside a test engine against a
 * loopback HTTP server that plays both the game server and the picture host. The fixture points
 * the HTTP manager at that server, and a test sets answers by path, asks for a picture, ticks the
 * engine until something is observable, then checks slots, sprites, log text and request counts.
 * Requests are answered on the server's own threads, so its answers and counters are shared under
 * a mutex. A kept record holds its atlas slot, so how long a test keeps an outcome decides which
 * slot the next player gets.
 */
#include "game/social/Avatar.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/social/AvatarRegistry.h"
#include "game/social/SocialService.h"
#include "game/social/SocialServiceForTests.h"
#include "game/social/SocialSettings.h"
#include "game/ui/PlayerStateVisualizer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/socialserver/SocialServer.h"

namespace {

using engine::GameObject;
using engine::LogType;
using SocialNetworks::Avatars::IAvatarRecord;
using SocialNetworks::Avatars::Registry;

// A file that cannot be opened gives an empty string and no error, so a wrong content directory
// shows up later, as a picture that fails to load.
std::string ContentPicture(const std::string& name) {
    const char* root = std::getenv("DEEPREIGN_CONTENT_DIR");
    std::ifstream in(std::filesystem::path(root ? root : "content") / "social" / "avatars" / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The game server's picture addresses and the pictures, on a free loopback port; what it answers is set per
// path, and it counts the requests of each path.
class PictureServer {
public:
    // The handler is registered and the port bound before the thread starts, so Url() already has
    // the real port once the constructor returns.
    PictureServer() {
        // One request a connection, so that stopping waits for no idle one.
        server.set_keep_alive_max_count(1);
        // One pattern catches every GET path. The handler runs on the server's threads while the
        // test changes answers and reads counters, hence the lock over the whole body.
        server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // Counted before the lookup, so a path with no answer set still shows that it was
            // asked, although it gets 404.
            ++hits[req.path];
            auto it = answers.find(req.path);
            if (it == answers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/octet-stream");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Listening begins on the other thread; this waits for it in 1 ms sleeps, at most 10,000
        // of them, so that a test does not start against a server that is not up yet.
        for (int i = 0; i < 10'000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping makes the listening call return, and the join then has to finish before the members
    // go: the handler uses the mutex and both maps, and destroying a joinable thread ends the
    // process.
    ~PictureServer() {
        server.stop();
        thread.join();
    }
    // The path must bring its own leading slash; without one the result is the bare server
    // address, as the HTTP manager is given.
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Replaces an earlier answer for the path, also while the server is running; a test can thus
    // reuse one path for several cases.
    void Answer(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex);
        answers[path] = {status, std::move(body)};
    }
    // The uid's address answers with a picture address here, which answers with `picture`.
    void Picture(const std::string& network, const std::string& uid, std::string picture, int status = 200) {
        // For "vk" and "1001" the address is asked at /billing/vk/avatar/1001 and names
        // /pictures/vk_1001.png. The status applies to the picture alone; the address is answered
        // with 200.
        const std::string picturePath = "/pictures/" + network + "_" + uid + ".png";
        Answer("/billing/" + network + "/avatar/" + uid, 200, Url(picturePath));
        Answer(picturePath, status, std::move(picture));
    }
    // A path never asked for reads as 0, and the lookup adds it to the map with that count.
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex);
        return hits[path];
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> answers;
    std::map<std::string, int> hits;
};

// Shared by the test and the registry's callback, so an answer that comes after the test has
// dropped its own pointer still writes to a living object. The count tells "not answered yet" from
// "answered with failure".
struct Outcome {
    int calls = 0;
    bool success = false;
    std::shared_ptr<IAvatarRecord> record;
};

// Members are built in the order declared and destroyed in reverse: the scope needs the device
// states before it, and the picture server stops before the engine goes.
class AvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        Http::Manager::SetCurrentServer(server.Url());
    }
    // The manager's server setting outlives a single test, so it is reset here, while the
    // fixture's own server still exists.
    void TearDown() override { Http::Manager::ResetForTests(); }

    // Asks the registry and keeps what it answers; the record then holds the slot.
    std::shared_ptr<Outcome> Ask(SocialPlatform platform, const std::string& uid) {
        auto outcome = std::make_shared<Outcome>();
        // The callback may run before GetAvatar returns, which is how a picture already in the
        // atlas is answered; the outcome therefore exists before the request is made.
        Registry::Instance()->GetAvatar(platform, uid, [outcome](bool success, std::shared_ptr<IAvatarRecord> rec) {
            ++outcome->calls;
            outcome->success = success;
            outcome->record = std::move(rec);
        });
        return outcome;
    }
    // Ends on a refusal as well as on success, since it looks at the number of calls; callers
    // check the success flag themselves.
    bool Wait(const std::shared_ptr<Outcome>& outcome) {
        return t.TickUntil([&] { return outcome->calls > 0; }, 3000);
    }

    // A widget as the scenes hold it: the unknown picture and the picture as two sprites under it.
    Avatar* MakeWidget() {
        GameObject* object = GameObject::Create("avatar");
        GameObject* unknown = GameObject::Create("unknown", object->transform());
        GameObject* picture = GameObject::Create("picture", object->transform());
        Avatar* avatar = object->AddComponent<Avatar>();
        avatar->unknownAvatarSprite = unknown->AddComponent<engine::ui::Sprite>();
        avatar->avatarTexture = picture->AddComponent<engine::ui::Sprite>();
        // The picture starts hidden and the unknown picture visible, so a test that later sees the
        // picture has seen the widget switch both.
        picture->SetActive(false);
        return avatar;
    }
    // Both halves are needed: a widget showing the two sprites at once does not count as showing
    // the picture.
    static bool ShowsPicture(const Avatar& avatar) {
        return avatar.AvatarSprite()->gameObject()->activeSelf() &&
               !avatar.UnknownAvatarSprite()->gameObject()->activeSelf();
    }

    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    PictureServer server;
    const std::string picture = ContentPicture("vk_1001.png");
};

// No answers are set, so the server gives 404 to each address request. That makes every case fail
// in the same way while the hit counter still proves which path was asked.
TEST_F(AvatarTest, EachNetworkAsksItsOwnAddressAndTheOthersAskNone) {
    const std::pair<SocialPlatform, std::string> cases[] = {
        {SocialPlatform::Facebook, "/billing/fb/avatar/"},
        {SocialPlatform::Vkontakte, "/billing/vk/avatar/"},
        {SocialPlatform::Odnoklassniki, "/billing/ok/avatar/"},
        {SocialPlatform::Mail, "/billing/mailru/avatar/"},
        {SocialPlatform::Undefined, ""},
    };
    for (const auto& [platform, path] : cases) {
        EXPECT_EQ(SocialNetworks::Avatars::AvatarPath(platform), path);
        // The same uid is used for every network, so a request can be told apart by its path
        // alone.
        auto outcome = Ask(platform, "77");
        ASSERT_TRUE(Wait(outcome)) << path;
        EXPECT_FALSE(outcome->success) << path;
        if (!path.empty()) {
            EXPECT_EQ(server.Hits(path + "77"), 1) << path;
        }
    }
    // A player with no network leaves his slot free for the next one.
    for (const auto& slot : Registry::Instance()->Slots())
        EXPECT_FALSE(slot.uid.has_value()) << slot.name;
}

TEST_F(AvatarTest, OnePictureIsFetchedOnceForEveryoneWhoAsksAndThenServedFromTheAtlas) {
    server.Picture("vk", "1001", picture);
    auto first = Ask(SocialPlatform::Vkontakte, "1001");
    auto second = Ask(SocialPlatform::Vkontakte, "1001");
    // Both requests were made without a tick between them, so the second one comes while the first
    // is still under way and has to join it.
    ASSERT_TRUE(t.TickUntil([&] { return first->calls > 0 && second->calls > 0; }, 3000));
    EXPECT_TRUE(first->success);
    EXPECT_TRUE(second->success);
    // The same object, not an equal one: while somebody holds a slot's record, the slot hands out
    // that record again.
    EXPECT_EQ(first->record, second->record);
    EXPECT_EQ(server.Hits("/billing/vk/avatar/1001"), 1);
    EXPECT_EQ(server.Hits("/pictures/vk_1001.png"), 1);

    // Held: answered at once, from the atlas.
    auto third = Ask(SocialPlatform::Vkontakte, "1001");
    // No tick has passed since the request, so the callback must have run inside GetAvatar.
    EXPECT_EQ(third->calls, 1);
    EXPECT_TRUE(third->success);
    EXPECT_EQ(server.Hits("/pictures/vk_1001.png"), 1);
    // The same uid of another network is another player.
    auto other = Ask(SocialPlatform::Odnoklassniki, "1001");
    // Still unanswered at this point: a match on the uid alone would have called back at once, as
    // it did for the third request.
    EXPECT_EQ(other->calls, 0);
    EXPECT_TRUE(log.Contains("[Avatars] Loaded the avatar " + server.Url("/pictures/vk_1001.png"))) << log.Text();
}

TEST_F(AvatarTest, APictureIsShrunkIntoTheHighestFreeSlotOfTheAtlas) {
    // Hides the fixture's picture: this one is 100 pixels wide, as checked below, so it has to be
    // scaled to fit a slot.
    const std::string picture = ContentPicture("fb_9001.png");
    server.Picture("vk", "1001", picture);
    auto outcome = Ask(SocialPlatform::Vkontakte, "1001");
    ASSERT_TRUE(Wait(outcome));
    ASSERT_TRUE(outcome->success);
    Registry* registry = Registry::Instance();
    // An atlas of 512 holds 512 / 50 = 10 whole slots a side, 100 in all with indexes 0 to 99, and
    // the first picture takes the last of them.
    EXPECT_EQ(outcome->record->Index(), 99);
    EXPECT_EQ(outcome->record->Collection(), registry->Collection());
    const engine::ui::SpriteDefinition* sprite = registry->Collection()->Definition(99);
    ASSERT_NE(sprite, nullptr);
    // Names count from one while positions count from zero, so slot (9, 9) is "10_10" and its
    // region begins at 9 * 50 = 450.
    EXPECT_EQ(sprite->name, "10_10");
    ASSERT_TRUE(sprite->region.has_value());
    EXPECT_EQ(sprite->region->x, 450);
    EXPECT_EQ(sprite->region->y, 450);

    // Slot (9, 9) lies at the atlas's bottom-right in texture pixels, which count from the bottom.
    auto source = engine::Texture2D::FromPng("source", picture);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->width(), 100);
    // Compared with the scaler's own result instead of the source, so this test checks where the
    // pixels land and not how good the scaling is.
    auto scaled = SocialNetworks::Avatars::ScaleTexture(*source, 50);
    ASSERT_NE(scaled, nullptr);
    const engine::Texture2D* atlas = registry->Atlas();
    // Two opposite corners and a point off the diagonal, so a shifted or mirrored copy has little
    // chance to match.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{25, 10}, std::pair{49, 49}}) {
        const engine::Color want = scaled->GetPixel(x, y);
        // The vertical start is 512 - 50 - 450 = 12, so picture pixel (0, 0) is read at (450, 12)
        // and (49, 49) at (499, 61).
        const engine::Color got = atlas->GetPixel(450 + x, 512 - 50 - 9 * 50 + y);
        EXPECT_NEAR(got.r, want.r, 0.01) << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 0.01) << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 0.01) << x << "," << y;
    }
    EXPECT_TRUE(log.Contains("100x100 scaled to 50x50")) << log.Text();
}

TEST_F(AvatarTest, AFailedOversizeOrForeignAnswerKeepsTheUnknownPicture) {
    struct Case {
        const char* name;
        int addressStatus;
        std::string address;
        int pictureStatus;
        std::string body;
        std::string logged;
    };
    const std::string pictureUrl = server.Url("/pictures/p.png");
    // The long address passes the limit of 4096 bytes with its 5000 added characters. In the last
    // case the padding alone equals the picture limit, so the PNG in front of it takes the body
    // over.
    const Case cases[] = {
        {"address refused", 500, "", 200, picture, "Getting avatar URL "},
        {"address too long", 200, pictureUrl + std::string(5000, 'x'), 200, picture, "the answer is too long"},
        {"picture missing", 200, pictureUrl, 404, "", "Downloading " + pictureUrl + " failed: "},
        {"picture empty", 200, pictureUrl, 200, "", "failed: no body."},
        {"not a PNG", 200, pictureUrl, 200, "GIF89a not a png", "no PNG"},
        {"picture too large", 200, pictureUrl, 200, picture + std::string(SocialNetworks::Avatars::DownloadTask::kMaxPictureBytes, '\0'),
         "Downloading " + pictureUrl + " failed: "},
    };
    // A new uid for each case keeps the address counters apart and stops one case from meeting the
    // slot of another.
    int uid = 1;
    for (const Case& c : cases) {
        const std::string id = std::to_string(uid++);
        server.Answer("/billing/vk/avatar/" + id, c.addressStatus, c.address);
        server.Answer("/pictures/p.png", c.pictureStatus, c.body);
        Avatar* avatar = MakeWidget();
        avatar->Init(HV::Models::Player(SocialPlatform::Vkontakte, id));
        avatar->DownloadAvatar();
        ASSERT_TRUE(t.TickUntil([&] { return server.Hits("/billing/vk/avatar/" + id) > 0; }, 3000)) << c.name;
        // A failure changes nothing on the widget that could be waited for, so a fixed number of
        // ticks gives the answer time to arrive and be refused.
        t.Tick(120);
        EXPECT_FALSE(avatar->HasPicture()) << c.name;
        EXPECT_FALSE(ShowsPicture(*avatar)) << c.name;
        EXPECT_TRUE(avatar->UnknownAvatarSprite()->gameObject()->activeSelf()) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Text();
        for (const auto& slot : Registry::Instance()->Slots())
            EXPECT_NE(slot.uid, std::optional<std::string>(id)) << c.name;
    }
}

TEST_F(AvatarTest, TheWidgetShowsItsPlayersPictureAndNotAnEarlierPlayers) {
    server.Picture("vk", "1001", picture);
    server.Picture("ok", "5001", picture);
    Avatar* avatar = MakeWidget();
    avatar->Init(HV::Models::Player(SocialPlatform::Vkontakte, "1001"));
    avatar->DownloadAvatar();
    // A list row is bound to another player before the first picture arrives.
    avatar->Init(HV::Models::Player(SocialPlatform::Odnoklassniki, "5001"));
    // Waits until the first picture has been requested and then ticks on, so its answer can reach
    // the registry while the widget is already bound to the second player.
    ASSERT_TRUE(t.TickUntil([&] { return server.Hits("/pictures/vk_1001.png") > 0; }, 3000));
    t.Tick(60);
    // The second player's picture has not been asked for yet, so a picture shown here could only
    // be the first player's.
    EXPECT_FALSE(avatar->HasPicture());
    avatar->DownloadAvatar();
    ASSERT_TRUE(t.TickUntil([&] { return avatar->HasPicture(); }, 3000));
    EXPECT_TRUE(ShowsPicture(*avatar));
    EXPECT_EQ(avatar->AvatarSprite()->collectionName(), Registry::kCollectionName);
    // The first picture's slot was held by nobody once it arrived, so the second took it over.
    EXPECT_EQ(avatar->AvatarSprite()->spriteName(), "10_10");

    // A player without a network asks nothing and keeps the unknown picture.
    Avatar* none = MakeWidget();
    none->Init(HV::Models::Player(5, "Nobody"));
    none->DownloadAvatar();
    EXPECT_FALSE(none->HasPicture());
    EXPECT_TRUE(none->UnknownAvatarSprite()->gameObject()->activeSelf());
}

TEST_F(AvatarTest, AFullAtlasRefusesANewPlayerUntilItsHoldersAreGone) {
    // One picture more than the atlas has slots: uids 0 to 99 fill it and uid 100 is the one
    // refused.
    for (int i = 0; i < 101; ++i)
        server.Picture("vk", std::to_string(i), picture);
    // Keeping the outcomes keeps their records alive, and with them all 100 slots in use.
    std::vector<std::shared_ptr<Outcome>> held;
    for (int i = 0; i < 100; ++i)
        held.push_back(Ask(SocialPlatform::Vkontakte, std::to_string(i)));
    ASSERT_TRUE(t.TickUntil(
        [&] { return std::all_of(held.begin(), held.end(), [](const auto& o) { return o->calls > 0; }); }, 20000));
    auto refused = Ask(SocialPlatform::Vkontakte, "100");
    // Refused inside the call, with no tick and a null record, because there is no slot a record
    // could describe.
    EXPECT_EQ(refused->calls, 1);
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(refused->record, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Avatars atlas overload"));

    // Dropping the outcomes releases the records, and the slots' weak links expire. The pictures
    // stay in the atlas, but their slots can be taken again, beginning with 99.
    held.clear();
    auto later = Ask(SocialPlatform::Vkontakte, "100");
    ASSERT_TRUE(Wait(later));
    EXPECT_TRUE(later->success);
    EXPECT_EQ(later->record->Index(), 99);
}

TEST_F(AvatarTest, ASpriteAvatarPaintsItsUidOnTheSpriteOfItsObject) {
    server.Picture("ok", "5001", picture);
    auto* none = GameObject::Create("none")->AddComponent<SocialNetworks::Avatars::SpriteAvatar>();
    none->LoadAvatar();
    EXPECT_EQ(none->Sprite(), nullptr) << "no network, no request and no sprite";

    auto* avatar = GameObject::Create("sprite avatar")->AddComponent<SocialNetworks::Avatars::SpriteAvatar>();
    avatar->LoadAvatar(SocialPlatform::Odnoklassniki, "5001");
    EXPECT_TRUE(log.Contains("SpriteAvatar - Missing sprite object. Creating."));
    ASSERT_NE(avatar->Sprite(), nullptr);
    // The sprite exists before its picture does, so the test waits for the slot's name to appear
    // on it.
    ASSERT_TRUE(t.TickUntil([&] { return avatar->Sprite()->spriteName() == "10_10"; }, 3000)) << log.Text();
    EXPECT_EQ(avatar->Sprite()->collectionName(), Registry::kCollectionName);
}

TEST_F(AvatarTest, TheLookShowsTheOwnPlayerOnlineAndVipAndOthersByTheirActivity) {
    Avatar* avatar = MakeWidget();
    auto* look = avatar->gameObject()->AddComponent<PlayerStateVisualizer>();
    avatar->playerStateVisualizer = look;
    // The profile id decides who counts as the own player: id 42 below matches it, id 7 does not.
    ProfileInfo::profileId = 42;
    ProfileInfo::SetIsPlayerVIP(false);
    avatar->Init(HV::Models::Player(42, "Me"));
    EXPECT_EQ(static_cast<int>(look->PlayerState()), 5);
    ProfileInfo::SetIsPlayerVIP(true);
    // The look follows the VIP change without a second Init, and the value rises by 16, from 5 to
    // 21.
    EXPECT_EQ(static_cast<int>(look->PlayerState()), 21);

    HV::Models::Player other(7, "Other");
    other.SetIsVip(true);
    avatar->Init(other);
    // 17 is the same 16 for VIP plus 1; the own player's 21 has 4 more.
    EXPECT_EQ(static_cast<int>(look->PlayerState()), 17);
    other.SetLastActivityTimestamp(1);
    avatar->Init(other);
    EXPECT_EQ(static_cast<int>(look->PlayerState()), 16 + 1 + 8);
}

using social::testing::FakeNetwork;

TEST_F(AvatarTest, TheOwnPictureFollowsTheLoginThroughTheGameServerAndTheNetwork) {
    socialserver::SocialServer social;
    std::string error;
    ASSERT_TRUE(social.Start(error)) << error;
    gameserver::LocalServer game;
    ASSERT_TRUE(game.Start({.socialServer = social.Url()}, error)) << error;
    // Replaces the address set by SetUp, so this test goes through the real local game server,
    // which was started second because it needs the social server's address.
    Http::Manager::SetCurrentServer(game.Url());

    GameObject* ownerObject = GameObject::Create("SocialSettings");
    FakeNetwork* network = ownerObject->AddComponent<FakeNetwork>();
    // The network gets its state before SocialSettings joins it on the same object and before the
    // first tick runs either of them.
    network->initialized = true;
    network->uid = "1001";
    network->token.clear();
    ownerObject->AddComponent<SocialSettings>();
    t.Tick();
    Avatar* avatar = MakeWidget();
    avatar->gameObject()->AddComponent<ShowAvatar>()->avatar = avatar;
    t.Tick();
    EXPECT_FALSE(avatar->HasPicture());
    EXPECT_TRUE(avatar->UnknownAvatarSprite()->gameObject()->activeSelf());

    network->ReportLogin();
    ASSERT_TRUE(t.TickUntil([&] { return avatar->HasPicture(); }, 3000)) << log.Text();
    EXPECT_TRUE(ShowsPicture(*avatar));
    // The address comes from the game server but points at the social server, so this line shows
    // that both took part.
    EXPECT_TRUE(log.Contains("[Avatars] Loaded the avatar " + social.Url() + "/avatars/vk/1001.png")) << log.Text();

    network->ReportLogout();
    t.Tick();
    EXPECT_TRUE(avatar->UnknownAvatarSprite()->gameObject()->activeSelf());
    EXPECT_FALSE(avatar->AvatarSprite()->gameObject()->activeSelf());
}

}  // namespace
