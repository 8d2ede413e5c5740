/*
 * Turns the server's JSON notices into typed models and back into text, and judges the web
 * addresses they carry. NotificationsModel builds a Notification per list entry, which builds its
 * ActionButtons, each with an Action that may hold a shop or bank tab. Reading is lenient: a
 * missing or mistyped part becomes a default instead of failing the notice. ParseWebAddress serves
 * both the picture address here and BrowserAddressAllowed, so both follow the same rules.
 */
#include "game/notifications/NotificationModels.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/EnumText.h"

namespace Halvo::Notifications::Models {

namespace {

// Anything but an object is read as an empty one, so the constructors need no check of their own
// and end up with defaults.
JsonPrefs Read(const core::JsonNode& json) {
    return JsonPrefs(
        std::make_shared<const core::JsonNode>(json.is_object() ? json : core::JsonNode::object()));
}

// Unknown or missing names fall back to the enumeration's first value.
template <class E>
E ReadEnum(const JsonPrefs& prefs, std::string_view key) {
    // Names match in any letter case, so "PAGE" gives Page. A parsed value that has no name in the
    // enumeration's table is dropped as well.
    const std::optional<E> value = core::ParseEnumText<E>(prefs.ValueString(key), true);
    return value && !engine::FindEnumName(*value).empty() ? *value : E{};
}

// The member, or an empty object.
core::JsonNode Member(const core::JsonNode& json, const char* key) {
    if (!json.is_object())
        return core::JsonNode::object();
    const auto found = json.find(key);
    // The member is returned whatever its kind, so a caller that needs an array must still check
    // for one.
    return found == json.end() ? core::JsonNode::object() : *found;
}

}  // namespace

ShopTabAction::ShopTabAction(const core::JsonNode& json) {
    const JsonPrefs prefs = Read(json);
    Tab = ReadEnum<ShopTab>(prefs, "tab");
    Value = prefs.ValueString("value");
}

std::string ShopTabAction::ToString() const {
    return core::WriteJson({{"Tab", engine::EnumName(Tab)}, {"Value", Value}});
}

BankTabAction::BankTabAction(const core::JsonNode& json) {
    const JsonPrefs prefs = Read(json);
    Tab = ReadEnum<::Bank::Tab>(prefs, "tab");
    Value = prefs.ValueString("value");
}

std::string BankTabAction::ToString() const {
    return core::WriteJson({{"Tab", engine::EnumName(Tab)}, {"Value", Value}});
}

// The tab and its value lie flat beside type and location, so the same node is handed on to the
// tab action. A page action without a location or tab becomes Shop with the Tank tab, as these are
// the first values; a Map action gets neither tab action.
Action::Action(const core::JsonNode& json) {
    const JsonPrefs prefs = Read(json);
    Type = ReadEnum<Models::Type>(prefs, "type");
    Value = prefs.ValueString("value");
    if (Type != Models::Type::Page)
        return;
    Location = ReadEnum<Page>(prefs, "location");
    if (Location == Page::Shop)
        ShopTabAction.emplace(json);
    else if (Location == Page::Bank)
        BankTabAction.emplace(json);
}

std::string Action::ToString() const {
    core::JsonNode json = {{"Type", engine::EnumName(Type)}, {"Location", engine::EnumName(Location)}};
    // The nested text is parsed back into a node so that it is written as an object and not as a
    // quoted string. The layout differs from the input, where the tab is not nested.
    if (ShopTabAction)
        json["ShopTabAction"] = core::JsonNode::parse(ShopTabAction->ToString());
    if (BankTabAction)
        json["BankTabAction"] = core::JsonNode::parse(BankTabAction->ToString());
    json["Value"] = Value;
    return core::WriteJson(json);
}

// A missing action is read from an empty object and becomes a URL action with an empty value.
ActionButton::ActionButton(const core::JsonNode& json)
    : Button(ReadEnum<Models::Button>(Read(json), "button")), Action(Member(json, "action")) {}

std::string ActionButton::ToString() const {
    return core::WriteJson(
        {{"Button", engine::EnumName(Button)}, {"Action", core::JsonNode::parse(Action.ToString())}});
}

Notification::Notification(const core::JsonNode& json) {
    const JsonPrefs prefs = Read(json);
    Id = prefs.ValueInt("id");
    Header = prefs.ValueString("header");
    Text = prefs.ValueString("text");
    const core::JsonNode buttons = Member(json, "buttons");
    // Missing buttons arrive here as an empty object and text as a string; both leave the list
    // empty.
    if (buttons.is_array())
        for (const core::JsonNode& button : buttons)
            Buttons.emplace_back(button);
    const std::string address = prefs.ValueString("imageUri");
    // The address is kept as it was written, not in its parsed form. A refused one is logged and
    // the notice lives on without a picture; an empty one is passed over silently.
    if (ParseWebAddress(address))
        imageUri = address;
    else if (!address.empty())
        engine::Debug::LogError("Notification ctor exception: not a well-formed absolute address: " +
                                engine::Debug::Escape(address));
    // Without a picture there is nothing to wait for, so the notice counts as loaded from the
    // start.
    loaded = !imageUri;
}

// Defined here because destroying the unique_ptr needs the full Texture2D type, which this file
// includes.
Notification::~Notification() = default;

std::string Notification::ToString() const {
    core::JsonNode buttons = core::JsonNode::array();
    for (const ActionButton& button : Buttons)
        buttons.push_back(core::JsonNode::parse(button.ToString()));
    return core::WriteJson({{"Id", Id},
                            {"Header", Header},
                            {"Text", Text},
                            {"Buttons", buttons},
                            {"imageUri", imageUri ? core::JsonNode(*imageUri) : core::JsonNode()},
                            {"loaded", loaded}});
}

NotificationsModel::NotificationsModel(const core::JsonNode& list) {
    // An entry that is no object still adds a notice, with Id 0 and empty texts; a list that is no
    // array adds none.
    if (list.is_array())
        for (const core::JsonNode& notice : list)
            Notifications.push_back(std::make_shared<Notification>(notice));
}

std::string NotificationsModel::ToString() const {
    core::JsonNode list = core::JsonNode::array();
    for (const std::shared_ptr<Notification>& notice : Notifications)
        list.push_back(core::JsonNode::parse(notice->ToString()));
    return core::WriteJson({{"Notifications", list}});
}

std::optional<WebAddress> ParseWebAddress(const std::string& text) {
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos)
        return std::nullopt;
    WebAddress address;
    address.scheme = text.substr(0, schemeEnd);
    std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (address.scheme != "http" && address.scheme != "https")
        return std::nullopt;
    const size_t start = schemeEnd + 3;
    // The authority runs up to the first of / ? # or to the end of the text; substr cuts the
    // overlong count when none is found. From "h:8080/a.png" it takes "h:8080", and the host
    // becomes "h".
    std::string authority = text.substr(start, text.find_first_of("/?#", start) - start);
    // Credentials in an address could make a look-alike host; such an address is none.
    if (authority.find('@') != std::string::npos)
        return std::nullopt;
    // Splits at the last colon. An earlier colon stays in the host and fails the character check
    // below.
    if (const size_t port = authority.rfind(':'); port != std::string::npos) {
        const std::string digits = authority.substr(port + 1);
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        authority.erase(port);
    }
    if (authority.empty() || !std::all_of(authority.begin(), authority.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '-' || c == '.';
        }))
        return std::nullopt;
    // Covers the whole text, path and query included: blanks, control characters and bytes beyond
    // plain ASCII refuse the address.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7F; }))
        return std::nullopt;
    // Lower-casing lets hosts be compared with a plain ==.
    std::transform(authority.begin(), authority.end(), authority.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    address.host = std::move(authority);
    return address;
}

// Scheme and port do not count, so a page on another port of the same host passes. If either
// address does not parse, the answer is no.
bool BrowserAddressAllowed(const std::string& address, const std::string& serverAddress) {
    const std::optional<WebAddress> page = ParseWebAddress(address);
    const std::optional<WebAddress> server = ParseWebAddress(serverAddress);
    return page && server && page->host == server->host;
}

}  // namespace Halvo::Notifications::Models
