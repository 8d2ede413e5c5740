/*
 * Makes the hangar's sound object from its content template, sends selections and page changes
 * over a real Dispatcher, and checks the controller's inserts and their sources. The expected
 * numbers come from that content: the small template's sound ranges from 0.9 to 1.0 in pitch and
 * from 0.5 to 0.9 in volume. The server-data flag must be set before Make, because the controller
 * reads it only when it awakes.
 */
#include "game/audio/AudioHangarVehicleControllerBQ.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;

// The animal title's hangar sound object as its content makes it: vehicles 1 and 2 purr on the small
// template, vehicle 3 on the big one.
class HangarVehicleAudioTest : public ::testing::Test {
protected:
    void SetUp() override { GameData::SetServerDataReceived(true); }
    // The flag is static and would otherwise carry over into the next test.
    void TearDown() override { GameData::SetServerDataReceived(false); }

    AudioHangarVehicleControllerBQ* Make() {
        GameObject* object =
            engine::Instantiate(engine::Resources::LoadTemplate("BeastQuarrels/Hangar/AudioHangarVehicles"));
        node = object ? object->transform() : nullptr;
        return object ? object->GetComponent<AudioHangarVehicleControllerBQ>() : nullptr;
    }
    static void Select(int vehicleId) {
        EventInfo_I selected(vehicleId);
        Dispatcher::Send<EventId::VehicleSelected>(selected);
    }
    static void Open(const std::string& page) {
        EventInfo_U changed(
            engine::rooms::Array{engine::rooms::Value(std::string("Previous")), engine::rooms::Value(page)});
        Dispatcher::Send<EventId::PageChanged>(changed);
    }
    // Gives the insert of the Engine kind, or null while no sound of that kind has been made. The
    // pointer stays valid across selections, as a std::map does not move its entries and the
    // controller erases none.
    static const AudioHangarVehicleControllerBQ::AudioInsert* Idle(
        const AudioHangarVehicleControllerBQ& hangar) {
        auto found = hangar.AudioPrefabs().find(SoundsCollectionEnum::Engine);
        return found != hangar.AudioPrefabs().end() ? &found->second : nullptr;
    }

    // Must stay above bus, whose initializer already creates a GameObject and so needs a running
    // engine.
    engine::testing::TestEngine t;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    engine::Transform* node = nullptr;
};

TEST_F(HangarVehicleAudioTest, ASelectionPlaysTheVehiclesStaticSoundsAtTheirMaximum) {
    AudioHangarVehicleControllerBQ* hangar = Make();
    ASSERT_NE(hangar, nullptr);
    Select(1);
    ASSERT_EQ(hangar->AudioPrefabs().size(), 1U) << "only static sounds play in the hangar";
    const auto* idle = Idle(*hangar);
    ASSERT_NE(idle, nullptr);
    engine::AudioSource* source = idle->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_EQ(source->clip(),
              engine::DataAssets::Load<engine::AudioClip>("BeastQuarrels/Sounds/HangarIdleSmall"));
    EXPECT_FLOAT_EQ(source->pitch(), 1.0F);
    EXPECT_FLOAT_EQ(source->volume(), 0.9F);
    EXPECT_EQ(idle->Instance()->transform()->parent(), node);
    EXPECT_EQ(idle->Instance()->transform()->localPosition(), engine::Vector3{});

    // Lowers the volume to 0.5 first, so that finding 0.9 after the next selection shows the
    // maximum was set anew and not just left over.
    Open("BankPage");
    GameObject* first = idle->Instance();
    Select(2);
    EXPECT_EQ(idle->Instance(), first) << "the same template keeps its object";
    EXPECT_EQ(node->childCount(), 1);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.9F) << "a selection starts at the maximum whatever page is open";

    Select(3);
    // The replaced object is removed with Destroy, which is not immediate; the tick lets it
    // disappear before the children are counted.
    t.Tick();
    EXPECT_NE(idle->Instance(), first) << "another template replaces the object";
    EXPECT_EQ(node->childCount(), 1);
    ASSERT_NE(idle->Source(), nullptr);
    EXPECT_EQ(idle->Source()->clip(),
              engine::DataAssets::Load<engine::AudioClip>("BeastQuarrels/Sounds/HangarIdleBig"));
    EXPECT_FLOAT_EQ(idle->Source()->pitch(), 0.95F);
    EXPECT_FLOAT_EQ(idle->Source()->volume(), 1.0F);
}

TEST_F(HangarVehicleAudioTest, PagesOutsideTheVehiclesPagesQuietenThePlayingSounds) {
    AudioHangarVehicleControllerBQ* hangar = Make();
    Select(1);
    const auto* idle = Idle(*hangar);
    ASSERT_NE(idle, nullptr);
    Open("BankPage");
    EXPECT_FLOAT_EQ(idle->Source()->pitch(), 0.9F);
    EXPECT_FLOAT_EQ(idle->Source()->volume(), 0.5F);
    Open("MainMenu");
    EXPECT_FLOAT_EQ(idle->Source()->pitch(), 1.0F);
    EXPECT_FLOAT_EQ(idle->Source()->volume(), 0.9F);

    // The source is stopped at its maximum of 0.9. The page change then skips it, where a playing
    // sound would have dropped to 0.5.
    idle->Source()->Stop();
    Open("BankPage");
    EXPECT_FLOAT_EQ(idle->Source()->volume(), 0.9F) << "a silent sound keeps its setting";
}

TEST_F(HangarVehicleAudioTest, AnIdWithoutAnObjectTypeFailsBeforeAnySoundChanges) {
    AudioHangarVehicleControllerBQ* hangar = Make();
    Select(1);
    // The two ids lie just outside the valid range of 1 to 25. The exception does not come back
    // out of Select but appears as an error in the log, with the id written in two digits.
    for (int id : {0, 26}) {
        engine::testing::LogCapture log;
        Select(id);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Vehicle_" + std::string(id == 0 ? "00" : "26")))
            << log.Text();
        EXPECT_TRUE(Idle(*hangar)->isPlaying());
    }
}

TEST_F(HangarVehicleAudioTest, BeforeTheServerOptionsTheHangarStaysSilentForGood) {
    GameData::SetServerDataReceived(false);
    AudioHangarVehicleControllerBQ* hangar = Make();
    // Setting the flag after the object has awoken comes too late: it never subscribed, so the
    // selection does not reach it.
    GameData::SetServerDataReceived(true);
    Select(1);
    EXPECT_TRUE(hangar->AudioPrefabs().empty());

    AudioHangarVehicleControllerBQ* without = Make();
    // This controller did subscribe, so here the handler runs and returns at the missing
    // collection.
    without->soundsCollection = nullptr;
    Select(1);
    EXPECT_TRUE(without->AudioPrefabs().empty());
}

}  // namespace
