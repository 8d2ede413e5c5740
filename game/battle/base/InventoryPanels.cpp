/*
 * Manages the slots in which a player sets up consumables and super weapons, and works out what
 * goes into battle. Two paths exist side by side: the free functions fill and read slot lists held
 * in shared state, while the panel classes work on the slot items of a factory. In a panel,
 * filling sends requests over the dispatcher; its own handler takes them, changes the slots and
 * sends a result event. Both kinds run the same code and differ in the Kind record or the
 * overrides they supply, and the catalogue's isSuperWeapon flag decides which kind an id belongs
 * to.
 */
#include "game/battle/base/InventoryPanels.h"

#include <algorithm>
#include <any>
#include <array>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Factory.h"

ENGINE_REGISTER_COMPONENT(ConsumablesInventoryPanel, "ConsumablesInventoryPanel");
ENGINE_REGISTER_COMPONENT(SuperWeaponsInventoryPanel, "SuperWeaponsInventoryPanel");

namespace {

// The lists live outside the panel objects, so panels of one kind share theirs. No value means not
// filled yet, which differs from a filled list with no slots.
struct InventoryPanelsState {
    std::optional<std::vector<int32_t>> consumables;
    std::optional<std::vector<int32_t>> superWeapons;
};
InventoryPanelsState& state() {
    return engine::Live<InventoryPanelsState>();
}

constexpr int32_t EMPTY = ConsumablesInventoryPanel::EMPTY_CELL_ID;

// One panel's kind: which records it holds, its slot count and its texts.
struct Kind {
    bool superWeapons;
    // A reference into the shared state: Fill and Loadout change the real list through it even
    // though they take the Kind as const.
    std::optional<std::vector<int32_t>>& list;
    int32_t capacity;
    const std::vector<int32_t>& stored;
    const char* logPrefix;
};

Kind Consumables() {
    // A negative capacity becomes 0 here. Fill converts the capacity to an unsigned size, where -1
    // would turn into a huge slot count.
    return {false, state().consumables, std::max<int32_t>(0, GameDataOptions::consumablesInventoryCapacity),
            ProfileInfo::consumableInventoryPanelItems, "GetBattleInventoryDic(): "};
}
Kind SuperWeapons() {
    return {true, state().superWeapons,
            std::max<int32_t>(0, GameDataOptions::consumablesSuperWeaponInventoryCapacity),
            ProfileInfo::superWeaponsInventoryPanelItems, "GetSuperWeaponsInventoryDic(): "};
}

// An id missing from the catalogue belongs to neither kind.
bool IsMyItem(const Kind& kind, int32_t id) {
    const ConsumableInfo* info = ConsumableInfo::GetInfo(id);
    return info != nullptr && info->isSuperWeapon == kind.superWeapons;
}

bool Holds(const std::vector<int32_t>& slots, int32_t id) {
    return std::find(slots.begin(), slots.end(), id) != slots.end();
}

// Works in two passes: stored ids return to their own slots, then offered ids fill the gaps. With
// three slots, stored 5, 9, 5 and offered 5, 7, 8, where 9 is not owned, the first pass leaves 5
// and two gaps, as 9 does not fit and the second 5 is a duplicate. The second pass skips 5 and
// puts 7 and 8 into the gaps.
void Fill(const Kind& kind) {
    std::vector<int32_t> slots(static_cast<std::size_t>(kind.capacity), EMPTY);
    auto fits = [&](int32_t id) {
        return id != EMPTY && IsMyItem(kind, id) && ProfileInfo::HaveConsumable(id);
    };
    // Stored ids beyond the capacity are dropped, and a shorter stored list leaves the remaining
    // slots to the second pass.
    const std::size_t stored = std::min(slots.size(), kind.stored.size());
    for (std::size_t i = 0; i < stored; ++i)
        if (fits(kind.stored[i]) && !Holds(slots, kind.stored[i]))
            slots[i] = kind.stored[i];
    for (int32_t id : OfferedConsumableIds(kind.superWeapons)) {
        // Searched anew for each id, because the one before may have taken the last gap found.
        auto empty = std::find(slots.begin(), slots.end(), EMPTY);
        if (empty == slots.end())
            break;
        if (fits(id) && !Holds(slots, id))
            *empty = id;
    }
    kind.list = std::move(slots);
}

std::string Keys(const std::vector<int32_t>& keys) {
    std::string joined;
    for (int32_t key : keys)
        joined += (joined.empty() ? "" : ", ") + std::to_string(key);
    return joined;
}

// Turns the slot list into counts by id for battle. It also cleans the list: an id that is not
// owned or not in the catalogue is logged and its slot emptied.
std::map<int, int> Loadout(const Kind& kind, std::map<int, int> tutorial) {
    // A tutorial set replaces the normal loadout entirely. With no tutorial set and an unfilled
    // list, the map returned is empty.
    if (!tutorial.empty() || !kind.list)
        return tutorial;
    std::map<int, int> loadout;
    for (int32_t& id : *kind.list) {
        // The kinds differ here: consumables skip any negative id, while super weapons skip just
        // the empty marker, so another negative id goes on to the lookups and is reported.
        if (kind.superWeapons ? id == EMPTY : id < 0)
            continue;
        const ConsumableInfo* info = ConsumableInfo::GetInfo(id);
        auto owned = ProfileInfo::consumableInventory->find(id);
        if (owned != ProfileInfo::consumableInventory->end() && info != nullptr) {
            // With 7 owned and a battle maximum of 3 the loadout gets 3. The inner max keeps the
            // upper bound from falling below 0, since std::clamp needs ordered bounds. An owned
            // item with count 0 still appears, with 0.
            loadout[id] = std::clamp(owned->second.count, 0, std::max(0, info->maxInBattle));
            continue;
        }
        std::vector<int32_t> keys;
        // A missing ownership record is reported first, even when the catalogue lacks the id as
        // well. The keys listed come from whichever collection failed the lookup.
        if (owned == ProfileInfo::consumableInventory->end()) {
            for (const auto& [key, record] : ProfileInfo::consumableInventory)
                keys.push_back(key);
            engine::Debug::LogError(core::Format(
                std::string(kind.logPrefix) + "ProfileInfo.consumableInventory ({0}) doesn't contain {1} key",
                Keys(keys), id));
        } else {
            if (GameData::consumableInfos)
                for (const auto& [key, record] : *GameData::consumableInfos)
                    keys.push_back(key);
            engine::Debug::LogError(core::Format(
                std::string(kind.logPrefix) + "GameData.consumableInfos ({0}) doesn't contain {1} key",
                Keys(keys), id));
        }
        // The id is a reference to the slot, so this empties it in the shared list and not just in
        // this loadout.
        id = EMPTY;
    }
    return loadout;
}

// The order of id, state and slot is the one Unpack expects. Both panels subscribe to this event,
// and each ignores ids of the other kind.
void SendRequest(int32_t id, bool state, int32_t slot) {
    EventInfo_U request(engine::rooms::Array{engine::rooms::Value(id), engine::rooms::Value(state),
                                             engine::rooms::Value(slot)});
    Dispatcher::Send<EventId::ChangeConsumableInventoryState>(request);
}

// Has the same layout as a request but a different event, so a panel's answer does not come back
// to it as a new request.
void SendResult(int32_t id, bool state, int32_t slot) {
    EventInfo_U result(engine::rooms::Array{engine::rooms::Value(id), engine::rooms::Value(state),
                                            engine::rooms::Value(slot)});
    Dispatcher::Send<EventId::ConsumableInventoryStateChanged>(result);
}

struct Request {
    int32_t id;
    bool state;
    int32_t slot;
};

// Fewer than three values give no request, and further ones are ignored. EMPTY is the fallback for
// the id, and the panels do nothing for an EMPTY id.
std::optional<Request> Unpack(const EventInfo_U& info) {
    if (info.objects.size() < 3)
        return std::nullopt;
    return Request{info[0].AsInt(EMPTY), info[1].AsBool(), info[2].AsInt(EMPTY)};
}

}  // namespace

