/*
 * Brings one client up from its options and takes it down again. Start pushes the options into
 * settings that other subsystems read, opens the requested record files, supplies a room server
 * and client of its own when the dispatcher has no room client, and only then loads the first
 * scene and creates the headless player. It stops at the first option it cannot use and says why;
 * what was applied before that stays applied. The destructor ends the sound file and withdraws the
 * dispatcher's pointer to the room client owned here. The progress queries ask the player through
 * a reference that may be empty.
 */
#include "game/app/ClientRoot.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioRecord.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/sdk/PlayGames.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/sdk/Store.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LogsManager.h"
#include "game/core/tools/ScreenShoot.h"
#include "game/data/GameData.h"
#include "game/net/HttpManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/services/Loading.h"
#include "game/ui/MessageBox.h"
#include "players/HeadlessPlayer.h"
#include "players/RunPictures.h"

namespace deepreign {

ClientRoot::ClientRoot(ClientOptions options) : options_(std::move(options)) {}

ClientRoot::~ClientRoot() {
    // Decided by the option and not by whether the file was opened, so this also runs after a
    // Start that failed earlier.
    if (!options_.soundWav.empty())
        engine::AudioOutput::StopWriting();
    // Reset by hand because members are destroyed only after this body: the views are gone before
    // the dispatcher loses the client below. The rest then goes in reverse order of declaration,
    // the room client before the room server it was given a pointer to.
    roomViews_.reset();
    // Only a pointer to the client owned here is cleared, as it would dangle once roomClient_ is
    // destroyed. A room client that the program brought, or set later, stays in place.
    if (roomClient_ && Dispatcher::RoomClient() == roomClient_.get())
        Dispatcher::SetRoomClient(nullptr);
}

bool ClientRoot::Start(std::string& error) {
    // Comes before the options, so on this failure none of them has been applied.
    if (!engine::ProjectLayers::Load()) {
        error = "the project's layer table cannot be read";
        return false;
    }
    Http::Manager::SetCurrentServer(options_.server);
    engine::sdk::SocialHosts::SetService(options_.socialServer);
    // One game server serves every region of the title.
    for (const Http::Server& entry : Http::Manager::Servers().at(GameData::CurInterface()))
        Http::Manager::SetRegionAddress(entry.region, options_.server);
    // A key given directly wins, and the file is then not read at all. With neither, no key is set
    // here and Start goes on.
    if (!options_.authKey.empty()) {
        Http::Manager::SetAuthenticationKey(options_.authKey);
    } else if (!options_.authKeyFile.empty() &&
               !Http::Manager::SetAuthenticationKeyFromFile(options_.authKeyFile)) {
        error = "the key file '" + options_.authKeyFile + "' holds no key";
        return false;
    }
    engine::Live<PlayerScript>() = options_.script;
    // Without a chosen level the channels keep the levels they have.
    if (options_.logLevel)
        HV::Logger::LogsManager::SetAllLevels(*options_.logLevel);
    MessageBox::automaticAnswer =
        options_.script.answerYes ? MessageBox::Answer::Yes : MessageBox::Answer::No;
    MessageBox::duplicateToConsole = options_.messagesToLog;
    engine::web::WebRequest::SetDefaultLimits(options_.transferLimits);
    engine::Input::SetTouchSupported(options_.touchScreen);
    std::string soundLogError;
    // An empty path means that no file is wanted: the short circuit then skips WriteTo, which so
    // cannot fail the start. The analytics log and the sound file below work the same way.
    if (!options_.soundLog.empty() && !engine::AudioRecord::WriteTo(options_.soundLog, soundLogError)) {
        error = "the sound log '" + options_.soundLog + "' cannot be written: " + soundLogError;
        return false;
    }
    std::string analyticsLogError;
    if (!options_.analyticsLog.empty() &&
        !engine::sdk::ServiceRecord::Current().WriteTo(options_.analyticsLog, analyticsLogError)) {
        error = "the analytics log '" + options_.analyticsLog + "' cannot be written: " + analyticsLogError;
        return false;
    }
    std::string soundWavError;
    // The last step that can make Start return false.
    if (!options_.soundWav.empty() && !engine::AudioOutput::WriteTo(options_.soundWav, soundWavError)) {
        error = "the sound file '" + options_.soundWav + "' cannot be written: " + soundWavError;
        return false;
    }
    // The headless device runs this program as the title's package, at the program's own version.
    const std::string& package = GameData::androidBundleIds.at(GameData::CurrentGame());
    engine::sdk::AndroidBridge::SetPackageName(package);
    engine::sdk::AndroidBridge::InstallPackage(package, engine::Application::version());
    ConfigureStore();
    // The platform game service's answers that wait for frames come with this client's frames.
    engine::Engine::Current().AddFrameHook(&engine::sdk::PlayGames::Tick);

    // The title's bundles ship in the package's streaming-assets folder.
    engine::Application::SetStreamingAssetsPath(
        (std::filesystem::path(engine::Content::Root()) / "bundles").string());
    // A room client already in the dispatcher is used as it is: rooms_, roomClient_ and roomViews_
    // then stay null, and options_.roomServer is not applied here.
    if (!Dispatcher::RoomClient()) {
        rooms_ = std::make_unique<engine::rooms::RoomServer>();
        roomClient_ = std::make_unique<engine::rooms::RoomClient>();
        // The room server is made before the client because its raw pointer goes into these
        // settings; rooms_ keeps the ownership.
        roomClient_->SetServerSettings({std::string(engine::EnumName(GameData::CurInterface())),
                                        engine::Application::version(), rooms_.get()});
        roomClient_->SetServiceAddress(options_.roomServer);
        roomClient_->ServiceEveryFrame();
        Dispatcher::SetRoomClient(roomClient_.get());
        roomViews_ = std::make_unique<engine::rooms::RoomViews>(*roomClient_);
    }
    // The first scene is the loading scene, which in the WWII-aircraft title has a name of its own.
    engine::SceneManager::LoadScene(GameData::IsGame(Game::SkyLancer) ? Loading::LOADING_SCENE_SL
                                                                      : LOADING_SCENE);
    auto* player = engine::GameObject::Create("Headless Player");
    // The road leads through several scenes. Without this the next scene load would destroy the
    // player's object, and player_ would become null in the middle of the run.
    engine::Object::DontDestroyOnLoad(player);
    player_ = player->AddComponent<HeadlessPlayer>();
    if (!options_.screenshots.empty()) {
        engine::draw::ScreenCapture::SetFolder(options_.screenshots);
        auto* pictures = engine::GameObject::Create("Screenshots");
        pictures->AddComponent<ScreenShoot>();
        pictures->AddComponent<RunPictures>();
    }
    return true;
}

// The device's store sells the title's products; a store that cannot start leaves the client without
// real-money purchases, not without a run.
void ClientRoot::ConfigureStore() const {
    std::string key = options_.storeKey;
    if (key.empty() && !options_.storeKeyFile.empty()) {
        std::ifstream in(options_.storeKeyFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        key = text.str();
        // A file that cannot be opened and an empty one end up here alike, since streaming from a
        // failed ifstream adds no text. When no file was named either, the store is left out below
        // without a warning.
        if (key.empty())
            engine::Debug::LogWarning("The store is not available: cannot read " + options_.storeKeyFile);
    }
    if (key.empty())
        return;
    // The key is moved into the settings, so it must not be read after this statement.
    const engine::sdk::Store::Settings settings{
        std::filesystem::path(engine::Content::Root()) / "store" / "products.json", std::move(key),
        options_.storeFlow, std::filesystem::path(engine::Application::persistentDataPath()) / "store.json"};
    std::string error;
    if (!engine::sdk::Store::Configure(settings, error))
        engine::Debug::LogWarning("The store is not available: " + error);
}

HeadlessPlayer* ClientRoot::Player() const {
    return player_.get();
}

// False also when there is no player, before Start or once its object is gone, so false alone does
// not mean that the road failed.
bool ClientRoot::RoadCompleted() const {
    const HeadlessPlayer* player = player_.get();
    return player && player->RoadCompleted();
}

// The fixed text stands for every moment without a player, including the time after it is gone.
std::string ClientRoot::Whereabouts() const {
    const HeadlessPlayer* player = player_.get();
    return player ? player->Whereabouts() : "starting the client";
}

}  // namespace deepreign
