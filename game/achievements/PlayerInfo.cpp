#include "game/achievements/PlayerInfo.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/achievements/Statistics.h"
#include "game/chat/ClansManager.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/social/Avatar.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(PlayerInfo, "PlayerInfo");

namespace {

constexpr core::InstanceSlot<PlayerInfo> instance{};

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* target = label.get())
        target->SetText(text);
}

// A statistic's value as text, "0" when the card lacks it.
std::string StatText(const core::JsonNode& stats, const char* key) {
    const auto value = stats.find(key);
    if (value == stats.end())
        return "0";
    return value->is_string() ? value->get<std::string>() : value->dump();
}

}  // namespace

PlayerInfo* PlayerInfo::Instance() {
    return instance.get();
}

void PlayerInfo::Awake() {
    instance.Take(this);
    HangarPage::Awake();
}

void PlayerInfo::OnDestroy() {
    instance.Release(this);
    HangarPage::OnDestroy();
}

void PlayerInfo::Create() {
    HangarPage::Create();
    if (btnClose)
        if (auto* button = btnClose->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &PlayerInfo::Close));
    if (clanInfoBtn)
        if (auto* button = clanInfoBtn->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &PlayerInfo::ShowClanInfo));
}

void PlayerInfo::Destroy() {
    if (btnClose)
        if (auto* button = btnClose->GetComponent<engine::ui::Button>())
            button->clicked().Remove(engine::MakeDelegate(this, &PlayerInfo::Close));
    if (clanInfoBtn)
        if (auto* button = clanInfoBtn->GetComponent<engine::ui::Button>())
            button->clicked().Remove(engine::MakeDelegate(this, &PlayerInfo::ShowClanInfo));
    HangarPage::Destroy();
}

void PlayerInfo::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("nicknameValueLabel", nicknameValueLabel);
    f("levelValueLabel", levelValueLabel);
    f("statusValueLabel", statusValueLabel);
    f("countryValueLabel", countryValueLabel);
    f("regionValueLabel", regionValueLabel);
    f("battlesCountValueLabel", battlesCountValueLabel);
    f("maxKillsInARowValueLabel", maxKillsInARowValueLabel);
    f("shootsValueLabel", shootsValueLabel);
    f("hitsValueLabel", hitsValueLabel);
    f("accuracyValueLabel", accuracyValueLabel);
    f("fragsValueLabel", fragsValueLabel);
    f("mileageValueLabel", mileageValueLabel);
    f("deathsValueLabel", deathsValueLabel);
    f("clanName", clanName);
    f("clanIco", clanIco);
    f("avatar", avatar);
    f("clanInfoBtn", clanInfoBtn);
    f("btnClose", btnClose);
}

void PlayerInfo::Show(int32_t playerId, const std::string& playerName) {
    noDataCaption_ = Localizer::GetText("NoData");
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/info");
    request->Form().AddField("playerId", std::to_string(playerId));
    const engine::Ref<PlayerInfo> self(this);
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self, playerId, playerName](Http::Response& response) {
            if (PlayerInfo* window = self.get())
                window->OnPlayerInfo(playerId, playerName, response);
        },
        [](Http::Response&) {
            MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("PlayerInfoLoadingError"));
        });
}

void PlayerInfo::OnPlayerInfo(int32_t playerId, const std::string& playerName, Http::Response& response) {
    const core::JsonNode* data = response.Data();
    const auto card =
        data != nullptr && data->is_object() ? data->find("player") : core::JsonNode::const_iterator{};
    if (data == nullptr || !data->is_object() || card == data->end() || !card->is_object()) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("PlayerInfoLoadingError"));
        return;
    }
    Fill(*data, *card, playerId, playerName);
    if (ScoresController* scores = ScoresController::Instance())
        static_cast<IScoresController*>(scores)->UpdatePlayer(player_);
}

void PlayerInfo::Fill(const core::JsonNode& answer, const core::JsonNode& card, int32_t playerId,
                      const std::string& playerName) {
    GUIPager::SetActivePage(PAGE_NAME, true, -1);
    player_ = HV::Models::Player(playerId, playerName);
    const HV::Models::Player fromCard =
        HV::Models::Player::Create(JsonPrefs(std::make_shared<const core::JsonNode>(card)));
    player_.SetLastActivityTimestamp(fromCard.LastActivityTimestamp());
    player_.SetIsVip(fromCard.IsVip());
    player_.SetSocial(fromCard.Social());

    // The server's card gives the level itself where it keeps the experience to itself.
    std::string level;
    const auto experience = answer.find("experience");
    const auto cardLevel = card.find("level");
    if (experience != answer.end() && experience->is_number_integer()) {
        const int64_t points = std::clamp<int64_t>(experience->get<int64_t>(), 0, INT32_MAX);
        level =
            std::to_string(std::clamp(ProfileInfo::LevelForExperience(static_cast<int32_t>(points)), 1, 50));
    } else if (cardLevel != card.end() && cardLevel->is_number_integer()) {
        level = std::to_string(std::clamp<int64_t>(cardLevel->get<int64_t>(), 1, 50));
    }
    SetText(levelValueLabel, level.empty() ? std::string() : level + " " + Localizer::GetText("Level"));
    // A name from the server is shown as plain text, as the leaderboard's rows show it.
    SetText(nicknameValueLabel, ScoresItem::PlainName(player_.NickName()));

    clan_ = fromCard.Clan();
    const std::optional<HV::Models::Clan>& clan = clan_;
    if (clanInfoBtn)
        clanInfoBtn->SetActive(clan.has_value());
    if (clan) {
        SetText(clanName, "[" + clan->name + "]");
        if (engine::ui::Sprite* icon = clanIco.get())
            icon->SetSprite(clan->image);
    }
    const std::string country = Statistics::CardText(card, "country");
    const std::string region = Statistics::CardText(card, "region");
    SetText(countryValueLabel, country);
    SetText(regionValueLabel, region);
    if (Avatar* picture = avatar.get()) {
        picture->Init(player_);
        picture->DownloadAvatar();
    }

    const auto stats = answer.find("battleStats");
    const bool hasStats = stats != answer.end() && stats->is_object();
    const std::pair<const engine::Ref<engine::ui::Label>*, const char*> labels[] = {
        {&battlesCountValueLabel, "battlesCount"}, {&maxKillsInARowValueLabel, "maxKillsInARow"},
        {&shootsValueLabel, "totalShoots"},        {&hitsValueLabel, "totalHits"},
        {&accuracyValueLabel, "overralAccuracy"},  {&fragsValueLabel, "totalFrags"},
        {&mileageValueLabel, "totalMileage"},      {&deathsValueLabel, "totalDeaths"}};
    for (const auto& [label, key] : labels)
        SetText(*label, hasStats ? StatText(*stats, key) : noDataCaption_);

    engine::Debug::Log(
        core::Format("[PlayerInfo] The window shows player {0} '{1}': level {2}, {3}, {4}; {5}", playerId,
                     ScoresItem::PlainName(player_.NickName()), level.empty() ? std::string("-") : level,
                     country, region, hasStats ? "battle statistics" : "no battle statistics"));
}

void PlayerInfo::Close(engine::GameObject*) {
    GUIPager::Back();
}

void PlayerInfo::ShowClanInfo(engine::GameObject*) {
    if (ClansManager* clans = ClansManager::Instance(); clans != nullptr && clan_)
        clans->OpenParticularClanWebPage(*clan_);
}