// Lists the ids a panel of the given kind may be filled with, in display order. Tutorial records
// are left out, and hidden ones are listed only once the player has them.
std::vector<int32_t> OfferedConsumableIds(bool superWeapons) {
    std::vector<const ConsumableInfo*> offered;
    if (!GameData::consumableInfos)
        return {};
    for (const auto& [id, entry] : *GameData::consumableInfos) {
        const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get());
        if (info != nullptr && info->isSuperWeapon == superWeapons && !info->isTutorial &&
            (!info->isHidden || ProfileInfo::HaveConsumable(info->id)))
            offered.push_back(info);
    }
    // The sort is stable, so records with equal positions keep the catalogue's order and the
    // automatic filling gives the same result each time.
    std::stable_sort(offered.begin(), offered.end(), [](const ConsumableInfo* a, const ConsumableInfo* b) {
        return a->position < b->position;
    });
    std::vector<int32_t> ids;
    for (const ConsumableInfo* info : offered)
        ids.push_back(info->id);
    return ids;
}

int32_t InventoryBase::EmptyCellsCount() const {
    int32_t count = 0;
    for (const IInventoryItem* item : Slots())
        count += item->ContentId() == EMPTY_CELL_ID ? 1 : 0;
    return count;
}

// Collects the slots afresh from the factory on each call and skips items of other types, so a
// slot's index is its position among the slot items. Without a factory there are none.
std::vector<IInventoryItem*> InventoryBase::Slots() const {
    std::vector<IInventoryItem*> slots;
    if (factory)
        for (IItem* item : factory->Items())
            if (auto* slot = dynamic_cast<IInventoryItem*>(item))
                slots.push_back(slot);
    return slots;
}

