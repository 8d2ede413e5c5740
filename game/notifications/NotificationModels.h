#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/EnumNames.h"
#include "game/bank/Bank.h"
#include "game/core/json/JsonFwd.h"

// The notices the game server puts into the profile ("Notifications"), as the hangar shows them.
namespace Halvo::Notifications::Models {

enum class Button : int32_t { OK = 0, Close = 1, Acquire = 2, Action = 3 };
enum class Type : int32_t { URL = 0, Page = 1 };
enum class Page : int32_t { Shop = 0, Bank = 1, Map = 2 };
enum class ShopTab : int32_t { Tank = 0, Camouflage = 1, Decal = 2 };
enum class AcquireType : int32_t { Gold = 0, Silver = 1, Vip = 2, Tank = 3, Camouflage = 4, Decal = 5 };

constexpr auto EnumNameTable(Button) {
    using enum Button;
    return std::to_array<engine::EnumEntry<Button>>(
        {{OK, "OK"}, {Close, "Close"}, {Acquire, "Acquire"}, {Action, "Action"}});
}
constexpr auto EnumNameTable(Type) {
    using enum Type;
    return std::to_array<engine::EnumEntry<Type>>({{URL, "URL"}, {Page, "Page"}});
}
constexpr auto EnumNameTable(Page) {
    using enum Page;
    return std::to_array<engine::EnumEntry<Page>>({{Shop, "Shop"}, {Bank, "Bank"}, {Map, "Map"}});
}
constexpr auto EnumNameTable(ShopTab) {
    using enum ShopTab;
    return std::to_array<engine::EnumEntry<ShopTab>>(
        {{Tank, "Tank"}, {Camouflage, "Camouflage"}, {Decal, "Decal"}});
}
constexpr auto EnumNameTable(AcquireType) {
    using enum AcquireType;
    return std::to_array<engine::EnumEntry<AcquireType>>({{Gold, "Gold"},
                                                          {Silver, "Silver"},
                                                          {Vip, "Vip"},
                                                          {Tank, "Tank"},
                                                          {Camouflage, "Camouflage"},
                                                          {Decal, "Decal"}});
}

struct ShopTabAction {
    ShopTab Tab = ShopTab::Tank;
    std::string Value;

    explicit ShopTabAction(const core::JsonNode& json);
    std::string ToString() const;
};

struct BankTabAction {
    ::Bank::Tab Tab = ::Bank::Tab::Gold;
    std::string Value;

    explicit BankTabAction(const core::JsonNode& json);
    std::string ToString() const;
};

struct Action {
    Models::Type Type = Models::Type::URL;
    Page Location = Page::Shop;
    std::optional<Models::ShopTabAction> ShopTabAction;
    std::optional<Models::BankTabAction> BankTabAction;
    std::string Value;

    explicit Action(const core::JsonNode& json);
    std::string ToString() const;
};

struct ActionButton {
    Models::Button Button = Models::Button::OK;
    Models::Action Action;

    explicit ActionButton(const core::JsonNode& json);
    std::string ToString() const;
};

struct Notification {
    int32_t Id = 0;
    std::string Header;
    std::string Text;
    std::vector<ActionButton> Buttons;
    std::optional<std::string> imageUri;
    std::unique_ptr<engine::Texture2D> Texture;
    bool loaded = false;

    // The picture's address is taken only as an absolute http or https address: the text comes from the
    // server, and a local file or another scheme is no picture of a notice.
    explicit Notification(const core::JsonNode& json);
    ~Notification();
    std::string ToString() const;
    bool operator==(const Notification& other) const { return Id == other.Id; }
};

struct NotificationsModel {
    std::vector<std::shared_ptr<Notification>> Notifications;

    explicit NotificationsModel(const core::JsonNode& list);
    std::string ToString() const;
};

// The scheme and host of an absolute http or https address, lower-cased, the port left out; none for
// another text.
struct WebAddress {
    std::string scheme;
    std::string host;
};
std::optional<WebAddress> ParseWebAddress(const std::string& text);

// Whether a notice may open the address in the browser: only pages of the game server's own host.
bool BrowserAddressAllowed(const std::string& address, const std::string& serverAddress);

}  // namespace Halvo::Notifications::Models

template <>
struct std::hash<Halvo::Notifications::Models::Notification> {
    size_t operator()(const Halvo::Notifications::Models::Notification& n) const noexcept {
        return std::hash<int32_t>{}(n.Id);
    }
};
