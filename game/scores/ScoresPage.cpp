/*
 * Builds leaderboard boards as a column of rows that slides under a scroll window. Init measures
 * the row template and empties the page, AddItem copies the template for a server row, Reposition
 * sets positions, places and scroll values, and Update applies the scroll in every frame.
 * Subclasses choose the row type and may put one extra row below the list. That extra row is a
 * child object but not in pageItems_, so Clear and FollowScroll walk the children while Reposition
 * walks pageItems_. The friends page is filled by a coroutine that spreads its rows over frames.
 */
#include "game/scores/ScoresPage.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresMenuBehaviour.h"
#include "game/social/FriendsManager.h"
#include "game/social/Player.h"
#include "game/social/SocialSettings.h"

ENGINE_REGISTER_COMPONENT(ScoresPage, "ScoresPage");
ENGINE_REGISTER_COMPONENT(ScoresPagePlayers, "ScoresPagePlayers");
ENGINE_REGISTER_COMPONENT(ScoresPageClans, "ScoresPageClans");

namespace {

float HeightOf(const engine::GameObject* object) {
    const engine::ui::Layout* layout =
        object != nullptr ? object->GetComponent<engine::ui::Layout>() : nullptr;
    return layout != nullptr ? layout->boundsMax().y - layout->boundsMin().y : 0.0f;
}

float HeightOf(const ScoresItem* row) {
    return HeightOf(row != nullptr ? row->gameObject() : nullptr);
}

// Copies the node, so the prefs do not depend on the caller's JSON staying alive. A null or
// non-object row gives prefs over a default node, and AddItem still builds a row from it.
JsonPrefs RowPrefs(const core::JsonNode* row) {
    return JsonPrefs(
        std::make_shared<const core::JsonNode>(row != nullptr && row->is_object() ? *row : core::JsonNode()));
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

void ScoresPage::AddItem(const core::JsonNode*) {}

// The key is ignored. The row is not reparented here, so it must already be a child of the page
// for Clear and FollowScroll to reach it.
void ScoresPage::AddItem(int32_t, ScoresItem* row) {
    pageItems_.emplace_back(row);
}

// The row's centre lies itemHeight / 2 - y below the page's top; taking off half the window gives
// the offset that centres it, and the division makes that a share of the scrollable length. The
// result is not clamped: with rows of 50, a window of 100 and content of 166, the top row gives
// (25 - 0 - 50) / 66, about -0.38.
float ScoresPage::ScrollPositionAt(float y) const {
    const float visible = scrollArea ? scrollArea->VisibleAreaLength() : 0.0f;
    // Content that fits the window does not scroll; the division would be by nothing.
    if (contentLength <= visible)
        return 0.0f;
    return (itemHeight * 0.5f - y - visible * 0.5f) / (contentLength - visible);
}

ScoresItem* ScoresPage::Reposition() {
    const auto n = static_cast<float>(pageItems_.size());
    // There is one gap fewer than rows: three rows of 50 with gaps of 8 give 150 + 16 = 166. An
    // empty list gives a negative length, which the callers treat as content that fits.
    contentLength = itemHeight * n + spaceBetweenItems * (n - 1);
    int32_t k = 0;
    for (const engine::Ref<ScoresItem>& ref : pageItems_) {
        ScoresItem* row = ref.get();
        // Counted before the null check, so a destroyed row leaves its slot empty and the rows
        // below keep their positions.
        ++k;
        if (row == nullptr)
            continue;
        const float y =
            -(itemHeight * static_cast<float>(k - 1)) - spaceBetweenItems * static_cast<float>(k - 1);
        row->transform()->SetLocalPosition({0, y, 0});
        // Place 0 means none was given, and the row takes its 1-based position in the list. A
        // place that was given stays, even where it differs from that position.
        if (row->Place() == 0)
            row->SetPlace(k);
        row->scrollPosition = ScrollPositionAt(y);
        if (row->IsHighlightedItem()) {
            highlightedItem_ = row;
            // The scrolling itself waits for Update, when a subclass has finished adjusting the
            // scroll values.
            scrollToHighlightedItem = true;
        }
    }
    return highlightedItem_.get();
}

void ScoresPage::UpdatePlayer(const HV::Models::Player&) {}

void ScoresPage::Clear() {
    pageItems_.clear();
    highlightedItem_ = nullptr;
    // Backwards, because detaching a child shifts the indexes of those after it.
    for (int i = transform()->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        // Gone from the page at once, so a refill in the same frame lays out only its own rows.
        child->transform()->SetParent(nullptr, false);
        child->SetActive(false);
        engine::Object::Destroy(child);
    }
}

void ScoresPage::Init() {
    pageItems_.clear();
    // scoresItemPrefab has to be set before Init; without it the height is 0 and the layout spaces
    // rows by the gaps alone.
    itemHeight = HeightOf(scoresItemPrefab.get());
    Clear();
}

engine::GameObject* ScoresPage::CopyUnder(const engine::GameObject& original) {
    engine::GameObject* copy = engine::Instantiate(&original, transform());
    if (copy == nullptr)
        return nullptr;
    copy->SetActive(true);
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->transform()->SetLocalScale({1, 1, 1});
    return copy;
}

void ScoresPage::Start() {
    if (engine::ui::ScrollArea* area = scrollArea.get()) {
        // The handlers capture this, so OnDestroy must disconnect them.
        scrollDown_ = area->backgroundPressed().Subscribe([this] { OnScrollDown(); });
        scrollRelease_ = area->backgroundReleased().Subscribe([this] { OnScrollRelease(); });
    }
}

void ScoresPage::OnDestroy() {
    scrollDown_.Disconnect();
    scrollRelease_.Disconnect();
}

void ScoresPage::Update() {
    if (scrollToHighlightedItem) {
        scrollToHighlightedItem = false;
        if (ScoresItem* own = highlightedItem_.get(); own != nullptr && scrollArea)
            scrollArea->SetValue(own->ScrollPosition());
    }
    FollowScroll();
}

void ScoresPage::FollowScroll() {
    const engine::ui::ScrollArea* area = scrollArea.get();
    if (area == nullptr)
        return;
    // The scroll area only keeps the value: the page itself moves, and rows outside the window are not drawn.
    const float visible = area->VisibleAreaLength();
    // Value 1 moves the page up by the whole hidden length, bringing the end of the content to the
    // window's bottom edge. The max keeps content shorter than the window at rest.
    const float offset = area->Value() * std::max(0.0f, contentLength - visible);
    const engine::Vector3 at = transform()->localPosition();
    if (at.y != offset)
        transform()->SetLocalPosition({at.x, offset, at.z});
    // Every child: the rows below the list (create a clan, invite friends) scroll with the rows.
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::GameObject* row = transform()->GetChild(i)->gameObject();
        const float top = row->transform()->localPosition().y + offset;
        const float height = HeightOf(row);
        // A row shows only when it fits whole, with half a unit of slack for rounding. In a window
        // of 100, a row of 50 at -58 ends at -108 and stays hidden until the page has moved up by
        // 7.5. A child without a measurable height counts as itemHeight.
        const bool inWindow = top <= 0.5f && top - (height > 0 ? height : itemHeight) >= -visible - 0.5f;
        if (row->activeSelf() != inWindow)
            row->SetActive(inWindow);
    }
}

void ScoresPage::Fields(engine::FieldVisitor& f) {
    f("spaceBetweenItems", spaceBetweenItems);
    f("placeKey", placeKey);
    f("scrollArea", scrollArea);
    f("scoresItemPrefab", scoresItemPrefab);
}

void ScoresPagePlayers::AddItem(const core::JsonNode* row) {
    auto* rowTemplate = dynamic_cast<ScoresItemPlayer*>(scoresItemPrefab.get());
    if (rowTemplate == nullptr)
        return;
    const JsonPrefs prefs = RowPrefs(row);
    ScoresItemPlayer* item = CreateRow(*rowTemplate);
    if (item == nullptr)
        return;
    const std::string countryCode = Lower(prefs.ValueString("countryCode"));
    item->Init(HV::Models::Player::Create(prefs), prefs.ValueInt("place"),
               placeKey == "world" ? countryCode : "",
               dynamic_cast<ScoresMenuBehaviourPlayer*>(scoresMenuBehaviour.get()));
    pageItems_.emplace_back(item);
}

void ScoresPagePlayers::UpdatePlayer(const HV::Models::Player& player) {
    for (const engine::Ref<ScoresItem>& ref : pageItems_) {
        auto* row = dynamic_cast<ScoresItemPlayer*>(ref.get());
        // An update with id 0 is ignored, or it would overwrite every row whose own id is 0.
        if (row != nullptr && player.Id() != 0 && row->Player().Id() == player.Id())
            row->UpdateData(player);
    }
}

void ScoresPagePlayers::Init() {
    ScoresPage::Init();
    // A page the controller initialises again keeps one subscription.
    Dispatcher::Unsubscribe<EventId::NickNameChanged, &ScoresPagePlayers::ChangePlayersNickName>(this);
    Dispatcher::Subscribe<EventId::NickNameChanged, &ScoresPagePlayers::ChangePlayersNickName>(this, 3);
}

// The name is read from ProfileInfo and not from the event, so it must be stored there before the
// event is sent.
void ScoresPagePlayers::ChangePlayersNickName(EventInfo_SimpleEvent&) {
    for (const engine::Ref<ScoresItem>& ref : pageItems_)
        if (auto* row = dynamic_cast<ScoresItemPlayer*>(ref.get());
            row != nullptr && row->Player().Id() == ProfileInfo::profileId)
            row->UpdateNameLabel(ProfileInfo::PlayerName());
}

void ScoresPagePlayers::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::NickNameChanged, &ScoresPagePlayers::ChangePlayersNickName>(this);
    ScoresPage::OnDestroy();
}

