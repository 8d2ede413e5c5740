/*
 * Builds the list of kits on offer from the profile's live data and keeps it in step with time and
 * with new profiles. A rebuild turns each kit that passes the filter into a list item and
 * subscribes to that item's end, so an expired item comes off the list without another rebuild.
 * After both kinds of change the bank, if there is one, is told to refresh the state of its kits
 * tab.
 */
#include "game/bank/KitsBankTab.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/bank/Bank.h"
#include "game/bank/KitBehaviour.h"
#include "game/battle/GameManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Factory.h"

ENGINE_REGISTER_COMPONENT(KitsBankTab, "KitsBankTab");

void KitsBankTab::CreateOrUpdateItems() {
    Factory* list = factory.get();
    if (!list)
        return;
    // Starting from an empty list keeps a repeated call from listing the same kit twice.
    list->DestroyAll();
    // The time is read once, so one rebuild judges every kit against the same moment.
    const auto now = static_cast<int64_t>(GameData::CorrectedCurrentTimeStamp());
    for (const auto& [type, kits] : ProfileInfo::bankKits.live()) {
        for (const auto& [id, kit] : kits) {
            if (!kit.NeedToShow || !kit.IsAvailableAt(now))
                continue;
            const std::string path = kit.PrefabPath(GameManager::CurrentResourcesFolder());
            engine::Template* prefab = engine::Resources::Load<engine::Template>(path);
            // A kit without a template costs only its own item; the loop goes on with the rest.
            if (!prefab) {
                engine::Debug::LogError("[Kits] There is no list item template " + path);
                continue;
            }
            if (auto* item = dynamic_cast<BankKits::KitBehaviour*>(list->Create(prefab, {kit})))
                item->OnSelfDestruction() += engine::MakeDelegate(this, &KitsBankTab::SomeItemDestructed);
        }
    }
    // This comes after the loop, when the list has its final content.
    if (Bank* bank = Bank::Instance())
        bank->UpdateKitsTabState();
}

void KitsBankTab::SomeItemDestructed(BankKits::KitBehaviour* item) {
    if (Factory* list = factory.get())
        list->Remove(item);
    if (Bank* bank = Bank::Instance())
        bank->UpdateKitsTabState();
}

void KitsBankTab::SetActive(bool en) {
    BankTab::SetActive(en);
    // The bank shows its current tab more than once as it opens; the line is one per opening.
    const bool opens = en && !open;
    // Stored before the early return, so that closing the tab is remembered and the next opening
    // logs again.
    open = en;
    if (!opens)
        return;
    // Two kits with the IDs a and b are joined as "a (...), b (...)"; the separator is left out
    // while the text is still empty.
    std::string listed;
    if (const Factory* list = factory.get())
        for (IItem* item : list->Items())
            if (const auto* kit = dynamic_cast<BankKits::KitBehaviour*>(item); kit && kit->kit)
                listed += core::Format("{0}{1} ({2} {3})", listed.empty() ? "" : ", ", kit->kit->ID,
                                       engine::EnumName(kit->kit->KitType), kit->kit->KitEntity);
    engine::Debug::Log(core::Format("[Kits] The Kits tab opens with {0} kit(s){1}{2}", ItemsCount(),
                                    listed.empty() ? "" : ": ", listed));
}

void KitsBankTab::OnProfileLoaded(EventInfo_SimpleEvent&) {
    // A JSON null here means the profile brought no kits, and the current list is then left as it
    // stands.
    if (!ProfileInfo::kitsDict->is_null())
        CreateOrUpdateItems();
}

void KitsBankTab::Awake() {
    BankTab::Awake();
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &KitsBankTab::OnProfileLoaded>(this, 3);
}

void KitsBankTab::OnDestroy() {
    BankTab::OnDestroy();
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &KitsBankTab::OnProfileLoaded>(this);
}
