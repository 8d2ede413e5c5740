/*
 * Reads the achievement and leaderboard ids of each title and service from a JSON resource and
 * translates between store ids, enum names and AchievementId. Control runs from Init through
 * TableOf to Load, which parses the resource or takes over tables already parsed in this process
 * from the same text. Init then builds the two reverse maps, so lookups by store id or by name
 * need a successful Init first. Each client has its own State, while the parsed tables are shared
 * between clients and guarded by a mutex.
 */
#include "game/achievements/AchievementsIds.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

namespace {

// Both editions are joined into one bit mask, so PlayServiceFor can ask for either with a single
// IsGame call.
constexpr Game STORE_EDITIONS =
    static_cast<Game>(static_cast<int32_t>(Game::AmazonBuild) | static_cast<int32_t>(Game::ZevuraBuild));

using Table = std::vector<std::pair<AchievementId, std::string>>;

struct Tables {
    // Title, then service, then the table in the configuration's order.
    std::map<Interface, std::map<PlayServiceType, Table>> data;
    // Filled independently of data: a title may have a board for a service without an achievement
    // table, or the reverse.
    std::map<Interface, std::map<PlayServiceType, std::string>> leaderBoardIds;
};

// The tables of the last configuration read, kept for the process: every client of a process reads the same
// file, and parsing it is dear. Never changed once made.
struct KeptTables {
    // Guards text and tables together, since a reader must not see the text of one configuration
    // with the tables of another.
    std::mutex mutex;
    // The exact text that tables was parsed from; comparing it tells whether the tables can be
    // reused.
    std::string text;
    // Null until a configuration has been parsed successfully.
    std::shared_ptr<const Tables> tables;
};

KeptTables& KeptAchievementTables() {
    static KeptTables kept;
    return kept;
}

struct State {
    // Set at the first attempt, even a failed one, so a missing or broken resource is logged once
    // per client and not read again.
    bool loaded = false;
    // Starts as an empty set of tables and not as null, so lookups can use it without a check even
    // after a failed load.
    std::shared_ptr<const Tables> tables = std::make_shared<const Tables>();
    bool isInited = false;
    // Title and service change only in a successful Init. Until the first one the service is
    // Disabled, which Read gives no table, so GetAchievementIdFromDataDic returns an empty string.
    Interface title = Interface::DeepReign;
    PlayServiceType service = PlayServiceType::Disabled;
    std::map<std::string, AchievementId> storeIdToEnum;
    std::map<std::string, AchievementId> enumStringToEnum;
};

State& Ids() {
    return engine::Live<State>();
}

// The services that have tables of their own.
constexpr PlayServiceType TABLE_SERVICES[] = {PlayServiceType::GooglePlay, PlayServiceType::IOSGameCenter,
                                              PlayServiceType::MACGameCenter};

// Entries that cannot be used are skipped without a message: an unknown title or achievement name,
// or an id that is not a string. One bad row therefore does not cost the rest of the table.
std::shared_ptr<const Tables> Read(const core::JsonNode& document) {
    auto tables = std::make_shared<Tables>();
    const core::JsonNode titles = document.value("titles", core::JsonNode::object());
    for (const auto& [titleName, entry] : titles.items()) {
        const std::optional<Interface> title = engine::EnumParse<Interface>(titleName);
        if (!title || !entry.is_object())
            continue;
        const core::JsonNode boards = entry.value("leaderboards", core::JsonNode::object());
        const core::JsonNode achievements = entry.value("achievements", core::JsonNode::object());
        for (PlayServiceType service : TABLE_SERVICES) {
            const std::string serviceName = engine::EnumName(service);
            if (const auto board = boards.find(serviceName); board != boards.end() && board->is_string())
                tables->leaderBoardIds[*title][service] = board->get<std::string>();
            const auto table = achievements.find(serviceName);
            if (table == achievements.end() || !table->is_object())
                continue;
            // This creates the table even if no row below is accepted, so Init succeeds for a
            // service whose table is present but empty.
            Table& rows = tables->data[*title][service];
            for (const auto& [name, storeId] : table->items())
                if (const std::optional<AchievementId> id = engine::EnumParse<AchievementId>(name);
                    id && storeId.is_string())
                    rows.emplace_back(*id, storeId.get<std::string>());
        }
    }
    return tables;
}

// Leaves the state with its empty tables on failure. The lock is not held while parsing, so two
// clients may parse the same text at once; the later one replaces the kept copy, and both results
// stay valid through their shared pointers.
void Load(State& state) {
    if (state.loaded)
        return;
    state.loaded = true;
    const engine::TextAsset* file = engine::Resources::LoadText(AchievementsIds::RESOURCE);
    KeptTables& kept = KeptAchievementTables();
    if (file) {
        std::lock_guard lock(kept.mutex);
        if (kept.tables && kept.text == file->text()) {
            state.tables = kept.tables;
            return;
        }
    }
    core::JsonNode document;
    std::string error;
    // The order matters: the null check guards file->text(), and Read may assume that the document
    // is an object.
    if (!file || !core::ParseJson(file->text(), document, error) || !document.is_object()) {
        engine::Debug::LogError(std::string("The achievement ids are missing or unreadable: ") +
                                AchievementsIds::RESOURCE);
        return;
    }
    state.tables = Read(document);
    std::lock_guard lock(kept.mutex);
    // Only one configuration is kept. Clients still using the replaced tables hold their own
    // reference to them.
    kept.text = file->text();
    kept.tables = state.tables;
}

// The pointer refers into state.tables and stays valid while the state holds them. Null means that
// the title or the service has no table.
const Table* TableOf(State& state, Interface title, PlayServiceType service) {
    Load(state);
    const auto byTitle = state.tables->data.find(title);
    if (byTitle == state.tables->data.end())
        return nullptr;
    const auto byService = byTitle->second.find(service);
    return byService == byTitle->second.end() ? nullptr : &byService->second;
}

}  // namespace

