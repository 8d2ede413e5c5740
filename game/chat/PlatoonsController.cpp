/*
 * Keeps two platoon lists, the player's own from the profile and the open ones from the server,
 * and announces each when its contents change. The open list is requested after the hangar's setup
 * and repeatedly while a polling page is shown; its replies go through BuildList and TakeList.
 * Both lists end in Replace, which compares, stores, logs and then raises the event. Request
 * callbacks hold an engine::Ref to the controller, not a bare pointer, because a reply can arrive
 * after it was destroyed.
 */
#include "game/chat/PlatoonsController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/ILogger.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(HV::Platoons::PlatoonsController, "HV.Platoons.PlatoonsController");

namespace HV::Platoons {

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr const char* LIST_CALL = "GetPlatoonsList";

// OnPageChange asks this of both the page entered and the page left, so a name added here gets the
// start and the stop of the polling together.
bool PollsPlatoons(const std::string& page) {
    return page == "MapSelection" || page == "Chat";
}

std::string ListText(const std::optional<PlatoonsController::PlatoonList>& list) {
    if (!list)
        return "null";
    core::JsonNode array = core::JsonNode::array();
    for (const Models::Platoon& platoon : *list)
        array.push_back(platoon.ToJson());
    return core::WriteJson(array);
}

}  // namespace

void PlatoonsController::Inject(engine::di::Container& container) {
    logger = container.TryResolve<HV::ILogger>("chat");
}

void PlatoonsController::Awake() {
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer,
                          &PlatoonsController::OnProfileInfoLoadedFromServer>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::AfterHangarInit, &PlatoonsController::OnAfterHangarInit>(this,
                                                                                           EVENT_PRIORITY);
    GUIPager::OnPageChange().Add(engine::MakeDelegate(this, &PlatoonsController::OnPageChange));
    GameData::OnOptionsLoad->Add(engine::MakeDelegate(this, &PlatoonsController::OnOptionsLoad));
}

// Mirrors Awake line by line. A subscription left behind would call into a destroyed object, so a
// new one there needs its removal here, with the same object and method.
void PlatoonsController::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &PlatoonsController::OnProfileInfoLoadedFromServer>(this);
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &PlatoonsController::OnAfterHangarInit>(this);
    GUIPager::OnPageChange().Remove(engine::MakeDelegate(this, &PlatoonsController::OnPageChange));
    GameData::OnOptionsLoad->Remove(engine::MakeDelegate(this, &PlatoonsController::OnOptionsLoad));
}

// The options' "Platoons" section; an absent one reads as empty.
void PlatoonsController::OnOptionsLoad(const core::JsonNode& options) {
    // Both branches give an iterator of the same node, so the comparison with end() below also
    // holds when options is no object; Load then gets null.
    const auto section = options.is_object() ? options.find("Platoons") : options.end();
    Models::PlatoonSettings::Load(section != options.end() ? &*section : nullptr);
}

void PlatoonsController::Verbose(std::string_view text) const {
    if (logger)
        logger->Verbose(text);
}

std::optional<PlatoonsController::PlatoonList> PlatoonsController::BuildList(const core::JsonNode* list) {
    if (!list || !list->is_array())
        return std::nullopt;
    PlatoonList built;
    for (const core::JsonNode& element : *list) {
        // A record that Create refuses is left out and the rest are kept: three records with one
        // unknown map give a list of two.
        if (std::optional<Models::Platoon> platoon = Models::Platoon::Create(element))
            built.push_back(std::move(*platoon));
    }
    // An empty result becomes none, so a reply with an empty array and a reply without one look
    // alike to SameLists and cause no change event between them.
    if (built.empty())
        return std::nullopt;
    return built;
}

bool PlatoonsController::SameLists(const std::optional<PlatoonList>& a, const std::optional<PlatoonList>& b) {
    if (!a || !b)
        return !a && !b;
    // Elements are compared with Platoon's operator==, so a different CreateTime alone is no
    // change. Repeats count: A, A, B matches B, A, A but not A, B, B.
    return a->size() == b->size() && std::is_permutation(a->begin(), a->end(), b->begin(), b->end());
}

void PlatoonsController::GetPlatoonsList() {
    // While platoons are switched off the repeating call still runs, but it ends here without a
    // request and the kept list stays as it is.
    if (!Models::PlatoonSettings::Enabled())
        return;
    const engine::Ref<PlatoonsController> self(this);
    Http::Manager::StartAsyncRequest(
        Http::Manager::CreateRequest("/platoons/get/list"),
        [self](Http::Response& response) {
            const core::JsonNode* data = response.Data();
            // Stays null when the reply has no object or no "platoons" key. BuildList turns that
            // into none, so such a reply drops the kept list just as a failed request does.
            const core::JsonNode* list = nullptr;
            if (data && data->is_object()) {
                const auto found = data->find("platoons");
                if (found != data->end())
                    list = &*found;
            }
            if (PlatoonsController* controller = self.get())
                controller->TakeList(BuildList(list));
        },
        [self](Http::Response&) {
            engine::Debug::LogError("Platoons list getting failed.");
            // Dropping the list makes Platoons() return null. Listeners hear of it once: on
            // further failures none is compared with none and Replace returns early.
            if (PlatoonsController* controller = self.get())
                controller->TakeList(std::nullopt);
        });
}

