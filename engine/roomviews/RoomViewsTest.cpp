/*
 * Runs several simulated devices against one test server and checks what each of them sees of the
 * others' remote calls, instantiated objects and state streams. A fixture joins devices to one
 * room, lets code act as a chosen device, and moves time on by lockstep frames, so a test acts on
 * one device, runs frames, then looks at another. What arrives is recorded by a probe component
 * beside each root view, and tests read its lists afterwards. Several tests raise room events
 * directly, going round the sending methods, to see what the receivers accept. The last two tests
 * need no room and check the reading side of a stream alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomsTestSupport.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/roomviews/TransformView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"

namespace engine::rooms {
namespace {

using engine::testing::LogCapture;
using testing_support::TestServer;
using testing_support::Transport;

// What a networked component of a test sees: its calls, its making, and the state it reads.
class Probe : public Script, public IOnInstantiate, public IStreamObserver {
public:
    // One run of the Hit method. The handler gets its arguments by reference, so they are copied
    // here for the test to compare some frames later.
    struct Call {
        int sender;
        Array args;
        std::int32_t timestamp;
    };

    // The view must already be on the object, because its pointer is used here without a check.
    // That is why objects and scenes in these tests list the NetworkView before the probe.
    void Awake() override {
        NetworkView* view = GetComponent<NetworkView>();
        view->RegisterRpc("Hit", [this](const Array& args, const MessageInfo& info) {
            calls.push_back({info.Sender, args, info.Timestamp});
            EXPECT_EQ(info.View, GetComponent<NetworkView>());
        });
        view->AddObserved(*this);
    }

    void OnNetworkInstantiate(const MessageInfo& info) override {
        made.push_back(info);
        // Taken inside the callback, not later, so it shows whether the view already knew its
        // owner when the object was told of its making.
        mineWhenMade = info.View->IsMine();
    }

    // Called for both directions. The writer sends a counter that is raised first, so the values
    // run 1, 2, 3 and so on. A reader can thus tell order from the numbers, and both 0 and the
    // fallback -1 are values no probe sends.
    void OnSerializeView(Stream& stream, const MessageInfo& info) override {
        if (stream.IsWriting()) {
            stream.Send(++written);
            return;
        }
        EXPECT_EQ(info.View, GetComponent<NetworkView>());
        read.push_back(stream.Receive().AsInt(-1));
    }

    std::vector<Call> calls;
    std::vector<MessageInfo> made;
    bool mineWhenMade = false;
    std::int32_t written = 0;
    std::vector<std::int32_t> read;
};

// The name under which the JSON scenes below ask for this component; it has to match their "type"
// strings.
ENGINE_REGISTER_COMPONENT(Probe, "TestProbe");

// A player's device: its room client, its views and the template its instantiations copy.
struct Device {
    explicit Device(const std::string& nickName) : views(client) {
        client.SetNickName(nickName);
        client.ServiceEveryFrame();
        box = GameObject::Create("Box");
        box->AddComponent<NetworkView>();
        box->AddComponent<Probe>();
        // The child's view gives the box two views, so one instantiation uses two ids: with the
        // root at 1001 the turret gets 1002.
        GameObject* turret = GameObject::Create("Turret", box->transform());
        turret->AddComponent<NetworkView>();
        // The probe writes first, so the pose is read only if each observer reads on from the one before.
        tank = GameObject::Create("Tank");
        tank->AddComponent<NetworkView>();
        tank->AddComponent<Probe>();
        tank->AddComponent<TransformView>();
        // The resolver captures this device's address, so a Device must stay where it was built;
        // the fixture holds each one through a unique_ptr for that. An unknown name gives nullptr.
        views.SetTemplateResolver([this](const std::string& name) {
            return name == "Box" ? box : name == "Tank" ? tank : nullptr;
        });
    }

    int Actor() const { return client.LocalPlayer().ActorNumber(); }

    // Declared before the views, which are constructed from a reference to it and must be
    // destroyed first. Members are built in this order and destroyed in the reverse one.
    RoomClient client;
    RoomViews views;
    GameObject* box = nullptr;
    GameObject* tank = nullptr;
};

// Each test of this fixture runs once per transport. The index that Join returns names the same
// device in both the lockstep clients and the device list.
class RoomViewsTest : public ::testing::TestWithParam<Transport> {
protected:
    RoomViewsTest() : server(GetParam()) {}

    ~RoomViewsTest() override {
        // Takes devices down from the last to the first, each while acting as itself. The test
        // before the decrement keeps the unsigned index from wrapping: three devices give 2, 1, 0,
        // and an empty list gives no round.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] { devices[i].reset(); });
    }

    // A new device in the room; the devices act as themselves through As.
    std::size_t Join(const std::string& nickName) {
        // The client and the device must be added together, since As uses one index for both
        // lists.
        std::size_t index = clients.Add();
        devices.push_back(std::make_unique<Device>(nickName));
        Device& device = *devices.back();
        EXPECT_TRUE(server.Connect(device.client));
        EXPECT_TRUE(device.client.JoinOrCreateRoom("battle"));
        // The join completes only as frames run. This frame runs for the devices already in the
        // room too, so joining a device also moves the others on by one frame.
        Frames(1);
        EXPECT_TRUE(device.client.InRoom());
        return index;
    }

    // Runs the action with the chosen device current and passes it that device. Both
    // decltype(auto) returns hand the result on unchanged, so a reference stays a reference and a
    // void action works too.
    template <class Action>
    decltype(auto) As(std::size_t device, Action&& action) {
        return clients.As(device, [&]() -> decltype(auto) { return action(*devices[device]); });
    }

    // Frames in which messages travel: over the network, each frame first lets every message sent reach its
    // receivers.
    void Frames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // In one pass a device waits before those after it have had their turn; the second
            // pass has it wait again once they have.
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < devices.size(); ++i)
                    As(i, [](Device& d) { d.client.WaitForServer(std::chrono::seconds(5)); });
            }
            // A failed ASSERT leaves only this function, not the test that called it, so the
            // test's later checks still run.
            ASSERT_TRUE(clients.Tick());
        }
    }

    // Counts 60 frames to a second and adds a half so that the cast rounds to the nearest frame
    // instead of cutting off: 1 second gives 60 frames, 8.5 seconds give 510.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    // A view placed by hand with a fixed id, as scenes place theirs.
    static NetworkView* SceneView(int id) {
        GameObject* object = GameObject::Create("Scene view " + std::to_string(id));
        auto* view = object->AddComponent<NetworkView>();
        // The probe goes on before the id is set, so that Hit is registered by the time the view
        // takes its id and calls waiting for that id can run. The other way round a waiting call
        // could find a view without the method.
        object->AddComponent<Probe>();
        view->SetViewID(id);
        return view;
    }

    // The object must have a probe, since the pointer is followed unchecked. The turret inside a
    // box has a view but no probe.
    static Probe& ProbeOf(NetworkView* view) { return *view->GetComponent<Probe>(); }

    static std::vector<int> Senders(const Probe& probe) {
        std::vector<int> senders;
        for (const Probe::Call& call : probe.calls)
            senders.push_back(call.sender);
        return senders;
    }

    TestServer server;
    engine::testing::Lockstep clients;
    std::vector<std::unique_ptr<Device>> devices;
};

// What one target must do, seen from a caller who is not the master. The other player is the
// master, so the MasterClient target counts as reaching the others.
struct TargetCase {
    RpcTarget target;
    // Whether the call has run on the caller when RPC returns, before any frame.
    bool callerAtOnce;
    // Whether it has run on the caller after two frames. The count must then be exactly one, so a
    // call that ran at once must not run a second time when the server has handled it.
    bool callerOnceServed;
    bool othersRun;
    bool lateJoinerRuns;
};

TEST_P(RoomViewsTest, EachTargetReachesItsPlayersAndOnlyBufferedCallsReachLateJoiners) {
    const TargetCase cases[] = {
        {RpcTarget::All, true, true, true, false},
        {RpcTarget::Others, false, false, true, false},
        {RpcTarget::MasterClient, false, false, true, false},
        {RpcTarget::AllBuffered, true, true, true, true},
        {RpcTarget::OthersBuffered, false, false, true, true},
        {RpcTarget::AllViaServer, false, true, true, false},
        {RpcTarget::AllBufferedViaServer, false, true, true, true},
    };
    std::size_t master = Join("master");
    std::size_t caller = Join("caller");
    for (const TargetCase& c : cases) {
        // Each target gets an id of its own, for instance 10 for the target of value 0. Views and
        // buffered calls of earlier rounds stay in the room, and the separate ids keep them out of
        // this round's counts.
        int id = 10 + static_cast<int>(c.target);
        SCOPED_TRACE(id);
        NetworkView* atMaster = As(master, [&](Device&) { return SceneView(id); });
        NetworkView* atCaller = As(caller, [&](Device&) { return SceneView(id); });
        int callerActor = As(caller, [](Device& d) { return d.Actor(); });

        ASSERT_TRUE(As(caller, [&](Device&) { return atCaller->RPC("Hit", c.target, {Value(id)}); }));
        // No frame has run since the call, which is what tells All from AllViaServer: the first
        // has run here by now, the second has not.
        EXPECT_EQ(ProbeOf(atCaller).calls.size(), c.callerAtOnce ? 1u : 0u);
        Frames(2);
        EXPECT_EQ(ProbeOf(atCaller).calls.size(), c.callerOnceServed ? 1u : 0u);
        EXPECT_EQ(Senders(ProbeOf(atMaster)),
                  c.othersRun ? std::vector<int>{callerActor} : std::vector<int>{});
        if (!ProbeOf(atMaster).calls.empty()) {
            EXPECT_EQ(ProbeOf(atMaster).calls[0].args, (Array{Value(id)}));
        }

        // Joins after the call was sent and served, so whatever reaches its view can come only
        // from the room's buffer.
        std::size_t late = Join("late");
        NetworkView* atLate = As(late, [&](Device&) { return SceneView(id); });
        Frames(1);
        EXPECT_EQ(Senders(ProbeOf(atLate)),
                  c.lateJoinerRuns ? std::vector<int>{callerActor} : std::vector<int>{});
        // Leaves so that the next round starts with the master and the caller alone in the room.
        As(late, [](Device& d) { d.client.LeaveRoom(); });
    }
}

TEST_P(RoomViewsTest, CallsAndInstantiationsCarryTheSendersServerTime) {
    std::size_t sender = Join("sender");
    std::size_t receiver = Join("receiver");
    NetworkView* atReceiver = As(receiver, [](Device&) { return SceneView(6); });
    // A server just started reads 0 on its clock, which a lost time would read too.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::int32_t sent = As(sender, [](Device& d) {
        SceneView(6)->RPC("Hit", RpcTarget::Others, {});
        d.views.Instantiate("Box", Vector3(), Quaternion());
        // Read right after sending, in the same turn and with no frame between, so it stands for
        // the time at which both events were sent.
        return d.client.ServerTimestamp();
    });
    // The tolerance of 100 used below is under the 150 slept before sending, so a timestamp that
    // got lost and reads 0 falls outside it. With a sent time of 0 the comparison would prove
    // nothing.
    ASSERT_NE(sent, 0);
    Frames(2);
    ASSERT_EQ(ProbeOf(atReceiver).calls.size(), 1u);
    // The clocks agree up to a round trip and the few frames between.
    EXPECT_NEAR(ProbeOf(atReceiver).calls[0].timestamp, sent, 100);
    std::vector<Probe*> made = As(receiver, [](Device& d) {
        std::vector<Probe*> probes;
        // The scan covers the room's ids and those of actor 1, which end at 1999. Only a view
        // whose instantiation id is its own id counts, which picks the root of the box and passes
        // over the turret and the hand-placed view 6.
        for (int id = 1; id < 2000; ++id) {
            if (NetworkView* view = d.views.Find(id); view != nullptr && view->InstantiationId() == id)
                probes.push_back(&ProbeOf(view));
        }
        return probes;
    });
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->made.size(), 1u);
    EXPECT_NEAR(made[0]->made[0].Timestamp, sent, 100);
}

TEST_P(RoomViewsTest, TheMastersCallToTheMasterRunsAtOnceAndNowhereElse) {
    std::size_t master = Join("master");
    std::size_t other = Join("other");
    NetworkView* atMaster = As(master, [](Device&) { return SceneView(3); });
    NetworkView* atOther = As(other, [](Device&) { return SceneView(3); });
    ASSERT_TRUE(As(master, [&](Device&) { return atMaster->RPC("Hit", RpcTarget::MasterClient, {}); }));
    // Already run before any frame, since the caller is itself the target.
    EXPECT_EQ(ProbeOf(atMaster).calls.size(), 1u);
    Frames(2);
    // Still one after the frames: the call has not come back through the server to run again.
    EXPECT_EQ(ProbeOf(atMaster).calls.size(), 1u);
    EXPECT_TRUE(ProbeOf(atOther).calls.empty());
}

TEST_P(RoomViewsTest, BufferedCallsGoWithTheirSender) {
    std::size_t sender = Join("sender");
    std::size_t stays = Join("stays");
    As(sender, [](Device&) { SceneView(4)->RPC("Hit", RpcTarget::AllBuffered, {Value("from sender")}); });
    As(stays, [](Device&) { SceneView(4)->RPC("Hit", RpcTarget::OthersBuffered, {Value("from stays")}); });
    Frames(2);
    // The sender leaves before the late player joins, so its buffered call must be gone by then,
    // while the one from the player who stayed is still delivered.
    As(sender, [](Device& d) { d.client.LeaveRoom(); });
    Frames(1);
    std::size_t late = Join("late");
    NetworkView* atLate = As(late, [](Device&) { return SceneView(4); });
    Frames(1);
    ASSERT_EQ(ProbeOf(atLate).calls.size(), 1u);
    EXPECT_EQ(ProbeOf(atLate).calls[0].args, (Array{Value("from stays")}));
}

TEST_P(RoomViewsTest, OwnershipFollowsTheViewIdAndRoomViewsFollowTheMaster) {
    std::size_t first = Join("first");
    std::size_t second = Join("second");
    int firstActor = As(first, [](Device& d) { return d.Actor(); });
    int secondActor = As(second, [](Device& d) { return d.Actor(); });
    struct Case {
        int id;
        bool mineOnFirst;
        bool mineOnSecondAfterHandOver;
    };
    // The first player is the master. Id 7 belongs to the room and passes to the second player at
    // the hand-over; the ids built from an actor number stay with that actor, so the first
    // player's view becomes nobody's on the second device.
    const Case cases[] = {
        {7, true, true},
        {firstActor * 1000 + 1, true, false},
        {secondActor * 1000 + 1, false, true},
    };
    std::vector<NetworkView*> onFirst, onSecond;
    for (const Case& c : cases) {
        onFirst.push_back(As(first, [&](Device&) { return SceneView(c.id); }));
        onSecond.push_back(As(second, [&](Device&) { return SceneView(c.id); }));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(As(first, [&](Device&) { return onFirst[i]->IsMine(); }), cases[i].mineOnFirst);
        // Exactly one of the two devices may call a view its own, so the expectation here is the
        // opposite of the one above.
        EXPECT_EQ(As(second, [&](Device&) { return onSecond[i]->IsMine(); }), !cases[i].mineOnFirst);
        // The owner is the id divided by 1000 with the remainder dropped: 7 gives 0, the room, and
        // 2001 gives actor 2.
        EXPECT_EQ(onFirst[i]->OwnerActorNr(), cases[i].id / 1000);
        EXPECT_EQ(onFirst[i]->IsSceneView(), cases[i].id < 1000);
    }

    // These views were placed by hand, not instantiated, so they outlive the leaving of their
    // owner and the pointers kept above stay usable.
    As(first, [](Device& d) { d.client.LeaveRoom(); });
    Frames(1);
    ASSERT_TRUE(As(second, [](Device& d) { return d.client.IsMasterClient(); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(As(second, [&](Device&) { return onSecond[i]->IsMine(); }),
                  cases[i].mineOnSecondAfterHandOver);
        // Outside a room only the room's views are anyone's.
        EXPECT_EQ(As(first, [&](Device&) { return onFirst[i]->IsMine(); }), cases[i].id < 1000);
    }
}

TEST_P(RoomViewsTest, ACallWaitsForItsViewWithinABound) {
    std::size_t caller = Join("caller");
    std::size_t receiver = Join("receiver");
    As(caller, [](Device&) {
        SceneView(20)->RPC("Hit", RpcTarget::Others, {Value("comes")});
        SceneView(21)->RPC("Hit", RpcTarget::Others, {Value("never")});
    });
    // Well inside the ten seconds a call waits, so the call for view 20 must still be there when
    // its view appears.
    Seconds(2);
    NetworkView* late = As(receiver, [](Device&) { return SceneView(20); });
    Frames(1);
    ASSERT_EQ(ProbeOf(late).calls.size(), 1u);
    EXPECT_EQ(ProbeOf(late).calls[0].args, (Array{Value("comes")}));

    LogCapture log;
    // 10 - 2 + 0.5 gives 8.5 seconds, which with the two already passed makes 10.5, just beyond
    // the bound. The call for view 21 must be dropped with a warning by then.
    Seconds(RoomViews::PendingCallSeconds - 2 + 0.5);
    EXPECT_TRUE(log.Contains(LogType::Warning, "RPC Hit for view 21 dropped"));
    NetworkView* tooLate = As(receiver, [](Device&) { return SceneView(21); });
    Frames(1);
    EXPECT_TRUE(ProbeOf(tooLate).calls.empty());
}

TEST_P(RoomViewsTest, ACallThatArrivedBeforeItsSceneReachesTheMethodsItsObjectRegisters) {
    std::size_t caller = Join("caller");
    std::size_t receiver = Join("receiver");
    engine::testing::TempContent content;
    // The view is listed before the probe and has its id from a field, so it can take the id while
    // Hit is not yet registered. The waiting call must hold out until the whole object is ready.
    content.Write("scenes/Battle.json", R"({"objects": [{"name": "Controller", "components": [
        {"type": "NetworkView", "fields": {"viewId": 40}}, {"type": "TestProbe"}]}]})");
    As(caller, [](Device&) { SceneView(40)->RPC("Hit", RpcTarget::OthersBuffered, {Value("spawn")}); });
    // Lets the call arrive while the receiver has no view 40, so that it is already waiting when
    // the scene loads.
    Frames(2);
    As(receiver, [](Device&) { SceneManager::LoadScene("Battle"); });
    Frames(2);
    NetworkView* placed = As(receiver, [](Device& d) { return d.views.Find(40); });
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(ProbeOf(placed).calls.size(), 1u);
    EXPECT_EQ(ProbeOf(placed).calls[0].args, (Array{Value("spawn")}));
}

TEST_P(RoomViewsTest, HowManyCallsWaitIsBounded) {
    std::size_t caller = Join("caller");
    std::size_t receiver = Join("receiver");
    As(caller, [](Device&) {
        NetworkView* view = SceneView(50);
        // Counts from 0 to 1000 inclusive, which is 1001 calls: one more than may wait.
        for (int i = 0; i <= 1000; ++i)
            view->RPC("Hit", RpcTarget::Others, {Value(i)});
    });
    LogCapture log;
    Frames(2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "too many calls wait"));
    NetworkView* view = As(receiver, [](Device&) { return SceneView(50); });
    Frames(1);
    ASSERT_EQ(ProbeOf(view).calls.size(), 1000u);
    // The oldest call, with argument 0, gave way to the newest, so the first one left carries 1
    // and the rest keep their order.
    EXPECT_EQ(ProbeOf(view).calls.front().args, (Array{Value(1)}));
}

TEST_P(RoomViewsTest, WaitingCallsAreDroppedWhenTheRoomIsLeft) {
    std::size_t caller = Join("caller");
    std::size_t receiver = Join("receiver");
    As(caller, [](Device&) { SceneView(30)->RPC("Hit", RpcTarget::Others, {}); });
    Frames(2);
    LogCapture log;
    As(receiver, [](Device& d) { d.client.LeaveRoom(); });
    Frames(1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "RPC Hit for view 30 dropped: the room was left"));
    // The room still exists because the caller stayed in it. The call was not buffered, so joining
    // again cannot bring it back, and anything the new view received would have been kept from the
    // earlier stay.
    As(receiver, [&](Device& d) { ASSERT_TRUE(d.client.JoinRoom("battle")); });
    Frames(1);
    NetworkView* view = As(receiver, [](Device&) { return SceneView(30); });
    Frames(1);
    EXPECT_TRUE(ProbeOf(view).calls.empty());
}

TEST_P(RoomViewsTest, ViewIdsAreThePlayersOwnAndNotHandedOutTwiceWhileTheirViewLives) {
    std::size_t player = Join("player");
    As(player, [](Device& d) {
        int base = d.Actor() * 1000;
        // Takes an id without allocating it. The allocator must step over it, giving 1, then 3 as
        // the last three digits.
        SceneView(base + 2);
        EXPECT_EQ(d.views.AllocateViewId(), base + 1);
        EXPECT_EQ(d.views.AllocateViewId(), base + 3);
        std::vector<int> ids;
        for (int id; (id = d.views.AllocateViewId()) != 0;)
            ids.push_back(id);
        // Ids 1 to 3 are gone before the loop, which leaves 4 to 999: 996 of them.
        EXPECT_EQ(ids.size(), 999u - 3u);
        EXPECT_EQ(ids.back(), base + 999);
        NetworkView* view = SceneView(base + 500);
        EXPECT_EQ(d.views.AllocateViewId(), 0);
        // No frame runs inside this block, so the object has to be destroyed at once for its id to
        // be free on the next line. With all others taken, 500 is the one id that can come back.
        Object::DestroyImmediate(view->gameObject());
        EXPECT_EQ(d.views.AllocateViewId(), base + 500);
        d.client.LeaveRoom();
        EXPECT_EQ(d.views.AllocateViewId(), 0);
    });
}

TEST_P(RoomViewsTest, InstantiatedObjectsAppearEverywhereAndGoWithTheirOwner) {
    std::size_t owner = Join("owner");
    std::size_t other = Join("other");
    int ownerActor = As(owner, [](Device& d) { return d.Actor(); });
    GameObject* kept = As(owner, [](Device& d) {
        return d.views.Instantiate("Box", Vector3(1, 2, 3), Quaternion(), {Value("kept")});
    });
    GameObject* destroyed =
        As(owner, [](Device& d) { return d.views.Instantiate("Box", Vector3(), Quaternion()); });
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(destroyed, nullptr);
    NetworkView* keptView = kept->GetComponent<NetworkView>();
    int keptId = keptView->ViewID();
    int destroyedId = destroyed->GetComponent<NetworkView>()->ViewID();
    EXPECT_EQ(keptId / 1000, ownerActor);
    // Index 0 is the root's own view and index 1 the turret's. Their ids follow each other, and
    // receivers rely on being given both.
    EXPECT_EQ(kept->GetComponentsInChildren<NetworkView>()[1]->ViewID(), keptId + 1);
    EXPECT_TRUE(ProbeOf(keptView).mineWhenMade);
    // Sent before any frame has carried the instantiations, so the other devices must make the
    // objects first and run the calls on them afterwards.
    As(owner, [&](Device&) {
        keptView->RPC("Hit", RpcTarget::AllBuffered, {Value("kept")});
        destroyed->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::AllBuffered, {Value("destroyed")});
    });
    Frames(2);

    // Used for a player who was there from the start and for one who joins later, so both must end
    // up with the same object, data, position and single call. An ASSERT in here ends only this
    // lambda.
    auto check = [&](std::size_t device, const char* who) {
        SCOPED_TRACE(who);
        As(device, [&](Device& d) {
            NetworkView* view = d.views.Find(keptId);
            ASSERT_NE(view, nullptr);
            EXPECT_FALSE(view->IsMine());
            EXPECT_TRUE(view->IsRuntimeInstantiated());
            EXPECT_EQ(view->InstantiationId(), keptId);
            EXPECT_EQ(view->InstantiationData(), (Array{Value("kept")}));
            EXPECT_EQ(view->transform()->position(), Vector3(1, 2, 3));
            EXPECT_NE(d.views.Find(keptId + 1), nullptr);
            ASSERT_EQ(ProbeOf(view).made.size(), 1u);
            EXPECT_EQ(ProbeOf(view).made[0].Sender, ownerActor);
            EXPECT_EQ(ProbeOf(view).made[0].View, view);
            EXPECT_FALSE(ProbeOf(view).mineWhenMade);
            ASSERT_EQ(ProbeOf(view).calls.size(), 1u);
            EXPECT_EQ(ProbeOf(view).calls[0].args, (Array{Value("kept")}));
        });
    };
    check(other, "other");
    ASSERT_NE(As(other, [&](Device& d) { return d.views.Find(destroyedId); }), nullptr);

    // Refused on the device itself, because the caller does not own the view. The owner's call
    // after it must still find the object.
    EXPECT_FALSE(As(other, [&](Device& d) { return d.views.Destroy(*d.views.Find(destroyedId)); }));
    ASSERT_TRUE(
        As(owner, [&](Device& d) { return d.views.Destroy(*destroyed->GetComponent<NetworkView>()); }));
    // The owner's copy is gone as soon as Destroy returns, while the other devices need frames to
    // hear of it.
    EXPECT_EQ(As(owner, [&](Device& d) { return d.views.Find(destroyedId); }), nullptr);
    Frames(2);
    EXPECT_EQ(As(other, [&](Device& d) { return d.views.Find(destroyedId); }), nullptr);

    std::size_t late = Join("late");
    check(late, "late");
    EXPECT_EQ(As(late, [&](Device& d) { return d.views.Find(destroyedId); }), nullptr);
    // The destroyed object's buffered call left the room with it.
    NetworkView* inItsPlace = As(late, [&](Device&) { return SceneView(destroyedId); });
    Frames(1);
    EXPECT_TRUE(ProbeOf(inItsPlace).calls.empty());

    As(owner, [](Device& d) { d.client.LeaveRoom(); });
    Frames(2);
    for (std::size_t device : {other, late}) {
        EXPECT_EQ(As(device, [&](Device& d) { return d.views.Find(keptId); }), nullptr);
    }
    // The player who left loses its own copy as well, not just those who stayed.
    EXPECT_EQ(As(owner, [&](Device& d) { return d.views.Find(keptId); }), nullptr);
    std::size_t afterwards = Join("afterwards");
    EXPECT_EQ(As(afterwards, [&](Device& d) { return d.views.Find(keptId); }), nullptr);
}

TEST_P(RoomViewsTest, RoomObjectsPassToTheNewMaster) {
    std::size_t master = Join("master");
    std::size_t next = Join("next");
    // This player is not the master, so it gets nothing back and no room object is made.
    EXPECT_EQ(
        As(next, [](Device& d) { return d.views.InstantiateRoomObject("Box", Vector3(), Quaternion()); }),
        nullptr);
    GameObject* object =
        As(master, [](Device& d) { return d.views.InstantiateRoomObject("Box", Vector3(), Quaternion()); });
    ASSERT_NE(object, nullptr);
    int id = object->GetComponent<NetworkView>()->ViewID();
    EXPECT_LT(id, 1000);
    Frames(2);
    // The object belongs to the room, not to the player who made it, so unlike a player's object
    // it must outlast the maker's leaving and still reach those who join later.
    As(master, [](Device& d) { d.client.LeaveRoom(); });
    Frames(2);

    std::size_t late = Join("late");
    NetworkView* atLate = As(late, [&](Device& d) { return d.views.Find(id); });
    ASSERT_NE(atLate, nullptr);
    EXPECT_FALSE(As(late, [&](Device&) { return atLate->IsMine(); }));
    NetworkView* atNext = As(next, [&](Device& d) { return d.views.Find(id); });
    ASSERT_NE(atNext, nullptr);
    ASSERT_TRUE(As(next, [&](Device&) { return atNext->IsMine(); }));
    // The new master may destroy what another player instantiated, and the instantiation kept for
    // later joiners must go with it, as the last check here shows.
    ASSERT_TRUE(As(next, [&](Device& d) { return d.views.Destroy(*atNext); }));
    Frames(2);
    EXPECT_EQ(As(late, [&](Device& d) { return d.views.Find(id); }), nullptr);
    std::size_t afterwards = Join("afterwards");
    EXPECT_EQ(As(afterwards, [&](Device& d) { return d.views.Find(id); }), nullptr);
}

TEST_P(RoomViewsTest, OnlyTheOwnerMakesDestroysOrStreamsItsObjects) {
    std::size_t owner = Join("owner");
    std::size_t forger = Join("forger");
    std::size_t watcher = Join("watcher");
    GameObject* object =
        As(owner, [](Device& d) { return d.views.Instantiate("Box", Vector3(), Quaternion()); });
    int id = object->GetComponent<NetworkView>()->ViewID();
    Frames(2);
    LogCapture log;
    int ownerActor = As(owner, [](Device& d) { return d.Actor(); });
    int forgerActor = As(forger, [](Device& d) { return d.Actor(); });
    // Another player's ids, the room's ids from a player who is not the master, and a mix.
    const IntArray forgedIds[] = {{ownerActor * 1000 + 900, ownerActor * 1000 + 901},
                                  {900, 901},
                                  {forgerActor * 1000 + 900, ownerActor * 1000 + 901}};
    // Raises the events directly, since Instantiate and Destroy would refuse or choose other ids
    // on the sending side. It is thus left to each receiver to compare the sender with the owner.
    As(forger, [&](Device& d) {
        for (const IntArray& ids : forgedIds) {
            d.client.RaiseEvent(RoomViews::InstantiateEvent,
                                Value(Array{Value("Box"), Value(Array{Value(0.f), Value(0.f), Value(0.f)}),
                                            Value(Array{Value(0.f), Value(0.f), Value(0.f), Value(1.f)}),
                                            Value(ids), Value(Array{}), Value(0)}));
        }
        d.client.RaiseEvent(RoomViews::DestroyEvent, Value(id));
        // One update for the view: its id, then the list of values its observers read. The probe
        // would record the 99.
        d.client.RaiseEvent(
            RoomViews::StreamEvent,
            Value(Array{Value(0), Value(Array{Value(Array{Value(id), Value(Array{Value(99)})})})}));
    });
    Frames(2);
    NetworkView* watched = As(watcher, [&](Device& d) { return d.views.Find(id); });
    ASSERT_NE(watched, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "does not own it"));
    // The second id is looked up in each set. In the third set the first id does belong to the
    // sender, so a check of the first id alone would let the object through and this lookup would
    // find it.
    for (const IntArray& ids : forgedIds) {
        EXPECT_EQ(As(watcher, [&](Device& d) { return d.views.Find(ids[1]); }), nullptr) << ids[1];
    }
    // The owner's own counter has had only a few frames to rise and is far from 99, so a 99 could
    // come from the forged update alone.
    for (std::int32_t value : ProbeOf(watched).read)
        EXPECT_NE(value, 99);
}

TEST_P(RoomViewsTest, AnObjectTheGameMadeOnEveryClientGoesEverywhereOnlyByItsOwnersDestroy) {
    std::size_t master = Join("master");
    std::size_t player = Join("player");
    // Below 1000, so the view is the room's and the master speaks for it.
    constexpr int id = 870;
    // As the game builds a room object from its own announcement on every client.
    const auto make = [](Device&) {
        NetworkView* view = SceneView(id);
        // Both marks are needed: Destroy treats a view as such an object only if it is
        // runtime-instantiated and its instantiation id equals its view id.
        view->SetInstantiationId(id);
        view->SetRuntimeInstantiated(true);
        return view;
    };
    NetworkView* mastersCopy = As(master, make);
    NetworkView* playersCopy = As(player, make);
    Frames(1);
    LogCapture log;
    EXPECT_FALSE(As(player, [&](Device& d) { return d.views.Destroy(*playersCopy); }));
    EXPECT_TRUE(log.Contains(LogType::Warning, "only its owner destroys it"));
    // The same request sent as a bare event, past the local refusal above. The master's device
    // must ignore it because the sender is not the master.
    As(player, [](Device& d) { d.client.RaiseEvent(RoomViews::DestroyEvent, Value(id)); });
    Frames(2);
    EXPECT_NE(As(master, [](Device& d) { return d.views.Find(id); }), nullptr)
        << "a player's word is not enough";

    EXPECT_TRUE(As(master, [&](Device& d) { return d.views.Destroy(*mastersCopy); }));
    Frames(2);
    EXPECT_EQ(As(master, [](Device& d) { return d.views.Find(id); }), nullptr);
    EXPECT_EQ(As(player, [](Device& d) { return d.views.Find(id); }), nullptr);
}

TEST_P(RoomViewsTest, TheOwnerStreamsItsStateAtTheSendRateAndOnlyOthersReadIt) {
    std::size_t owner = Join("owner");
    std::size_t reader = Join("reader");
    GameObject* object =
        As(owner, [](Device& d) { return d.views.Instantiate("Box", Vector3(), Quaternion()); });
    NetworkView* atOwner = object->GetComponent<NetworkView>();
    Frames(2);
    NetworkView* atReader = As(reader, [&](Device& d) { return d.views.Find(atOwner->ViewID()); });
    ASSERT_NE(atReader, nullptr);
    // Updates have been flowing since the object was made, so both counts are taken here and only
    // the difference over the next second is judged.
    std::int32_t before = ProbeOf(atOwner).written;
    std::size_t readBefore = ProbeOf(atReader).read.size();

    Seconds(1);
    std::int32_t written = ProbeOf(atOwner).written - before;
    // Twenty updates are expected at the rate set by default, with one more or less allowed for
    // where the second begins and ends.
    EXPECT_GE(written, 19);
    EXPECT_LE(written, 21);
    EXPECT_TRUE(ProbeOf(atOwner).read.empty());
    EXPECT_EQ(ProbeOf(atReader).written, 0);
    const std::vector<std::int32_t>& read = ProbeOf(atReader).read;
    // The stream is unreliable over the network: a few may be lost, none comes out of order.
    EXPECT_GE(read.size() - readBefore, static_cast<std::size_t>(written) * 3 / 4);
    // Strictly rising, so a repeated update fails as well as one out of order. Gaps are allowed,
    // and starting at 1 leaves lists of none or one alone.
    for (std::size_t i = 1; i < read.size(); ++i)
        EXPECT_LT(read[i - 1], read[i]);

    // The rate is changed while the stream is running and must hold for the very next second.
    As(owner, [](Device& d) { d.views.SetSendRate(5); });
    before = ProbeOf(atOwner).written;
    Seconds(1);
    EXPECT_NEAR(ProbeOf(atOwner).written - before, 5, 1);
}

// A pose as a transform view writes it: position, then rotation.
Value Pose(std::initializer_list<float> floats) {
    // A full pose has seven values: x, y, z, then the rotation's x, y, z, w, so no turn is 0, 0,
    // 0, 1 at the end. Fewer can be passed to build a broken one.
    Array values;
    for (float f : floats)
        values.push_back(Value(f));
    return Value(std::move(values));
}

// A stream event with one update of a tank: its probe's value, then its pose.
Value TankUpdate(int id, Value pose) {
    // The 1000 is there for the probe, which observes first on a tank and takes one value. Without
    // it the probe would take the pose and the transform view would find nothing to read.
    return Value(
        Array{Value(0), Value(Array{Value(Array{Value(id), Value(Array{Value(1000), std::move(pose)})})})});
}

// One NaN or infinite part is enough for false.
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST_P(RoomViewsTest, TheOwnersMovesReachTheTransformViewsCloneWhichMovesTowardsTheNewest) {
    std::size_t owner = Join("owner");
    std::size_t watcher = Join("watcher");
    GameObject* tank =
        As(owner, [](Device& d) { return d.views.Instantiate("Tank", Vector3(1, 2, 3), Quaternion()); });
    const int id = tank->GetComponent<NetworkView>()->ViewID();
    Frames(3);
    NetworkView* clone = As(watcher, [&](Device& d) { return d.views.Find(id); });
    ASSERT_NE(clone, nullptr);
    const Vector3 to(11, 2, 3);
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    As(owner, [&](Device&) { tank->transform()->SetPositionAndRotation(to, turned); });

    bool between = false;
    // Thirty frames are half a second. The tank goes from x = 1 to x = 11, so a clone that jumped
    // would show only those two values and never one between 1.5 and 10.5.
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        const float x = clone->transform()->position().x;
        between = between || (x > 1.5f && x < 10.5f);
    }
    EXPECT_TRUE(between) << "the clone jumped rather than moved";
    EXPECT_LT(Vector3::Distance(clone->transform()->position(), to), 0.001f);
    EXPECT_LT(Quaternion::Angle(clone->transform()->rotation(), turned), 0.01f);
    EXPECT_EQ(tank->transform()->position(), to) << "the owner reads nothing back";
    const std::vector<std::int32_t>& read = ProbeOf(clone).read;
    // Without this the loop below would pass on an empty list and say nothing.
    ASSERT_FALSE(read.empty());
    for (std::int32_t value : read)
        EXPECT_GT(value, 0) << "the observer before the pose read something else";
}

TEST_P(RoomViewsTest, ADisabledTransformViewSendsNoPoseAndLeavesItsCloneStill) {
    std::size_t owner = Join("owner");
    std::size_t watcher = Join("watcher");
    GameObject* tank =
        As(owner, [](Device& d) { return d.views.Instantiate("Tank", Vector3(), Quaternion()); });
    const int id = tank->GetComponent<NetworkView>()->ViewID();
    Frames(3);
    NetworkView* clone = As(watcher, [&](Device& d) { return d.views.Find(id); });
    ASSERT_NE(clone, nullptr);
    auto* ownersPose = tank->GetComponent<TransformView>();
    auto* clonesPose = clone->GetComponent<TransformView>();

    // The pose is switched off before the move, in the same turn, so no update carrying x = 5 can
    // slip out and the clone must stay at the origin.
    As(owner, [&](Device&) {
        ownersPose->SetEnabled(false);
        tank->transform()->SetPosition(Vector3(5, 0, 0));
    });
    const std::size_t readBefore = ProbeOf(clone).read.size();
    Seconds(1);
    EXPECT_EQ(clone->transform()->position(), Vector3());
    // About twenty updates are due in this second; asking for ten leaves room for losses on the
    // network.
    EXPECT_GE(ProbeOf(clone).read.size(), readBefore + 10) << "the view's other state goes on";

    // As a clone is put out of sight for a while: held there, then placed at the newest pose at once.
    As(owner, [&](Device&) { ownersPose->SetEnabled(true); });
    // The clone's view is off while the owner's is on again, so poses keep arriving but must not
    // move the clone from where it is held.
    As(watcher, [&](Device&) {
        clonesPose->SetEnabled(false);
        clone->transform()->SetPosition(Vector3(10000, 0, 0));
    });
    Seconds(1);
    EXPECT_EQ(clone->transform()->position(), Vector3(10000, 0, 0));
    As(watcher, [&](Device&) { clonesPose->SetEnabled(true); });
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        const float x = clone->transform()->position().x;
        // Gliding back from 10000 would show values in between. Only the held place or the newest
        // pose may be seen, and by the tenth frame it must be the pose.
        EXPECT_TRUE(x == 10000 || x == 5) << x;
    }
    EXPECT_EQ(clone->transform()->position(), Vector3(5, 0, 0));
}

TEST_P(RoomViewsTest, APoseFromAnotherThanTheTransformViewsOwnerChangesNothing) {
    std::size_t master = Join("master");
    std::size_t forger = Join("forger");
    std::size_t watcher = Join("watcher");
    engine::testing::TempContent content;
    content.Write("scenes/Battle.json",
                  R"({"objects": [{"name": "Placed", "position": [2, 0, 0], "components": [
        {"type": "NetworkView", "fields": {"viewId": 41}}, {"type": "TestProbe"}, {"type": "TransformView"}]}]})");
    // The forger does not load the scene; raising an event for view 41 needs no view of its own.
    for (std::size_t device : {master, watcher})
        As(device, [](Device&) { SceneManager::LoadScene("Battle", LoadSceneMode::Additive); });
    const Vector3 placed[] = {Vector3(1, 0, 0), Vector3(2, 0, 0)};
    // A player's own object, and one the scene placed, which only the master speaks for.
    const int ids[] = {
        As(master, [&](Device& d) { return d.views.Instantiate("Tank", placed[0], Quaternion()); })
            ->GetComponent<NetworkView>()
            ->ViewID(),
        41,
    };
    Frames(3);
    ASSERT_NE(As(watcher, [](Device& d) { return d.views.Find(41)->GetComponent<TransformView>(); }),
              nullptr);
    // The forged pose is sent in each of the twenty frames and the result checked in each, because
    // the owner's own updates could pull a moved clone back before a single check at the end.
    for (int frame = 0; frame < 20; ++frame) {
        As(forger, [&](Device& d) {
            for (int id : ids)
                d.client.RaiseEvent(RoomViews::StreamEvent, TankUpdate(id, Pose({50, 50, 50, 0, 1, 0, 0})));
        });
        Frames(1);
        for (std::size_t i = 0; i < std::size(ids); ++i) {
            SCOPED_TRACE(ids[i]);
            // The master owns both objects here and must refuse the pose too, not just the player
            // who watches.
            for (std::size_t device : {master, watcher}) {
                As(device, [&](Device& d) {
                    const Transform* at = d.views.Find(ids[i])->transform();
                    EXPECT_EQ(at->position(), placed[i]);
                    EXPECT_LT(Quaternion::Angle(at->rotation(), Quaternion()), 0.01f);
                });
            }
        }
    }
}

TEST_P(RoomViewsTest, ATransformViewIgnoresPosesWithValuesThatAreNotFiniteFloats) {
    std::size_t owner = Join("owner");
    std::size_t watcher = Join("watcher");
    const Vector3 placed(1, 2, 3);
    // The owner's own view is silent, so that only the poses below reach the clone.
    const int id = As(owner, [&](Device& d) {
        GameObject* tank = d.views.Instantiate("Tank", placed, Quaternion());
        tank->GetComponent<TransformView>()->SetEnabled(false);
        return tank->GetComponent<NetworkView>()->ViewID();
    });
    Frames(3);
    NetworkView* clone = As(watcher, [&](Device& d) { return d.views.Find(id); });
    ASSERT_NE(clone, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each entry spoils one thing and leaves the rest a valid pose. A rotation of four zeros has
    // no direction to turn into, and the doubles are right in number and value but wrong in type.
    const std::pair<const char*, Value> cases[] = {
        {"position not a number", Pose({nan, 0, 0, 0, 0, 0, 1})},
        {"infinite position", Pose({0, -inf, 0, 0, 0, 0, 1})},
        {"rotation not a number", Pose({0, 0, 0, 0, nan, 0, 1})},
        {"infinite rotation", Pose({0, 0, 0, 0, 0, inf, 1})},
        {"no rotation", Pose({0, 0, 0, 0, 0, 0, 0})},
        {"too few values", Pose({0, 0, 0, 0, 0, 0})},
        {"doubles",
         Value(Array{Value(0.0), Value(0.0), Value(0.0), Value(0.0), Value(0.0), Value(0.0), Value(1.0)})},
        {"not a list", Value(0.f)},
    };
    // The same clone goes through the cases in turn, so a bad pose that got through would show at
    // once under its own name.
    for (const auto& [what, pose] : cases) {
        SCOPED_TRACE(what);
        As(owner, [&](Device& d) { d.client.RaiseEvent(RoomViews::StreamEvent, TankUpdate(id, pose)); });
        Frames(3);
        EXPECT_EQ(clone->transform()->position(), placed);
        EXPECT_TRUE(Finite(clone->transform()->rotation()));
        EXPECT_LT(Quaternion::Angle(clone->transform()->rotation(), Quaternion()), 0.01f);
    }

    // Large parts of a rotation are still a rotation.
    As(owner, [&](Device& d) {
        // Squaring 1e30 gives 1e60, far over the largest float of about 3.4e38, so a length
        // computed in floats would become infinite. Scaled properly, equal y and w parts come to
        // about 0.707 each, a turn of 90 degrees about y.
        d.client.RaiseEvent(RoomViews::StreamEvent, TankUpdate(id, Pose({4, 5, 6, 0, 1e30f, 0, 1e30f})));
    });
    Frames(3);
    EXPECT_EQ(clone->transform()->position(), Vector3(4, 5, 6));
    EXPECT_TRUE(Finite(clone->transform()->rotation()));
    EXPECT_LT(Quaternion::Angle(clone->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

// A received update is read where it lies: in order, a null past its end, the values themselves unchanged.
TEST(RoomViewsStream, AStreamOverReceivedValuesReadsThemInOrderAndLeavesThemWhole) {
    const Array values{Value(7), Value(std::string("seven")), Value(Array{Value(1.5F)})};
    // Given the address of the list, the stream reads the caller's own array, so it has to live as
    // long as the stream.
    Stream stream(&values);
    EXPECT_FALSE(stream.IsWriting());
    for (const Value& expected : values)
        EXPECT_EQ(stream.Receive(), expected);
    EXPECT_TRUE(stream.Receive().IsNull());
    // Receive must hand out values without moving them from the list, the nested array included.
    EXPECT_EQ(values, (Array{Value(7), Value(std::string("seven")), Value(Array{Value(1.5F)})}));
    EXPECT_EQ(&stream.Values(), &values);
}

// Read in place, a received update's values are the ones it holds, in order; past the end, and while
// writing, a read gives a null value.
TEST(RoomViewsStream, AStreamReadInPlaceGivesTheValuesWhereTheyLieThenNull) {
    const Array values{Value(7), Value(Array{Value(1.5F), Value(2.5F)}), Value(true)};
    Stream borrowed(&values);
    Stream owned(values);
    // One stream was made from the list's address and one from the list itself; reading has to
    // give the same from both.
    for (Stream* stream : {&borrowed, &owned}) {
        for (const Value& expected : values)
            EXPECT_EQ(stream->ReceiveInPlace(), expected);
        EXPECT_TRUE(stream->ReceiveInPlace().IsNull());
        // Asked a second time, since reading past the end must stay null and not start over.
        EXPECT_TRUE(stream->ReceiveInPlace().IsNull());
    }
    // A fresh stream, because the first has been read to its end. Here addresses are compared,
    // which only the stream over the caller's own list can satisfy.
    Stream again(&values);
    for (const Value& value : values)
        EXPECT_EQ(&again.ReceiveInPlace(), &value) << "not a copy";
    Stream writing(true);
    // A value is already in the stream, so the null that follows comes from its being in writing
    // mode and not from its being empty.
    writing.Send(Value(3));
    EXPECT_TRUE(writing.ReceiveInPlace().IsNull());
}

// Gives each TEST_P above one run in process and one over the network. The two stream tests are
// plain TESTs and run once.
INSTANTIATE_TEST_SUITE_P(Transports, RoomViewsTest,
                         ::testing::Values(Transport::InProcess, Transport::Network),
                         testing_support::TransportName);

}  // namespace
}  // namespace engine::rooms
