/*
 * Checks how a client learns the regions of a room service, how it chooses one, and what an
 * in-process pinger reports. The servers here run in the test's own process, so one Service() call
 * after connecting is enough for the region list to arrive. Regions are compared by code and
 * order, while round trips matter through the region they make the client choose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/rooms/RegionPinger.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"

namespace {

using engine::rooms::Region;
using engine::rooms::RegionCode;
using engine::rooms::RoomClient;
using engine::rooms::RoomServer;

// Keeps the order of the list, so the comparisons below also check the order in which the server
// lists its regions.
std::vector<RegionCode> Codes(const std::vector<Region>& regions) {
    std::vector<RegionCode> codes;
    for (const Region& region : regions)
        codes.push_back(region.Code);
    return codes;
}

TEST(RoomRegionsTest, RegionCodesAreTheirWireNames) {
    EXPECT_EQ(engine::EnumName(RegionCode::Asia), "asia");
    EXPECT_EQ(engine::EnumParse<RegionCode>("eu"), RegionCode::Eu);
    EXPECT_FALSE(engine::EnumParse<RegionCode>("none").has_value());
    EXPECT_FALSE(engine::EnumParse<RegionCode>("EU").has_value()) << "codes are exact";
}

TEST(RoomRegionsTest, TheRegionListArrivesAtTheNextServiceAndOutlivesTheConnection) {
    RoomServer server;
    EXPECT_EQ(Codes(server.Regions()), std::vector<RegionCode>{RegionCode::Eu}) << "the default";
    server.SetRegions({{RegionCode::Asia, 120}, {RegionCode::Eu, 40}, {RegionCode::Us, 40}});

    RoomClient client;
    EXPECT_FALSE(client.ConnectToBestRegion("-1")) << "no service in the settings";
    client.SetServerSettings({"app", "1", &server});
    ASSERT_TRUE(client.ConnectToBestRegion("-1"));
    // Connecting alone brings nothing: the list waits in the client's inbox until Service()
    // handles it.
    EXPECT_FALSE(client.AvailableRegions().has_value());
    EXPECT_FALSE(client.CurrentRegion().has_value());

    client.Service();
    ASSERT_TRUE(client.AvailableRegions().has_value());
    EXPECT_EQ(Codes(*client.AvailableRegions()),
              (std::vector<RegionCode>{RegionCode::Asia, RegionCode::Eu, RegionCode::Us}));
    EXPECT_EQ(client.CurrentRegion(), RegionCode::Eu) << "the shortest round trip, the first of equals";

    client.Disconnect();
    // Handles the queued notice of the disconnect. The current region was already cleared by
    // Disconnect(), and the list is left alone by both.
    client.Service();
    EXPECT_FALSE(client.CurrentRegion().has_value());
    EXPECT_EQ(client.AvailableRegions()->size(), 3U);
}

TEST(RoomRegionsTest, APreferredRegionWinsWhenOfferedAndTheBestOtherwise) {
    RoomServer server;
    server.SetRegions({{RegionCode::Eu, 40}, {RegionCode::Asia, 120}});
    // Asia is offered and wins at 120 ms although Eu takes 40. Jp is not offered, so the shortest
    // round trip decides and Eu is chosen.
    for (const auto& [preferred, chosen] : {std::pair{RegionCode::Asia, RegionCode::Asia},
                                            std::pair{RegionCode::Jp, RegionCode::Eu}}) {
        RoomClient client;
        client.SetServerSettings({"app", "1", &server});
        client.SetPreferredRegion(preferred);
        ASSERT_TRUE(client.ConnectToBestRegion("-1"));
        client.Service();
        EXPECT_EQ(client.CurrentRegion(), chosen) << engine::EnumName(preferred);
    }
}

TEST(RoomRegionsTest, APlainConnectLearnsTheRegionsButChoosesNone) {
    RoomServer server;
    RoomClient client;
    client.SetServerSettings({"app", "1", &server});
    ASSERT_TRUE(client.Connect("app", "1", server));
    EXPECT_FALSE(client.ConnectToBestRegion("-1")) << "already connected";
    client.Service();
    EXPECT_EQ(Codes(*client.AvailableRegions()), std::vector<RegionCode>{RegionCode::Eu});
    // A list that arrives after a plain Connect is stored, but only ConnectToBestRegion asks for a
    // choice from it.
    EXPECT_FALSE(client.CurrentRegion().has_value());
}

TEST(RoomRegionsTest, AnInProcessPingerAnswersWithTheConfiguredRoundTrips) {
    auto server = std::make_unique<RoomServer>();
    server->SetRegions({{RegionCode::Eu, 95}, {RegionCode::Jp, 180}});
    RoomClient client;
    // This pinger was made before any service was set and keeps that empty reference, so the
    // settings given later do not reach it.
    std::unique_ptr<engine::rooms::RegionPinger> unset = client.CreateRegionPinger();
    unset->PingSocket(RegionCode::Eu);
    EXPECT_FALSE(unset->LastPing(RegionCode::Eu).has_value()) << "no service in the settings";

    client.SetServerSettings({"app", "1", server.get()});
    std::unique_ptr<engine::rooms::RegionPinger> pinger = client.CreateRegionPinger();
    EXPECT_FALSE(pinger->LastPing(RegionCode::Eu).has_value()) << "nothing measured yet";
    // Kr is missing from the server's list: its operation completes like the others, but leaves no
    // round trip.
    for (RegionCode code : {RegionCode::Eu, RegionCode::Jp, RegionCode::Kr}) {
        auto ping = pinger->PingSocket(code);
        EXPECT_TRUE(ping->isDone());
    }
    EXPECT_TRUE(pinger->Done());
    EXPECT_EQ(pinger->LastPing(RegionCode::Eu), 95) << "pinged without a connection";
    EXPECT_EQ(pinger->LastPing(RegionCode::Jp), 180);
    EXPECT_FALSE(pinger->LastPing(RegionCode::Kr).has_value()) << "a region the server does not serve";

    // The pinger holds the server weakly, so it may outlive it. Pinging again replaces the 95
    // measured before with no answer.
    server.reset();
    pinger->PingSocket(RegionCode::Eu);
    EXPECT_FALSE(pinger->LastPing(RegionCode::Eu).has_value()) << "a server that is gone does not answer";
}

}  // namespace