void ScoresPageClans::AddItem(const core::JsonNode* row) {
    auto* rowTemplate = dynamic_cast<ScoresItemClan*>(scoresItemPrefab.get());
    if (rowTemplate == nullptr)
        return;
    const JsonPrefs prefs = RowPrefs(row);
    ScoresItemClan* item = CreateRow(*rowTemplate);
    if (item == nullptr)
        return;
    item->Init(HV::Models::Clan::Create(prefs), prefs.ValueInt("place"),
               dynamic_cast<ScoresMenuBehaviourClan*>(scoresMenuBehaviour.get()));
    pageItems_.emplace_back(item);
}

ScoresItem* ScoresPageClans::Reposition() {
    ScoresItem* own = ScoresPage::Reposition();
    ScoresItemCreateClan* rowTemplate = createClanItemPrefab.get();
    if (ProfileInfo::Clan() != nullptr || ProfileInfo::Level() < GameDataOptions::accountManagementMinLevel ||
        rowTemplate == nullptr)
        return own;
    if (ScoresItemCreateClan* invite = CreateRow(*rowTemplate)) {
        const auto n = static_cast<float>(pageItems_.size());
        // One slot below the last clan: a single clan of 50 with a gap of 8 puts it at -58. Being
        // outside pageItems_, it gets no place.
        invite->transform()->SetLocalPosition({0, -(itemHeight * n) - spaceBetweenItems * n, 0});
        contentLength += HeightOf(invite) + spaceBetweenItems;
    }
    return own;
}

