/*
 * Runs one entry of a server list: it fills the entry from the parameters given to Initialize,
 * asks the server over HTTP which room region it uses, and shows a running average of that
 * region's ping. Initialize has to come first, since it stores the server and starts the
 * RequestStatus coroutine, which sets the region only after a usable reply and once the room
 * client lists its regions. Until then SetRegionPing and SetPing do nothing and the ping stays at
 * UnknownPing. Afterwards SetRegionPing stores a measurement and SetPing folds it into the average
 * and the labels. A click hands the stored server to the chooser.
 */
#include "game/net/loading/ChooseServerButton.h"

#include <numeric>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/web/WebRequest.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/net/loading/PingIndicator.h"
#include "game/net/loading/ServerChooser.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(Halvo::Loading::ChooseServerButton, "Halvo.Loading.ChooseServerButton");

namespace Halvo::Loading {
namespace {

// The region code of the status reply; "none" when the reply is no JSON object or names none.
std::string RegionCodeOf(const std::string& text) {
    core::JsonNode reply;
    std::string error;
    // The object check has to come before the lookup, because a reply such as 5 or [] can be valid
    // JSON and still have no members.
    if (!core::ParseJson(text, reply, error) || !reply.is_object())
        return "none";
    auto found = reply.find("region");
    return found != reply.end() && found->is_string() ? found->get<std::string>() : "none";
}

}  // namespace

void ChooseServerButton::Fields(engine::FieldVisitor& f) {
    f("lblServerName", lblServerName);
    f("lblPing", lblPing);
    f("lblPingVal", lblPingVal);
    f("sizeBg", sizeBg);
    f("recommendedDisabler", recommendedDisabler);
    f("infoReceivedActivator", infoReceivedActivator);
    f("pingIndicator", pingIndicator);
}

// The template's own binding of the entry's button.
void ChooseServerButton::Awake() {
    if (engine::ui::Button* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked().Add(engine::MakeDelegate(this, &ChooseServerButton::OnButtonClicked));
}

void ChooseServerButton::OnDestroy() {
    // The delegate is built again from the same object and method, so that Remove can match the
    // one added in Awake.
    if (engine::ui::Button* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked().Remove(engine::MakeDelegate(this, &ChooseServerButton::OnButtonClicked));
}

void ChooseServerButton::OnButtonClicked(engine::GameObject*) {
    OnClick();
}

void ChooseServerButton::OnClick() {
    // A click before Initialize has stored a server, or without a chooser, is ignored.
    if (ServerChooser* chooser = serverChooser.get(); chooser && server)
        chooser->ServerChoosed(*server);
}

void ChooseServerButton::Initialize(const std::vector<std::any>& parameters) {
    // The server is required: at(0) throws on an empty list, and the cast throws when the value is
    // of another type. The chooser below may be absent.
    server = std::any_cast<Http::Server>(parameters.at(0));
    if (parameters.size() > 1 && parameters[1].has_value()) {
        const std::any chooser = std::any_cast<ParamDict>(parameters[1]).GetValue("ServerChooser");
        // The cast matches the exact type ServerChooser*, so whoever fills the dictionary must
        // store that pointer type and not one to a base or derived class.
        if (chooser.has_value())
            serverChooser = std::any_cast<ServerChooser*>(chooser);
    }
    const std::string regionName(engine::EnumName(server->region));
    gameObject()->SetName(regionName);

    if (ActivatedUpDownButton* received = infoReceivedActivator.get())
        received->SetActivated(false);
    if (ActivatedUpDownButton* recommended = recommendedDisabler.get())
        recommended->SetActivated(false);
    // Marks the entry as unmeasured until SetPing stores a first average.
    ping = UnknownPing;

    if (engine::ui::Label* name = lblServerName.get()) {
        const std::string key = "lblServerName_" + regionName;
        // A region without a translation is shown under its enum name.
        name->SetText(Localizer::ContainsKey(key) ? Localizer::GetText(key) : regionName);
    }
    if (engine::ui::Label* caption = lblPing.get())
        caption->SetText(core::Format("{0}:", Localizer::GetText("lblPing")));
    StartCoroutine(RequestStatus());
}

// Runs over many frames and ends in one of two ways: region holds a copy of the matching room
// region, or it stays empty and the reason has been logged.
engine::Routine ChooseServerButton::RequestStatus() {
    const std::string regionName(engine::EnumName(server->region));
    const std::string url = server->Url();
    std::shared_ptr<engine::web::WebRequest> request = engine::web::WebRequest::Get(url + "/options/photon");
    request->SendWebRequest();
    float waited = 0;
    // The wait is summed from frame times and ends on the first frame that takes it past the
    // limit. With frames of 0.5 s the sum is exactly 10 after 20 frames, which still waits, and
    // 10.5 after 21, which stops.
    while (!request->isDone() && waited <= StatusTimeoutSeconds) {
        co_yield nullptr;
        waited += engine::Time::deltaTime();
    }
    // Taken once, before Abort, so the checks below do not depend on what aborting does to isDone.
    const bool arrived = request->isDone();
    if (!arrived)
        request->Abort();
    // A timed-out request skips this branch and goes on with an empty text, which ends in the
    // wrong-region error below.
    if (arrived && request->result() != engine::web::WebRequest::Result::Success) {
        engine::Debug::LogWarning(core::Format("Server {0} with Url {1} is unavalable! Error: {2}",
                                               regionName, url, request->error()));
        co_return;
    }
    const std::string text = arrived ? request->text() : std::string();
    const std::string code = RegionCodeOf(text);
    // The word "none" is kept away from EnumParse, so a missing region cannot match an enumerator
    // of that name. A code that the enum does not know takes the same error path.
    const std::optional<engine::rooms::RegionCode> parsed =
        code == "none" ? std::nullopt : engine::EnumParse<engine::rooms::RegionCode>(code);
    if (!parsed) {
        // The reply is the server's, of any length: the log gets its start.
        constexpr std::size_t shownLength = 256;
        // A reply of 300 bytes is logged as its first 256 and three dots, one of exactly 256 as it
        // is.
        const std::string shown = text.size() > shownLength ? text.substr(0, shownLength) + "..." : text;
        engine::Debug::LogError(
            core::Format("Server {0} with Url {1}: Wrong photon region! JSON: {2}", regionName, url, shown));
        co_return;
    }

    // The room client may appear, and list its regions, later than the status reply. Unlike the
    // request, this wait has no time limit; it fetches the client anew on each pass.
    while (!Dispatcher::RoomClient() || !Dispatcher::RoomClient()->AvailableRegions())
        co_yield nullptr;
    for (const engine::rooms::Region& available : *Dispatcher::RoomClient()->AvailableRegions()) {
        if (available.Code == *parsed) {
            // The entry takes its own copy, so pings written by SetRegionPing stay here and do not
            // change the client's list.
            region = available;
            co_return;
        }
    }
    engine::Debug::LogError(core::Format("Server {0} with Url {1}: Photon region {2} disabled in settings!",
                                         regionName, url, code));
}

void ChooseServerButton::SetRegionPing(int milliseconds) {
    if (region)
        region->Ping = milliseconds;
}

void ChooseServerButton::SetPing() {
    if (!region)
        return;
    // With ten values stored, the oldest leaves before the new one enters, so the average covers
    // at most the last ten.
    if (static_cast<int>(pingValues.size()) > PingValuesCapacityLimit - 1)
        pingValues.pop_front();
    // The value is whatever the region holds now, so a second call without a new SetRegionPing
    // counts the same ping again.
    pingValues.push_back(region->Ping);
    const double sum = std::accumulate(pingValues.begin(), pingValues.end(), 0.0);
    // The cast drops the fraction: pings of 50, 60 and 75 sum to 185, and 185 / 3 = 61.67 is kept
    // as 61. The list cannot be empty here, as a value was just added.
    ping = static_cast<int32_t>(sum / static_cast<double>(pingValues.size()));
    if (PingIndicator* indicator = pingIndicator.get())
        indicator->SetPing(ping);
    if (engine::ui::Label* value = lblPingVal.get())
        value->SetText(MiscTools::GetCultureSpecificFormatOfNumber(ping));
    if (ActivatedUpDownButton* received = infoReceivedActivator.get())
        received->SetActivated(true);
}

bool ChooseServerButton::IsRecommended() const {
    // The flag has no field of its own but lives in the state of the UI element, so an entry
    // without that element reads as not recommended.
    const ActivatedUpDownButton* recommended = recommendedDisabler.get();
    return recommended && recommended->Activated();
}

void ChooseServerButton::SetRecommended(bool value) {
    if (ActivatedUpDownButton* recommended = recommendedDisabler.get())
        recommended->SetActivated(value);
}

engine::Vector2 ChooseServerButton::GetSize() const {
    const engine::ui::SlicedSprite* size = sizeBg.get();
    return size ? size->Size() : engine::Vector2{};
}

std::string ChooseServerButton::GetUniqId() const {
    // The region's enum name serves as the id, the same text that Initialize gives the game
    // object. It is empty before Initialize.
    return server ? std::string(engine::EnumName(server->region)) : std::string();
}

engine::Transform* ChooseServerButton::MainTransform() const {
    return transform();
}

}  // namespace Halvo::Loading
