/*
 * Drives VoiceDispatcher through the real event bus and the real VoiceManager, then reads the
 * engine's audio record to see which clip started and how loud. The fixture builds a voice pack
 * whose clips carry the names of their keys, so a clip name proves which key was chosen. Helpers
 * wrap an event in a callable, sent either locally or as if the room delivered it from a given
 * actor, and After runs the callable and reports the line heard. Hook swaps stand for the battle:
 * the player's id, the gun's state, the camera and the rule on who may tell of a kill.
 */
#include "game/audio/VoiceDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecord.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/audio/VoiceManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

namespace {

using Key = VoiceEventKey;
using Language = Localizer::LocalizationLanguage;
using engine::rooms::Array;
using engine::rooms::Value;

// Has the same value as the machine gun's shell type, so a literal 7 in the cases below may be a
// shell type and not the player.
constexpr int32_t ME = 7;
constexpr int32_t OTHER = 8;
constexpr int32_t THIRD = 9;
// The actors that own the players' vehicles in the room.
const std::map<int32_t, int> OWNERS{{ME, 1}, {OTHER, 2}, {THIRD, 3}};

// A battle scene whose sound data has no voice group, so every line is heard at its own volume through the
// camera's fallback; every key has a short line named after it and the player is 7.
class VoiceDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene must not count as the hangar, since there VoiceClip::Play takes a branch that
        // ignores the volume these tests measure.
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_dr_map_01"));
        engine::GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
        engine::GameObject* audio = engine::GameObject::Create("Audio");
        // Kept inactive while the component is added, so that its sound data is set before it
        // wakes.
        audio->SetActive(false);
        audio->AddComponent<AudioDispatcher>()->gameSoundData = &noVoice;
        audio->SetActive(true);
        // VoiceManager::Find looks clips up under this language, so it has to be the one the pack
        // below is built for.
        ProfileInfo::languageIndex = static_cast<int32_t>(Language::English);

        VoiceLocale english{Language::English, {}};
        for (const auto& entry : EnumNameTable(Key{})) {
            clips.push_back(std::make_unique<engine::AudioClip>(std::string(entry.name)));
            // Shorter than the 0.2 seconds that After lets pass, so a line has ended before the
            // next case and cannot hold it back by priority.
            clips.back()->SetLength(0.1F);
            VoiceClip line;
            line.eventKey = entry.value;
            line.variantSounds.emplace_back(clips.back().get());
            english.clips.push_back(line);
        }
        engine::GameObject* pack = engine::GameObject::Create("VoicePack");
        // VoiceManager::Awake indexes and retains the clips found in locales, so the pack must be
        // filled before it is activated.
        pack->SetActive(false);
        pack->AddComponent<VoiceManager>()->locales = {english};
        pack->SetActive(true);
        // Created active because it needs no data first; Awake subscribes it right away.
        dispatcher = engine::GameObject::Create("Voices")->AddComponent<VoiceDispatcher>();
    }

    struct Heard {
        std::string clip;
        float volume = 0;
    };
    // The line the send made heard, at its volume over the sound setting's; none when it made none.
    std::optional<Heard> After(const std::function<void()>& send) {
        // Drops what earlier sends recorded, so that what is found below belongs to this send.
        engine::AudioRecord::Clear();
        send();
        std::optional<Heard> heard;
        // If several clips started, the last one is reported. Dividing by the setting's factors
        // and the voice ratio leaves the dispatcher's own factor: 1 for a plain line, 0.75 for
        // another player's chat, 2 for the flare call.
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            if (event.kind == engine::AudioEvent::Kind::Play)
                heard =
                    Heard{event.clip, event.volume / (0.5F * 0.5F * VoiceClip::DEFAULT_VOICE_VOLUME_RATIO)};
        // Lets the clip run out before the next send.
        t.TickSeconds(0.2);
        return heard;
    }

    // Declared first, so it is built before the members that create engine objects and destroyed
    // after them.
    engine::testing::TestEngine t;
    core::HookSwap<decltype(Settings::battleSettingsSoundVolume)> soundVolume{
        Settings::battleSettingsSoundVolume, [] { return std::optional<float>(0.5F); }};
    GameSoundData noVoice{"NoVoice"};
    // Owns the clips that the pack refers to; with unique_ptr their addresses stay the same while
    // the vector grows.
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    // Without a camera the fallback in VoiceClip::Play returns before making a sound, and each
    // case would look silent.
    engine::GameObject* battleCamera = engine::GameObject::Create("BattleCamera");
    // The hook below reads this through `this`, so a test can change it between two sends.
    bool gunReady = true;
    core::HookSwap<decltype(VoiceManager::battleCamera)> camera{VoiceManager::battleCamera,
                                                                [this] { return battleCamera->transform(); }};
    // While this hook returns true, VoiceManager drops each line except Crashing.
    core::HookSwap<decltype(VoiceManager::isMyVehicleCrashing)> crashing{VoiceManager::isMyVehicleCrashing,
                                                                         [] { return false; }};
    core::HookSwap<decltype(VoiceDispatcher::myPlayerId)> me{VoiceDispatcher::myPlayerId, [] { return ME; }};
    core::HookSwap<decltype(VoiceDispatcher::isMyGunReady)> gun{VoiceDispatcher::isMyGunReady,
                                                                [this] { return gunReady; }};
    // As the battle takes a kill: from this client (a local send) or the victim's owner.
    core::HookSwap<decltype(VoiceDispatcher::isKillTold)> killTold{
        VoiceDispatcher::isKillTold, [](int32_t victim, int32_t, int sender) {
            // Sender 0 is a local send and passes for any victim. Otherwise vehicle 8 is accepted
            // from actor 2 and refused from actor 3; a victim missing from the map is refused from
            // any remote actor.
            const auto owner = OWNERS.find(victim);
            return sender == 0 || (owner != OWNERS.end() && owner->second == sender);
        }};
    VoiceDispatcher* dispatcher = nullptr;
};