void PlatoonsController::TakeList(std::optional<PlatoonList> list) {
    Replace(platoons, std::move(list), "PlatoonsController.GetPlatoonsList: Platoons: ", platoonsChanged);
}

void PlatoonsController::OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&) {
    // Read at the moment of the event, so the profile must have filled this list before the event
    // is sent.
    const core::JsonNode& raw = ProfileInfo::myPlatoonsObjectList;
    Replace(myPlatoons, BuildList(&raw), "PlatoonsController.OnProfileInfoLoadedFromServer: MyPlatoons: ",
            myPlatoonsChanged);
}

// A list that holds other platoons than the kept one replaces it and is announced.
void PlatoonsController::Replace(std::optional<PlatoonList>& kept, std::optional<PlatoonList> list,
                                 std::string_view logText, engine::Event<>& changed) {
    // Returning here leaves the kept objects untouched, so pointers handed out by MyPlatoons() or
    // Platoons() stay valid. A replacement invalidates them, and users have to fetch the list
    // again.
    if (SameLists(list, kept))
        return;
    kept = std::move(list);
    Verbose(std::string(logText) + ListText(kept));
    // Raised last, so a listener that calls the accessors already sees the new list.
    changed.Invoke();
}

void PlatoonsController::OnAfterHangarInit(EventInfo_SimpleEvent&) {
    GetPlatoonsList();
}

// Going straight from one polling page to the other starts a second repeating call; the next other page
// stops both.
void PlatoonsController::OnPageChange(std::string previous, std::string current) {
    if (PollsPlatoons(current)) {
        ProfileInfo::SaveToServer();
        // The delay of 0 asks for the first list at once, and the interval then repeats the
        // request every 10 seconds.
        InvokeRepeating(
            LIST_CALL, [this] { GetPlatoonsList(); }, 0.0f, PLATOONS_GETTING_INTERVAL);
    } else if (PollsPlatoons(previous)) {
        // Reached only when a polling page gives way to another kind of page. A change between two
        // pages that do not poll leaves the room client and the timer alone.
        if (engine::rooms::RoomClient* client = Dispatcher::RoomClient())
            client->Disconnect();
        CancelInvoke(LIST_CALL);
    }
}

void PlatoonsController::CreatePlatoon(MapId mapId, std::function<void()> success,
                                       std::function<void()> failure) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/platoons/add/platoon");
    // The map travels by its enum name, the same form that Platoon::Create parses back from a
    // record.
    request->Form().AddField("mapName", engine::EnumName(mapId));
    const engine::Ref<PlatoonsController> self(this);
    // A success does not touch myPlatoons; the new platoon shows up there with the next profile
    // event that names it.
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self, success = std::move(success)](Http::Response& response) {
            // Only the log line needs the controller. The success action runs even when the
            // controller is gone, so it must not count on it being alive.
            if (PlatoonsController* controller = self.get())
                controller->Verbose("Platoon successfully created: " + response.text());
            if (success)
                success();
        },
        [failure = std::move(failure)](Http::Response&) {
            engine::Debug::LogError("Platoon creation failed.");
            if (failure)
                failure();
        });
}

std::optional<std::string> PlatoonsController::SerializePlatoonIds(const std::vector<int>* ids) {
    // Null and empty both give no text, so "[]" is never produced; the ids 77 and 78 give
    // "[77,78]".
    if (!ids || ids->empty())
        return std::nullopt;
    core::JsonNode array = core::JsonNode::array();
    for (int id : *ids)
        array.push_back(id);
    return core::WriteJson(array);
}

std::optional<std::vector<int>> PlatoonsController::DeserializePlatoonIds(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    core::JsonNode parsed;
    std::string error;
    // An empty array gives none, but an array whose elements are all skipped, such as "[null]",
    // gives a list without ids. Callers have to expect both.
    if (!core::ParseJson(text, parsed, error) || !parsed.is_array() || parsed.empty())
        return std::nullopt;
    std::vector<int> ids;
    for (const core::JsonNode& element : parsed) {
        if (element.is_null())
            continue;
        if (!element.is_number()) {
            engine::Debug::LogError("PlatoonsController.DeserializePlatoonIds: not a number: " +
                                    core::WriteJson(element));
            continue;
        }
        // Read as a double so that the range can be tested first, since converting an out-of-range
        // double to int is undefined. For example, 3000000000 is logged and skipped, while 5.9 is
        // cut to 5.
        const double value = element.get<double>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            engine::Debug::LogError("PlatoonsController.DeserializePlatoonIds: out of the int range: " +
                                    core::WriteJson(element));
            continue;
        }
        ids.push_back(static_cast<int>(value));
    }
    return ids;
}

std::vector<int> PlatoonsController::MyPlatoonIdList() const {
    std::vector<int> ids;
    if (myPlatoons)
        for (const Models::Platoon& platoon : *myPlatoons)
            ids.push_back(platoon.ID);
    return ids;
}

std::optional<std::string> PlatoonsController::MyPlatoonIds() const {
    // Held in a local because SerializePlatoonIds takes a pointer. Without own platoons the list
    // is empty and the result is none.
    const std::vector<int> ids = MyPlatoonIdList();
    return SerializePlatoonIds(&ids);
}

}  // namespace HV::Platoons