ENGINE_REGISTER_COMPONENT(FriendsScoresPage, "FriendsScoresPage");

void FriendsScoresPage::InitFriendsScoresPage() {
    // Awake and TakeFriendsList both call this, and a second Init would clear rows already taken.
    if (initialized_)
        return;
    Init();
    if (const ScoresController* controller = ScoresController::Instance(); controller && !scoresMenuBehaviour)
        scoresMenuBehaviour = controller->playerMenuBehaviour.get();
    initialized_ = true;
}

// The answer is taken by value because the coroutine outlives the call that starts it; its rows
// must survive the suspensions in the loop.
engine::Routine FriendsScoresPage::TakeFriendsList(core::JsonNode answer) {
    ScoresController* controller = ScoresController::Instance();
    FriendsScoresPage* page = controller != nullptr ? controller->FriendsScoresPageOf() : nullptr;
    if (page == nullptr)
        co_return;
    // The raw pointer is used only up to the first yield. After that the page may have been
    // destroyed, so each resumption tests this reference.
    const engine::Ref<FriendsScoresPage> pageRef(page);
    page->InitFriendsScoresPage();
    if (!answer.is_object() || !answer.contains("status") || !answer.contains("stats"))
        co_return;
    const core::JsonNode& status = answer["status"];
    // A status other than 1 ends the routine before Clear, so a failed request leaves the rows
    // already shown.
    if (status == 0) {
        engine::Debug::LogError("Failed to update friends list or no friends");
        co_return;
    }
    if (status != 1)
        co_return;
    core::JsonNode rows = answer["stats"].is_array() ? answer["stats"] : core::JsonNode::array();
    if (FriendsManager* friends = FriendsManager::Instance())
        friends->SetFriendsScoresData(rows);
    page->Clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!pageRef || ScoresController::Instance() == nullptr)
            co_return;
        pageRef->AddItem(rows[i].is_object() ? &rows[i] : nullptr);
        co_yield nullptr;
    }
    if (!pageRef)
        co_return;
    pageRef->Reposition();
    engine::Debug::Log("[FriendsManager] " + std::to_string(rows.size()) + " friends' rows taken");
    Dispatcher::Send<EventId::FriendsScoresHighlightedItemsReady>();
}

