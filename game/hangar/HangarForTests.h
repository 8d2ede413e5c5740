#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecord.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Container.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace testing_support {

// The hangar's own start opens its first page and fills its shops: tests of its pages let it finish, and
// the half second after it, before the player acts. False when the start never completed.
inline bool FinishHangarStart(engine::testing::TestEngine& t) {
    const bool started = t.TickUntil(
        [] { return HangarController::Instance() && HangarController::Instance()->IsInitialized(); }, 120);
    t.TickSeconds(1.0);
    return started;
}

// What a hangar page asks of the hangar around it while a test holds it: a hangar exists, its initialisation
// is as the test says, and the pager's reports go nowhere. Released with the holder.
class PagerHooks {
public:
    explicit PagerHooks(std::function<bool()> hangarInitialized) {
        GUIPager::hangarControllerExists = [] { return true; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = std::move(hangarInitialized);
    }
    ~PagerHooks() {
        GUIPager::hangarControllerExists = nullptr;
        GUIPager::logScreen = nullptr;
        GUIPager::reportVisit = nullptr;
        HangarPage::isHangarControllerInitialized = nullptr;
    }
    PagerHooks(const PagerHooks&) = delete;
    PagerHooks& operator=(const PagerHooks&) = delete;
};

// The map selection page as the hangar scene holds it, its cards from the templates given (the platoon
// creation card optional) and its pool and matchmaker from the container; the page is injected and active.
inline MapSelection* AddMapSelectionPage(engine::di::Container& container, engine::Template* mapCard,
                                         engine::Template* randomCard,
                                         engine::Template* creationCard = nullptr,
                                         engine::Vector3 firstFramePosition = {}) {
    auto* page = engine::GameObject::Create("MapSelection");
    page->SetActive(false);
    page->AddComponent<engine::ui::ToggleButtonGroup>();
    auto* selection = page->AddComponent<MapSelection>();
    selection->mapPrefab = mapCard;
    selection->randomMapPrefab = randomCard;
    selection->platoonCreationPrefab = creationCard;
    selection->mapsContainer = engine::GameObject::Create("Maps", page->transform());
    selection->firstFramePos = engine::GameObject::Create("First", page->transform())->transform();
    selection->firstFramePos->SetLocalPosition(firstFramePosition);
    container.BindInstance(selection);
    selection->Inject(container);
    page->SetActive(true);
    return selection;
}

// The clips a test heard, in order.
using Heard = std::vector<std::string>;

// A clip of the name, a tenth of a second long, such as one of the hangar's own.
inline std::unique_ptr<engine::AudioClip> ShortClip(const std::string& name) {
    auto clip = std::make_unique<engine::AudioClip>(name);
    clip->SetLength(0.1F);
    return clip;
}

// A listener and a sound dispatcher whose hangar table holds a clip, named after its kind, for each kind
// given, and nothing else: what a caller plays, and what it falls back to, shows in the heard clips.
class HangarSoundTable {
public:
    explicit HangarSoundTable(const std::vector<UIHangarSoundEnum>& kinds) {
        for (const UIHangarSoundEnum kind : kinds) {
            clips.push_back(ShortClip(std::string(engine::EnumName(kind))));
            table.uiHangarSoundGroups.push_back({kind, clips.back().get()});
        }
        data.hangarData = &table;
        listener = engine::GameObject::Create("Listener");
        listener->AddComponent<engine::AudioListener>();
        audio = engine::GameObject::Create("Audio");
        audio->SetActive(false);
        audio->AddComponent<AudioDispatcher>()->gameSoundData = &data;
        audio->SetActive(true);
        engine::AudioRecord::Clear();
    }
    ~HangarSoundTable() {
        engine::Object::DestroyImmediate(audio.get());
        engine::Object::DestroyImmediate(listener.get());
    }
    HangarSoundTable(const HangarSoundTable&) = delete;
    HangarSoundTable& operator=(const HangarSoundTable&) = delete;

    // The clips started since the last call, in order.
    static testing_support::Heard Heard() {
        testing_support::Heard heard;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            if (event.kind == engine::AudioEvent::Kind::Play)
                heard.push_back(event.clip);
        engine::AudioRecord::Clear();
        return heard;
    }

private:
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    engine::Ref<engine::GameObject> listener;
    engine::Ref<engine::GameObject> audio;
    UIHangarSoundData table{"HangarSounds"};
    GameSoundData data{"Sounds"};
};

}  // namespace testing_support