// Returns the member list, which the next call overwrites. HasFactoryItemWithContentId goes
// through here too, so a caller must finish with the result, or copy it, before asking again.
const std::vector<IInventoryItem*>& InventoryBase::GetFactoryItemsWithContentId(int32_t contentId) {
    list.clear();
    for (IInventoryItem* item : Slots())
        if (item->ContentId() == contentId)
            list.push_back(item);
    return list;
}

bool InventoryBase::HasFactoryItemWithContentId(int32_t contentId) {
    return !GetFactoryItemsWithContentId(contentId).empty();
}

// Gives the factory one element per slot, holding the slot's index and the empty id, and passes
// this panel along to the items as a shared parameter.
void InventoryBase::CreateEmptyItems() {
    if (!factory)
        return;
    std::vector<std::any> elements;
    for (int32_t slot = 0; slot < Capacity(); ++slot)
        elements.emplace_back(std::array<int32_t, 2>{slot, EMPTY_CELL_ID});
    ParamDict common;
    common.Add("inventoryPanel", this);
    factory->CreateAll(elements, nullptr, true, common);
}

// Refuses content the player lacks, content already in a slot, and a panel without an empty cell.
// Slot -1 means the first empty one. With slots 5, empty, 7, empty, slot -1 picks index 1 and slot
// 3 picks index 3, but slot 0 is refused even though other cells are free.
bool InventoryBase::Add(int32_t contentId, int32_t slot) {
    const std::vector<IInventoryItem*> slots = Slots();
    if (!HaveContent(contentId) || HasFactoryItemWithContentId(contentId) || !HasEmptyCell())
        return false;
    // Slot items past the capacity are not used, even when the factory holds more.
    for (std::size_t i = 0; i < slots.size() && static_cast<int32_t>(i) < Capacity(); ++i)
        if (slots[i]->IsEmpty() && (slot == -1 || slot == static_cast<int32_t>(i))) {
            slots[i]->SetContentId(contentId);
            return true;
        }
    return false;
}

// Stops at the first match, which is enough because Add refuses an id that is already in a slot.
void InventoryBase::Clear(int32_t contentId) {
    if (contentId == EMPTY_CELL_ID)
        return;
    for (IInventoryItem* item : Slots())
        if (item->ContentId() == contentId) {
            item->SetContentId(EMPTY_CELL_ID);
            return;
        }
}