template <EventId id, class... Args>
std::function<void()> Sending(Args... args) {
    // The arguments are captured by value and the event is built anew on each call, because the
    // callable runs long after the case table was filled and handlers receive the event by
    // non-const reference.
    return [=] {
        EventInfoOf<id> info(args...);
        Dispatcher::Send<id>(info);
    };
}

template <EventId id>
std::function<void()> SendingU(Array items) {
    // For events whose payload is a list of items, which lets a case leave items out.
    return [items] {
        EventInfo_U info(items);
        Dispatcher::Send<id>(info);
    };
}

// The event as the room delivers it from `actor`, whom the server names as its sender.
template <EventId id, class... Args>
std::function<void()> FromActor(int actor, Args... args) {
    return [=] {
        // Going through OnPhotonEvent rather than Send is what gives Dispatcher::Sender() the
        // actor that the kill check reads.
        Dispatcher::PhotonEventAdapter adapter{static_cast<int32_t>(id),
                                               std::make_shared<EventInfoOf<id>>(args...)};
        Dispatcher::OnPhotonEvent(Dispatcher::DISPATCHER_EVENT_CODE,
                                  Value::Custom(Dispatcher::ADAPTER_TYPE_CODE, adapter), actor);
    };
}

// Lays the items out as OnTankDamageApplied reads them: victim at 0, attacker at 2, shell type at
// 3. Without a shot id the list ends at index 4, so reading item 5 gives none.
Array Damage(int32_t victim, int32_t attacker, int32_t shellType, std::optional<int32_t> shotId) {
    Array items{Value(victim), Value(100), Value(attacker), Value(shellType), Value(0)};
    if (shotId)
        items.emplace_back(*shotId);
    return items;
}

