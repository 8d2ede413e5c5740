/*
 * Adds a holiday picture and a bonus label to the sales button, both renewed whenever the object
 * is enabled. OnEnable turns GameData::holiday into an address; an empty one hides both sprites,
 * any other starts a coroutine that downloads the texture, keeps it in image and shows it on both.
 * Start lets the base class check the sale first and only then applies the tutorial condition.
 */
#include "game/bank/SalesButtonBQ.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/assets/DownloadRequest.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteFromTexture.h"
#include "game/bank/OfferProducts.h"
#include "game/core/text/Conversions.h"
#include "game/core/time/Clock.h"
#include "game/data/BankOffer.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/HalvoProduct.h"
#include "game/data/ProfileInfo.h"
#include "game/data/Titles.h"

ENGINE_REGISTER_COMPONENT(SalesButtonBQ, "SalesButtonBQ");

namespace {

// A slash is not among the permitted characters, and two dots in a row are refused anywhere: xmas
// passes, while sub/xmas, ../xmas and an empty name fail.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > SalesButtonBQ::kMaxHolidayLength ||
        name.find("..") != std::string::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because std::isalnum is undefined for negative char values.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

void ShowSprite(engine::ui::SpriteFromTexture* sprite, engine::Texture2D* texture) {
    if (!sprite)
        return;
    sprite->SetTexture(texture);
    sprite->gameObject()->SetActive(texture != nullptr);
    if (texture)
        sprite->ForceBuild();
}

}  // namespace

int64_t SalesButtonBQ::BestBonusPercent() {
    double best = 0;
    for (const BankOffer& offer : GameData::bankOffers.live()) {
        const HalvoProduct* product = offer_products::ActiveProduct(offer.ID);
        // The pack's price is the divisor, so packs priced at zero or below are skipped along with
        // offers lacking a price.
        if (!product || !product->Price || product->Price->value <= 0 || !offer.Price)
            continue;
        best = std::max(best, static_cast<double>(offer.Price->value) / product->Price->value * 100);
    }
    const auto whole = static_cast<int64_t>(best);
    // Comparing with best catches a lost fraction: 100 stays 100, but 100.5 is also cut to 100 and
    // must become 150. Likewise 120.5 gives 120 - 20 + 50 = 150.
    if (static_cast<double>(whole) == best && whole % 50 == 0)
        return whole;
    return whole - whole % 50 + 50;
}

std::string SalesButtonBQ::HolidayPictureUrl(const std::string& holiday) {
    if (!IsPlainName(holiday) || !contentServerUrl)
        return {};
    std::string title = engine::EnumName(GameData::ClearGameFlags(GameData::CurrentGame()));
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return contentServerUrl() + title + "/static/common/holidays/" + holiday + ".png";
}

void SalesButtonBQ::Start() {
    SalesButton::Start();
    // An ended sale has already taken the button away.
    if (gameObject()->activeSelf())
        gameObject()->SetActive(ProfileInfo::AllTutorialsCompleted());
}

void SalesButtonBQ::OnEnable() {
    const std::string url = HolidayPictureUrl(GameData::holiday);
    if (url.empty()) {
        ShowSprite(upSprite.get(), nullptr);
        ShowSprite(downSprite.get(), nullptr);
    } else {
        StartCoroutine(DownloadPicture(url));
    }
    if (engine::ui::Label* label = lblSalesMaxValue.get())
        label->SetText(std::to_string(BestBonusPercent()) + "%");
}

// The address is taken by value because the routine outlives the OnEnable call whose local string
// it comes from.
engine::Routine SalesButtonBQ::DownloadPicture(std::string url) {
    ShowSprite(upSprite.get(), nullptr);
    ShowSprite(downSprite.get(), nullptr);
    auto request = engine::DownloadRequest::GetTexture(std::move(url));
    request->SendWebRequest();
    while (!request->isDone())
        co_yield nullptr;
    std::unique_ptr<engine::Texture2D> texture = request->TakeTexture();
    if (request->isNetworkError() || request->isHttpError() || !texture)
        co_return;
    // The member must own the texture before the sprites get its raw pointer. A picture from an
    // earlier enabling is freed here, after both sprites were cleared at the top.
    image = std::move(texture);
    ShowSprite(upSprite.get(), image.get());
    ShowSprite(downSprite.get(), image.get());
}

void SalesButtonBQ::OnTimerTick(EventInfo_SimpleEvent& info) {
    SalesButton::OnTimerTick(info);
    // The base call writes nothing while the button is hidden or the Localizer is not loaded; this
    // second write has no such condition and does not realign the layout.
    if (engine::ui::Label* label = lblRemains.get()) {
        const int64_t now = core::TruncateToInt64(GameData::CorrectedCurrentTimeStamp());
        label->SetText(Clock::GetTimerString(GameData::offersEndTime.live() - now, false));
    }
}

void SalesButtonBQ::Fields(engine::FieldVisitor& f) {
    SalesButton::Fields(f);
    f("upSprite", upSprite);
    f("downSprite", downSprite);
    f("lblSalesMaxValue", lblSalesMaxValue);
}
