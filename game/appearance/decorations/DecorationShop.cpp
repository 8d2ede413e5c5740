/*
 * Helpers for a shop that sells decorations for one target, such as a vehicle. They list the
 * catalogue, decide what is offered and whether the player can pay, send the request to the server
 * and report the result through a callback. The catalogue and prices come from GameData, while a
 * selection goes out as a DecorationSelected event.
 */
#include "game/appearance/decorations/DecorationShop.h"

#include <memory>

#include "engine/ui/Layout.h"
#include "game/audio/GameSoundData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataAppearance.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/Settings.h"

namespace decoration_shop_detail {

namespace {
constexpr int32_t bankSilverTab = 1;
}  // namespace

std::vector<DecorationsData*> CatalogueByPosition() {
    std::vector<DecorationsData*> listed;
    for (const DecorationsData* sorted : GameData::decorationSortedByPosition.live()) {
        if (!sorted)
            continue;
        // The sorted list holds const entries, so the id leads to the changeable one in
        // decorationInfos. An id unknown there is dropped, and the returned pointers last only as
        // long as that map's entries.
        const auto found = GameData::decorationInfos->find(sorted->Id());
        if (found != GameData::decorationInfos->end())
            listed.push_back(&found->second);
    }
    return listed;
}

bool LeftOut(const DecorationsData& decoration, int32_t targetId) {
    if (decoration.IsHidden())
        return true;
    // A special decoration is listed only when the target owns it or a discount is active.
    if (decoration.Special() && !decoration.IsOwnedByCurrentTargetId(targetId) &&
        !decoration.HasActiveDiscount())
        return true;
    // A decoration without a target id fits every target.
    return decoration.TargetId() && *decoration.TargetId() != targetId;
}

// A discount on something left out or already owned does not count, as there is nothing to buy.
bool AnyActiveDiscount(const std::vector<DecorationsData*>& decorations, int32_t targetId) {
    for (const DecorationsData* decoration : decorations)
        if (decoration && !LeftOut(*decoration, targetId) && decoration->HasActiveDiscount() &&
            !decoration->IsOwnedByCurrentTargetId(targetId))
            return true;
    return false;
}

bool PlayerCanPay(const DecorationsData& decoration) {
    const std::optional<ProfileInfo::Price> price =
        decoration.HasActiveDiscount() ? decoration.DiscountedPrice() : decoration.Price();
    // No price means there is nothing to pay, so the answer is yes.
    return !price || price->PlayerHasThisMoney();
}

void GoToBank(const DecorationsData& decoration) {
    const std::optional<ProfileInfo::Price> price = decoration.Price();
    // Any currency but gold, and a missing price too, leads to the silver tab.
    const bool gold = price && price->currency == ProfileInfo::PriceCurrency::Gold;
    Settings::goToBank(gold ? Settings::BANK_GOLD_TAB : bankSilverTab, true, true);
}

void Post(const std::string& path, const std::string& targetField, int32_t targetId, int32_t decorationId,
          Answer answer) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    request->Form().AddField(targetField, std::to_string(targetId));
    request->Form().AddField("decorationId", std::to_string(decorationId));
    // Both callbacks need the answer, so they share one copy, which lives until the last of them
    // is released.
    auto shared = std::make_shared<Answer>(std::move(answer));
    Http::Manager::StartAsyncRequest(
        std::move(request), [shared](Http::Response&) { (*shared)(true); },
        [shared](Http::Response& response) {
            // The message is put up before the caller hears of the failure.
            MessageBox::Show(
                MessageBox::Type::Info,
                Localizer::GetText("ApplicationError", static_cast<int32_t>(response.ServerError())));
            (*shared)(false);
        });
}

void Run(const ButtonAction& action) {
    if (action)
        action();
}

void SendSelected(int32_t decorationId, bool preview) {
    // A named variable, because the handlers take the event by non-const reference.
    EventInfo_IB selected(decorationId, preview);
    Dispatcher::Send<EventId::DecorationSelected>(selected);
}

void PlayInstallSound() {
    HangarController::PlayInterfaceSound({UIHangarSoundEnum::InstallVehicle}, true, nullptr);
}

float LayoutHeight(const engine::GameObject& object) {
    const engine::ui::Layout* layout = object.GetComponent<engine::ui::Layout>();
    // An object without a layout counts as having no height.
    return layout ? layout->boundsMax().y - layout->boundsMin().y : 0.0F;
}

}  // namespace decoration_shop_detail