TEST_F(VoiceDispatcherTest, EventsAboutThePlayerBecomeTheirLinesAndOthersEventsStaySilent) {
    ASSERT_TRUE(VoiceDispatcher::IsInitialized());
    // An empty clip means that silence is expected; volume is relative to the setting and matters
    // only when a line is expected.
    struct Case {
        const char* name;
        std::function<void()> send;
        std::optional<std::string> clip;
        float volume = 1.0F;
    };
    // The cases come in pairs where they can: the same event about the player and about someone
    // else, or with its flag set and clear. Others sit at the edges: an empty hit batch, bonus
    // types 7 and 9 without a line, chat command 6 just past the last voiced one, and key 500, for
    // which the pack has no clip.
    const std::vector<Case> cases{
        {"flare asked for", Sending<EventId::FlareLaunchRequired>(true), "FlareLaunchRequired", 2.0F},
        {"flare flag clear", Sending<EventId::FlareLaunchRequired>(false), std::nullopt},
        {"own beam lock", Sending<EventId::SACLOSAimed>(ME, true), "SACLOSLaunchRequired"},
        {"another's beam lock", Sending<EventId::SACLOSAimed>(OTHER, true), std::nullopt},
        {"own crash", Sending<EventId::VehicleCrashing>(ME), "Crashing"},
        {"hit on me", SendingU<EventId::ShellHit>(Array{Value(ME), Value(5)}), "ShellHit"},
        {"hit on another", SendingU<EventId::ShellHit>(Array{Value(OTHER), Value(5)}), std::nullopt},
        {"hit batch without items", SendingU<EventId::ShellHit>(Array{}), std::nullopt},
        {"health bonus", Sending<EventId::ItemTaken>(10, 1, ME, OTHER), "PickedUpBonusArmor"},
        {"boost bonus", Sending<EventId::ItemTaken>(7, 1, ME, OTHER), std::nullopt},
        {"landmine bonus", Sending<EventId::ItemTaken>(9, 1, ME, OTHER), std::nullopt},
        {"another takes gold", Sending<EventId::ItemTaken>(3, 1, OTHER, ME), std::nullopt},
        {"own time out", Sending<EventId::TankOutOfTime>(ME), "BattleEndTimeouted"},
        {"a page's voice", Sending<EventId::VoiceRequired>(42), "AfterBattleStatistic"},
        {"a key beyond the table", Sending<EventId::VoiceRequired>(500), std::nullopt},
        {"ready gun aimed", Sending<EventId::TargetAimed>(ME, OTHER, true), "ShotRequired"},
        {"target lost", Sending<EventId::TargetAimed>(ME, OTHER, false), std::nullopt},
        {"own kill", Sending<EventId::TankKilled>(OTHER, ME, 0), "EnemyKilled"},
        {"own death, naval title", Sending<EventId::TankKilled>(ME, ME, 0), std::nullopt},
        {"another's kill", Sending<EventId::TankKilled>(OTHER, THIRD, 0), std::nullopt},
        {"machine gun missed", Sending<EventId::TankShotMissed>(ME, 7), "MissedShotMachineGun"},
        {"gun missed", Sending<EventId::TankShotMissed>(ME, 0), "MissedShot"},
        {"another missed", Sending<EventId::TankShotMissed>(OTHER, 0), std::nullopt},
        {"machine gun hit", SendingU<EventId::TankDamageApplied>(Damage(OTHER, ME, 7, std::nullopt)),
         "GoodShotMachineGun"},
        {"another's hit", SendingU<EventId::TankDamageApplied>(Damage(OTHER, THIRD, 0, 1)), std::nullopt},
        {"usual hit without its shot",
         SendingU<EventId::TankDamageApplied>(Damage(OTHER, ME, 0, std::nullopt)), std::nullopt},
        {"another's Thanks", SendingU<EventId::BattleChatCommand>(Array{Value(OTHER), Value(5)}),
         "ChatMyThanks", 0.75F},
        {"own Attack", SendingU<EventId::BattleChatCommand>(Array{Value(ME), Value(0)}), "ChatMyAttack"},
        {"Killing", SendingU<EventId::BattleChatCommand>(Array{Value(OTHER), Value(6)}), std::nullopt},
        {"overheated", Sending<EventId::WeaponOverheated>(0), "WeaponOverheated"},
        {"decal gone", Sending<EventId::DecalExpired>(1, 2), "DecalConsumed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Heard> heard = After(c.send);
        // Fatal on mismatch, because the comparisons below dereference both optionals.
        ASSERT_EQ(heard.has_value(), c.clip.has_value());
        if (!heard)
            continue;
        EXPECT_EQ(heard->clip, *c.clip);
        EXPECT_NEAR(heard->volume, c.volume, 1e-4);
    }
    // Repeats the "ready gun aimed" case with only the gun's state changed, so the silence can
    // come from nothing else.
    gunReady = false;
    EXPECT_FALSE(After(Sending<EventId::TargetAimed>(ME, OTHER, true))) << "a reloading gun is not urged";
}

TEST_F(VoiceDispatcherTest, OneSalvoPraisesTheFirstShipItHitsAndThatShipAgainButNotTheNext) {
    // Gives "-" for silence, so that a heard and an unheard hit compare in the same way.
    const auto hit = [this](int32_t victim, int32_t shot) {
        const std::optional<Heard> heard =
            After(SendingU<EventId::TankDamageApplied>(Damage(victim, ME, 0, shot)));
        return heard ? heard->clip : std::string("-");
    };
    // Shot 5 belongs to the first ship it hits, 8. It stays silent for ship 9, is praised again
    // for ship 8, and ship 9 gets its praise once a new shot, 6, hits it.
    EXPECT_EQ(hit(OTHER, 5), "GoodShot");
    EXPECT_EQ(hit(THIRD, 5), "-");
    EXPECT_EQ(hit(OTHER, 5), "GoodShot");
    EXPECT_EQ(hit(THIRD, 6), "GoodShot");
}

TEST_F(VoiceDispatcherTest, AKillIsHeardOnlyWhenTheVictimsOwnerTellsOfIt) {
    engine::testing::LogCapture log;
    struct Case {
        const char* name;
        std::function<void()> send;
        bool heard;
    };
    // The victim is vehicle 8, owned by actor 2, and the player is the attacker in each case, so
    // the outcome depends on the actor alone.
    const std::vector<Case> cases{
        {"sunk, told by its owner", FromActor<EventId::TankKilled>(2, OTHER, ME, 0), true},
        {"sunk, told by a third actor", FromActor<EventId::TankKilled>(3, OTHER, ME, 0), false},
        {"shot down, told by its owner",
         FromActor<EventId::HelicopterKilled>(2, OTHER, ME, engine::Vector3(1, 2, 3)), true},
        {"shot down, told by a third actor",
         FromActor<EventId::HelicopterKilled>(3, OTHER, ME, engine::Vector3(1, 2, 3)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the warning of an earlier dropped kill would be counted for the next case.
        log.Clear();
        const std::optional<Heard> heard = After(c.send);
        EXPECT_EQ(heard ? heard->clip : "-", c.heard ? "EnemyKilled" : "-");
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "[VoiceDispatcher] Dropped "), !c.heard);
    }
    log.Clear();
    // Actor 3 does not own vehicle 8, but the attacker is 9 and not the player, so the handler
    // returns before it asks who sent the event and logs nothing.
    EXPECT_FALSE(After(FromActor<EventId::TankKilled>(3, OTHER, THIRD, 0)));
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "[VoiceDispatcher]"))
        << "a kill the player would not hear is the battle's to judge";
}

