#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/data/GameData.h"
#include "game/net/HttpManager.h"

namespace testing_support {

// A client whose requests go to a stand-in game server at `url`, signed with its `key`: the loggers, the HTTP
// manager from the container and, for the settings, a file in `folder`.
inline void ConnectToServer(engine::di::Container& container, const std::string& url, const std::string& key,
                            const std::filesystem::path& folder) {
    auto* loggers = engine::GameObject::Create("Loggers");
    loggers->SetActive(false);
    loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
    container.Inject(*engine::GameObject::Create("HTTP")->AddComponent<Http::Manager>());
    Http::Manager::SetCurrentServer(url);
    Http::Manager::SetAuthenticationKey(key);
    engine::PlayerPrefs::SetFilePath((folder / "prefs.json").string());
}

// The client's bus and game data on the server's clock at `now`, the server's data taken as received.
inline GameData* StartGameData(int64_t now) {
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    auto* gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    GameData::ReceiveServerTime(now);
    gameData->InitTime();
    GameData::SetServerDataReceived(true);
    return gameData;
}

}  // namespace testing_support
