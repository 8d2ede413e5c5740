#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// One kind of notice: a bonus kind's name (or "Kill"), its title's text key, its icon and extra objects.
struct NotifierBonusData {
    std::string name;
    std::string locKey;
    std::string sprite;
    std::vector<engine::Ref<engine::GameObject>> objectsToActivate;
    void Fields(engine::FieldVisitor& f);
};

// The notice line's labels and icon.
struct BonusNotify {
    engine::Ref<engine::ui::Label> topText;
    engine::Ref<engine::ui::Label> bottomText;
    engine::Ref<engine::ui::Sprite> bottomSprite;
    engine::Ref<engine::GameObject> instance;

    void SetDescription(const std::string& text);
    void SetCount(const std::string& text);
    void SetSprite(const std::string& spriteName);
    void Fields(engine::FieldVisitor& f);
};

// The battle's short notices: a bonus taken or a player sunk by the local player, gone after two seconds,
// and the pulsing warning of a flying vehicle that leaves the map.
class Notifier : public engine::Script {
public:
    using BonusData = NotifierBonusData;

    static constexpr float SHOWING_SECONDS = 2;

    BonusNotify bonusNotify;
    engine::Ref<engine::ui::Label> outOfMapNotify;
    std::vector<BonusData> bonusesData;

    static Notifier* Instance();
    // Nothing without a notifier.
    static void ShowBonus(BonusItem::BonusType bonusType, int32_t amount);
    static void ShowBonus(const std::string& bonusName, int32_t amount,
                          const std::vector<std::string>& parameters);
    // The clip plays at the player's own vehicle when the battle's sound table has no bonus sound.
    static void ShowBonus(const std::string& bonusName, const std::string& sprite, const std::string& topText,
                          int32_t amount, engine::AudioClip* clip = nullptr);

    void ShowOutOfMapNotify();
    void StopOutOfMapNotify();
    void SetBonusVisible(bool visible);
    void HideAdditionalBonusObjects();
    bool BonusVisible() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Show(const std::string& bonusName, const std::string& sprite, const std::string& topText,
              int32_t amount, engine::AudioClip* clip);
    engine::Routine HideLater();
    void Subscribe(bool on);
    void OnStatTableChangeVisibility(EventInfo_B& info);
    void OnBattleSettingsChangeVisibility(EventInfo_B& info);

    std::map<std::string, BonusData> bonusesDataDic;
    engine::Coroutine disappearCoroutine;
    engine::Coroutine outOfMapRoutine;
};