// The single entry point for changing a slot. Ids of the other kind end here without an event.
// Otherwise a result is sent whatever happened, and its state is true only for a completed
// addition: a removal and a refused addition both report false.
void InventoryBase::SetContentToInventory(int32_t contentId, bool status, int32_t slot) {
    if (contentId == EMPTY_CELL_ID || !IsMyItem(contentId))
        return;
    bool outcome = false;
    if (!status) {
        Clear(contentId);
    } else if (Add(contentId, slot)) {
        // A refusal is logged just for content the player has; asking for something not owned
        // fails without a warning.
        outcome = true;
    } else if (HaveContent(contentId)) {
        engine::Debug::LogWarning(
            core::Format("{0}. Cant add content {1} to slot {2}!", ClassName(), contentId, slot));
    }
    SendEventToApplyChanges(contentId, outcome, slot);
}

// Goes through SetContentToInventory and not Clear, so that each removal sends its result event.
void InventoryBase::ClearPanel() {
    for (IInventoryItem* item : Slots())
        if (!item->IsEmpty())
            SetContentToInventory(item->ContentId(), false, -1);
}

// Includes the empty cells, so an id's index is its slot.
std::vector<int32_t> InventoryBase::ContentIds() const {
    std::vector<int32_t> ids;
    for (const IInventoryItem* item : Slots())
        ids.push_back(item->ContentId());
    return ids;
}

// Asks for stored ids at their own slots, then for offered ids wherever there is room. It needs
// Awake to have run first, since the derived Awake subscribes the handler that answers the
// requests. With stored 4, 9 and slots 4, empty, empty, it requests just 9 for slot 1; with 4, 9,
// 11 offered and owned, 11 then goes to the last cell.
void InventoryBase::FillFrom(const std::vector<int32_t>& stored, const std::vector<int32_t>& offered) {
    if (!isAwaked)
        return;
    const std::size_t covered = std::min<std::size_t>(stored.size(), static_cast<std::size_t>(Capacity()));
    const std::vector<IInventoryItem*> slots = Slots();
    // A slot that holds its stored id already is left as it is, without the refusal's warning.
    for (std::size_t i = 0; i < covered; ++i)
        if (i >= slots.size() || slots[i]->ContentId() != stored[i])
            SendRequest(stored[i], true, static_cast<int32_t>(i));
    // The slots are read again from here on, so whatever the requests above have already placed
    // counts as taken.
    if (!HasEmptyCell())
        return;
    // Candidates are gathered before any request is sent, because handling a request changes the
    // slots this test looks at.
    std::vector<int32_t> candidates;
    for (int32_t id : offered)
        if (HaveContent(id) && !HasFactoryItemWithContentId(id))
            candidates.push_back(id);
    // Asks for no more items than there are empty cells, so the surplus does not end in refusals.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(EmptyCellsCount()), candidates.size());
    for (std::size_t i = 0; i < n; ++i)
        SendRequest(candidates[i], true, -1);
}

void InventoryBase::Awake() {
    isAwaked = true;
}

void InventoryBase::Start() {
    FillInventory();
}

void InventoryBase::Fields(engine::FieldVisitor& f) {
    f("factory", factory);
}

std::optional<std::vector<int32_t>>& ConsumablesInventoryPanel::inventoryList() {
    return state().consumables;
}

void ConsumablesInventoryPanel::FillFromProfile() {
    Fill(Consumables());
}

std::map<int, int> ConsumablesInventoryPanel::GetBattleInventoryDic() {
    // ForBattleTutorial may replace the shared list. Kind refers to that list, so Loadout sees the
    // replacement whichever argument is evaluated first.
    return Loadout(Consumables(), ForBattleTutorial());
}

std::optional<std::vector<int32_t>>& SuperWeaponsInventoryPanel::inventoryList() {
    return state().superWeapons;
}

void SuperWeaponsInventoryPanel::FillFromProfile() {
    Fill(SuperWeapons());
}

