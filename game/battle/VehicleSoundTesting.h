#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecord.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/ui/Settings.h"

namespace vehicle_sound_testing {

// Vehicles of another title made from its template, the local player's own (player 1) or another's, with
// the bus, the sound setting and the shared routine host their sounds use.
class TitleVehicles : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::SetSoundVolume(0.5F);
        engine::AudioRecord::Clear();
    }

    template <class Vehicle>
    Vehicle* Make(const std::string& templatePath, bool own, engine::Vector3 position = {}) {
        engine::GameObject* object = engine::Instantiate(engine::Resources::LoadTemplate(templatePath));
        if (object == nullptr)
            return nullptr;
        object->transform()->SetPosition(position);
        auto* vehicle = object->GetComponent<Vehicle>();
        object->GetComponent<engine::rooms::NetworkView>()->SetViewID(own ? 1 : 2001);
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = own ? 1 : 2;
        if (own)
            battle::testing::MakeMainVehicle(vehicle);
        vehicle->SetIsAvailable(true);
        return vehicle;
    }

    template <EventId id, class... Values>
    static void Send(Values... values) {
        EventInfoOf<id> info(values...);
        Dispatcher::Send<id>(info);
    }

    // The plays of the clip so far, at the position when one is given.
    static int Plays(const std::string& clipPath, const engine::Vector3* at = nullptr) {
        const engine::AudioClip* clip = engine::DataAssets::Load<engine::AudioClip>(clipPath);
        int plays = 0;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            plays += event.kind == engine::AudioEvent::Kind::Play && clip && event.clip == clip->name() &&
                     (at == nullptr || (event.position && *event.position == *at));
        return plays;
    }

    engine::testing::TestEngine t;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    Settings* settings = engine::GameObject::Create("Settings")->AddComponent<Settings>();
    CoroutineHelper* host = engine::GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
    // One-off sounds at a place play on its pooled sources.
    AudioDispatcher* sounds = audio::testing::MakeDispatcher();
};

}  // namespace vehicle_sound_testing