// A tank title, whose player hears its own vehicle's end.
class VoiceDispatcherTestUnderVelmora : public VoiceDispatcherTest {};

// First the death is sent locally, sender 0, and is heard. Then actor 2, who owns the attacker 8,
// tells of the same death; vehicle 7 belongs to actor 1, so the line is dropped with a warning.
TEST_F(VoiceDispatcherTestUnderVelmora, ThePlayersOwnEndIsHeardOnlyFromThisClient) {
    engine::testing::LogCapture log;
    const std::optional<Heard> own = After(Sending<EventId::TankKilled>(ME, OTHER, 0));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->clip, "MyTankDestroyed");
    EXPECT_FALSE(After(FromActor<EventId::TankKilled>(2, ME, OTHER, 0)))
        << "the killer's client does not own the victim";
    EXPECT_TRUE(log.Contains(
        engine::LogType::Warning,
        "[VoiceDispatcher] Dropped TankKilled of vehicle 7 from actor 2, which the battle does not take."));
}

TEST_F(VoiceDispatcherTest, ADestroyedDispatcherHearsNothing) {
    // Destroys at once, so OnDestroy has already unsubscribed the handlers when the next lines
    // run.
    engine::Object::DestroyImmediate(dispatcher->gameObject());
    EXPECT_FALSE(VoiceDispatcher::IsInitialized());
    // Key 42 has a clip and is heard in the table test, so silence here shows that the
    // subscription is gone.
    EXPECT_FALSE(After(Sending<EventId::VoiceRequired>(42)));
}

}  // namespace