std::map<int, int> SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic() {
    return Loadout(SuperWeapons(), ForBattleTutorial());
}

// The map is ordered by id, so this is the lowest id and not the first slot: slots 9, 4 give 4. An
// empty loadout gives 0. Like the loadout it asks for, it can empty broken slots.
int32_t SuperWeaponsInventoryPanel::GetFirstWeaponId() {
    const std::map<int, int> loadout = GetSuperWeaponsInventoryDic();
    return loadout.empty() ? 0 : loadout.begin()->first;
}

namespace {

// The battle tutorial's set in the one title whose panel of this kind takes it: the slots hold every
// tutorial record, and the loadout is the first of them at its battle maximum.
std::map<int, int> TutorialLoadout(std::optional<std::vector<int32_t>>& slots, Game title) {
    // Outside the tutorial, or in another title, the slots stay as they are and the empty result
    // sends Loadout down its normal path.
    if (!ProfileInfo::IsBattleTutorial() || !GameData::IsGame(title))
        return {};
    std::vector<const ConsumableInfo*> tutorial;
    if (GameData::consumableInfos)
        for (const auto& [id, entry] : *GameData::consumableInfos)
            if (const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get()); info && info->isTutorial)
                tutorial.push_back(info);
    std::vector<int32_t> ids;
    for (const ConsumableInfo* info : tutorial)
        ids.push_back(info->id);
    // Replaces the player's slots without regard to capacity or ownership. With no tutorial
    // records the list becomes empty but filled, so Loadout then returns nothing.
    slots = ids;
    if (tutorial.empty())
        return {};
    return {{tutorial.front()->id, tutorial.front()->maxInBattle}};
}

}  // namespace

std::map<int, int> ConsumablesInventoryPanel::ForBattleTutorial() {
    return TutorialLoadout(state().consumables, Game::BeastQuarrels);
}

std::map<int, int> SuperWeaponsInventoryPanel::ForBattleTutorial() {
    return TutorialLoadout(state().superWeapons, Game::DeepReign);
}

namespace {

// Walks a copy of the ids, as each removal changes the slots. It tests for an ownership record,
// not its count, so an item with a record at count 0 stays.
void TakeOutWhatIsNotOwned(InventoryBase& panel) {
    for (int32_t id : panel.ContentIds())
        if (id != EMPTY && !ProfileInfo::consumableInventory->contains(id))
            panel.SetContentToInventory(id, false, -1);
}

// Both panels hear of each purchase; SetContentToInventory drops an id of the other kind. Testing
// for a duplicate and for room first avoids a refusal with its warning and event.
void PutInWhenBought(InventoryBase& panel, int32_t id) {
    if (!panel.HasFactoryItemWithContentId(id) && panel.HasEmptyCell())
        panel.SetContentToInventory(id, true, -1);
}

}  // namespace

void ConsumablesInventoryPanel::SendEventToApplyChanges(int32_t contentId, bool state, int32_t slot) {
    SendResult(contentId, state, slot);
}

void ConsumablesInventoryPanel::FillInventory() {
    FillFrom(ProfileInfo::consumableInventoryPanelItems, OfferedConsumableIds(false));
}

bool ConsumablesInventoryPanel::HaveContent(int32_t contentId) const {
    return ProfileInfo::HaveConsumable(contentId);
}

bool ConsumablesInventoryPanel::IsMyItem(int32_t id) const {
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return ::IsMyItem(Consumables(), id);
}

int32_t ConsumablesInventoryPanel::GetCapacity() const {
    return Consumables().capacity;
}

void ConsumablesInventoryPanel::RemoveItemsThatAreNotMine() {
    TakeOutWhatIsNotOwned(*this);
}

void ConsumablesInventoryPanel::Awake() {
    InventoryBase::Awake();
    Dispatcher::Subscribe<EventId::ConsumableBought, &ConsumablesInventoryPanel::OnConsumableBought>(this, 3);
    Dispatcher::Subscribe<EventId::ChangeConsumableInventoryState,
                          &ConsumablesInventoryPanel::OnChangeConsumableInventoryState>(this, 3);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &ConsumablesInventoryPanel::OnProfileLoaded>(
        this, 3);
}

