#pragma once

#include "game/bank/BankTab.h"

class IItem;
namespace BankKits {
class KitBehaviour;
}

// The bank's Kits tab: one item per kit of the profile that is to be shown and whose window is open now.
class KitsBankTab : public BankTab {
public:
    void CreateOrUpdateItems() override;
    void SomeItemDestructed(BankKits::KitBehaviour* item);
    // Opening the tab names the kits it lists, in the log.
    void SetActive(bool en) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnProfileLoaded(EventInfo_SimpleEvent&);

    bool open = false;
};