void FriendsScoresPage::Awake() {
    InitFriendsScoresPage();
}

void FriendsScoresPage::Fields(engine::FieldVisitor& f) {
    ScoresPagePlayers::Fields(f);
    f("invitePrefab", invitePrefab);
}

ScoresItem* FriendsScoresPage::Reposition() {
    ScoresItem* own = ScoresPagePlayers::Reposition();
    const engine::GameObject* rowTemplate = invitePrefab.get();
    // Without a social network there is nobody to invite.
    if (SocialSettings::GetSocialService() == nullptr || rowTemplate == nullptr)
        return own;
    if (!inviteItem_) {
        inviteItem_ = CopyUnder(*rowTemplate);
        inviteItemHeight = HeightOf(inviteItem_.get());
    }
    engine::GameObject* invite = inviteItem_.get();
    if (invite == nullptr)
        return own;
    const auto n = static_cast<float>(pageItems_.size());
    invite->transform()->SetLocalPosition({0, -(itemHeight * n) - spaceBetweenItems * n, 0});
    contentLength += inviteItemHeight + spaceBetweenItems;
    // The base pass computed these values for the shorter content. With two friends of 50, a
    // 60-high invitation lengthens 108 to 176 in a window of 100, and the second row's value
    // changes from 33 / 8 to 33 / 76.
    for (const engine::Ref<ScoresItem>& ref : pageItems_)
        if (ScoresItem* row = ref.get())
            row->scrollPosition = ScrollPositionAt(row->transform()->localPosition().y);
    return own;
}

void FriendsScoresPage::Clear() {
    ScoresPagePlayers::Clear();
    // The base Clear has destroyed this row with the other children. The empty reference makes the
    // next Reposition create a new copy instead of placing the old one.
    inviteItem_ = nullptr;
}