// Takes back each subscription made in Awake, so a handler added there needs its counterpart here;
// otherwise the dispatcher would keep a pointer to a destroyed panel.
void ConsumablesInventoryPanel::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ConsumableBought, &ConsumablesInventoryPanel::OnConsumableBought>(this);
    Dispatcher::Unsubscribe<EventId::ChangeConsumableInventoryState,
                            &ConsumablesInventoryPanel::OnChangeConsumableInventoryState>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &ConsumablesInventoryPanel::OnProfileLoaded>(this);
}

void ConsumablesInventoryPanel::OnConsumableBought(EventInfo_I& info) {
    PutInWhenBought(*this, info.int1);
}

void ConsumablesInventoryPanel::OnChangeConsumableInventoryState(EventInfo_U& info) {
    if (const std::optional<Request> request = Unpack(info))
        SetContentToInventory(request->id, request->state, request->slot);
}

// A loaded profile only takes items out; the freed cells are not refilled here.
void ConsumablesInventoryPanel::OnProfileLoaded(EventInfo_SimpleEvent&) {
    RemoveItemsThatAreNotMine();
}

void SuperWeaponsInventoryPanel::SendEventToApplyChanges(int32_t contentId, bool state, int32_t slot) {
    SendResult(contentId, state, slot);
}

void SuperWeaponsInventoryPanel::FillInventory() {
    FillFrom(ProfileInfo::superWeaponsInventoryPanelItems, OfferedConsumableIds(true));
}

bool SuperWeaponsInventoryPanel::HaveContent(int32_t contentId) const {
    return ProfileInfo::HaveConsumable(contentId);
}

bool SuperWeaponsInventoryPanel::IsMyItem(int32_t id) const {
    return ::IsMyItem(SuperWeapons(), id);
}

int32_t SuperWeaponsInventoryPanel::GetCapacity() const {
    return SuperWeapons().capacity;
}

void SuperWeaponsInventoryPanel::RemoveItemsThatAreNotMine() {
    TakeOutWhatIsNotOwned(*this);
}

void SuperWeaponsInventoryPanel::Awake() {
    InventoryBase::Awake();
    Dispatcher::Subscribe<EventId::ConsumableBought, &SuperWeaponsInventoryPanel::OnConsumableBought>(this,
                                                                                                      3);
    Dispatcher::Subscribe<EventId::ChangeConsumableInventoryState,
                          &SuperWeaponsInventoryPanel::OnChangeConsumableInventoryState>(this, 3);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &SuperWeaponsInventoryPanel::OnProfileLoaded>(
        this, 3);
}

void SuperWeaponsInventoryPanel::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ConsumableBought, &SuperWeaponsInventoryPanel::OnConsumableBought>(this);
    Dispatcher::Unsubscribe<EventId::ChangeConsumableInventoryState,
                            &SuperWeaponsInventoryPanel::OnChangeConsumableInventoryState>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &SuperWeaponsInventoryPanel::OnProfileLoaded>(this);
}

void SuperWeaponsInventoryPanel::OnConsumableBought(EventInfo_I& info) {
    PutInWhenBought(*this, info.int1);
}

// Unlike the consumables' handler, this one checks the record before putting a weapon in: one that
// is unknown or not alive is dropped with no result event. Removal skips that check, so a weapon
// that is no longer alive can still be taken out.
void SuperWeaponsInventoryPanel::OnChangeConsumableInventoryState(EventInfo_U& info) {
    const std::optional<Request> request = Unpack(info);
    if (!request || request->id == EMPTY)
        return;
    if (request->state) {
        const ConsumableInfo* record = ConsumableInfo::GetInfo(request->id);
        if (!record || !record->IsAlive())
            return;
    }
    SetContentToInventory(request->id, request->state, request->slot);
}

void SuperWeaponsInventoryPanel::OnProfileLoaded(EventInfo_SimpleEvent&) {
    RemoveItemsThatAreNotMine();
}