PlayServiceType AchievementsIds::PlayServiceFor(engine::RuntimePlatform platform, Game game) {
    switch (platform) {
        case engine::RuntimePlatform::IPhonePlayer:
            return PlayServiceType::IOSGameCenter;
        case engine::RuntimePlatform::WebGLPlayer:
            return PlayServiceType::SocialNetworks;
        case engine::RuntimePlatform::Android:
            // The edition matters on Android alone: DeepReign gets GooglePlay there,
            // DeepReignAmazon gets Disabled.
            return GameData::IsGame(game, STORE_EDITIONS) ? PlayServiceType::Disabled
                                                          : PlayServiceType::GooglePlay;
        default:
            return PlayServiceType::Disabled;
    }
}

PlayServiceType AchievementsIds::CurrentPlayService() {
    return PlayServiceFor(engine::Application::platform(), GameData::CurrentGame());
}

void AchievementsIds::Init() {
    Init(GameData::CurInterface(), CurrentPlayService());
}

// The first success wins: later calls do nothing, even with another title or service. A failure
// leaves isInited false, so a later call may succeed with another service, though the resource is
// not read again.
void AchievementsIds::Init(Interface title, PlayServiceType service) {
    State& state = Ids();
    if (state.isInited)
        return;
    const Table* table = TableOf(state, title, service);
    if (!table) {
        engine::Debug::LogError("!!! YOU MUST DEFINE ACHIEVEMENTS IDs !!!");
        return;
    }
    state.storeIdToEnum.clear();
    state.enumStringToEnum.clear();
    for (const auto& [id, storeId] : *table) {
        // Rows sharing a store id collapse into one entry, and the last row wins.
        state.storeIdToEnum[storeId] = id;
        state.enumStringToEnum[engine::EnumName(id)] = id;
    }
    state.title = title;
    state.service = service;
    state.isInited = true;
}

bool AchievementsIds::IsInited() {
    return Ids().isInited;
}

// Works before Init too, falling back to the current title and platform. It reads the boards
// directly and not through TableOf, so it has to call Load itself.
std::string AchievementsIds::GetLeaderboardId() {
    State& state = Ids();
    Load(state);
    const Interface title = state.isInited ? state.title : GameData::CurInterface();
    const PlayServiceType service = state.isInited ? state.service : CurrentPlayService();
    const auto& boards = state.tables->leaderBoardIds;
    if (const auto byTitle = boards.find(title); byTitle != boards.end())
        if (const auto id = byTitle->second.find(service); id != byTitle->second.end())
            return id->second;
    engine::Debug::LogError("!!! YOU MUST DEFINE LEADERBOARD ID !!!");
    return std::string();
}

// On failure id keeps its old value, so callers must check the result.
bool AchievementsIds::GetAchievementIdFromStoreId(const std::string& storeId, Id& id) {
    const auto found = Ids().storeIdToEnum.find(storeId);
    if (found == Ids().storeIdToEnum.end()) {
        engine::Debug::LogError(core::Format("!!! storeIdToEnum doesn't contain key {0} !!!", storeId));
        return false;
    }
    id = found->second;
    return true;
}

bool AchievementsIds::GetAchieveIdFromEnumString(const std::string& name, Id& id) {
    const auto found = Ids().enumStringToEnum.find(name);
    if (found == Ids().enumStringToEnum.end()) {
        engine::Debug::LogError(core::Format("!!! enumStringToEnum not contains key {0} !!!", name));
        return false;
    }
    id = found->second;
    return true;
}

// Scans the table of the title and service chosen by Init. An id without a row yields an empty
// string and no log entry.
std::string AchievementsIds::GetAchievementIdFromDataDic(Id id) {
    State& state = Ids();
    if (const Table* table = TableOf(state, state.title, state.service))
        for (const auto& [entry, storeId] : *table)
            if (entry == id)
                return storeId;
    return std::string();
}

// Counts distinct store ids, which may be fewer than the rows of the table.
std::size_t AchievementsIds::StoreIdCount() {
    return Ids().storeIdToEnum.size();
}

// Keeps the loaded tables, so the next Init builds its maps without reading the resource again.
void AchievementsIds::ResetForTests() {
    State& state = Ids();
    state.isInited = false;
    state.storeIdToEnum.clear();
    state.enumStringToEnum.clear();
}
